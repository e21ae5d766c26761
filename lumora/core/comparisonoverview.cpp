#include "comparisonoverview.h"

#include "parallel.h"
#include "viewparts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace lumora {

namespace {

// A point with its place in the drawing: the order of its line.
struct Mark {
    double x = 0;
    double value = 0;
    qint64 order = -1; // -1: none yet
};

// Drawing order: by X, points of one X in the order of their lines.
bool drawnBefore(const Mark &a, const Mark &b)
{
    return a.x < b.x || (a.x == b.x && a.order < b.order);
}

// What a day keeps of one line's points while the pieces are read.
struct SideMarks {
    Mark first, lowest, highest, last;

    void add(const Mark &m)
    {
        if (first.order < 0) {
            first = lowest = highest = last = m;
            return;
        }
        if (drawnBefore(m, first))
            first = m;
        if (drawnBefore(last, m))
            last = m;
        if (m.value < lowest.value || (m.value == lowest.value && drawnBefore(m, lowest)))
            lowest = m;
        if (m.value > highest.value || (m.value == highest.value && drawnBefore(m, highest)))
            highest = m;
    }

    void merge(const SideMarks &other)
    {
        if (other.first.order < 0)
            return;
        for (const Mark *m : {&other.first, &other.lowest, &other.highest, &other.last})
            add(*m);
    }

    // The kept points, each once, in drawing order.
    int put(std::array<QPointF, 4> &points) const
    {
        if (first.order < 0)
            return 0;
        std::array<Mark, 4> marks{first, lowest, highest, last};
        std::sort(marks.begin(), marks.end(), drawnBefore);
        int n = 0;
        for (int i = 0; i < 4; ++i)
            if (i == 0 || marks[size_t(i)].order != marks[size_t(i - 1)].order)
                points[size_t(n++)] = QPointF(marks[size_t(i)].x, marks[size_t(i)].value);
        return n;
    }
};

struct DayMarks {
    qint64 day = 0;
    qsizetype linesBegin = 0;
    qsizetype linesEnd = 0;
    SideMarks sides[2];
};

qint64 dayOf(double x)
{
    return qint64(std::floor(x));
}

ComparisonInput everySample(ComparisonInput in)
{
    in.period = int(ComparePeriod::All);
    return in;
}

DataModel pieceOf(const DataModel &model, qsizetype begin, qsizetype end)
{
    DataModel piece;
    piece.RawData = model.RawData.mid(begin, end - begin);
    return piece;
}

// The points of a piece, in lists kept from piece to piece: a list only
// grows, so the memory of one piece is filled again by the next.
class PiecePoints : public ComparisonPointSink {
public:
    void resize(qsizetype left, qsizetype right) override
    {
        grow(m_points[0], left);
        grow(m_points[1], right);
        m_count[0] = left;
        m_count[1] = right;
    }
    void point(CompareSide side, qsizetype index, double x, double value) override
    {
        m_points[int(side)][size_t(index)] = QPointF(x, value);
    }
    void moveDown(CompareSide side, qsizetype from, qsizetype to, qsizetype count) override
    {
        QPointF *points = m_points[int(side)].data();
        std::copy(points + from, points + from + count, points + to);
    }
    void keep(qsizetype left, qsizetype right) override
    {
        m_count[0] = left;
        m_count[1] = right;
    }
    const QPointF *points(int side) const { return m_points[side].data(); }
    qsizetype count(int side) const { return m_count[side]; }

private:
    static void grow(std::vector<QPointF> &points, qsizetype n)
    {
        if (qsizetype(points.size()) < n)
            points.resize(size_t(n));
    }
    std::vector<QPointF> m_points[2];
    qsizetype m_count[2] = {0, 0};
};

// The drawing of the lines [begin, end) of the list: each line of a drawing
// of every sample gives its points on its own, so the points of a piece are
// those the whole drawing gives for its lines.
ComparisonResult drawPiece(const DataModel &model, const ComparisonInput &in, qsizetype begin, qsizetype end,
                           PiecePoints &points)
{
    return ComputeComparisonPoints(pieceOf(model, begin, end), in, points);
}

// The days of a run of points, in the order they first come.
struct DayRun {
    std::vector<qint64> days;
    std::vector<SideMarks> marks;

    void clear()
    {
        days.clear();
        marks.clear();
    }

    void fold(const QPointF *points, qsizetype from, qsizetype to, qint64 orderBase)
    {
        for (qsizetype i = from; i < to; ++i) {
            const QPointF &p = points[i];
            const qint64 day = dayOf(p.x());
            if (days.empty() || days.back() != day) {
                days.push_back(day);
                marks.emplace_back();
            }
            marks.back().add(Mark{p.x(), p.y(), orderBase + i});
        }
    }
};

} // namespace

struct ComparisonOverviewMemory::Parts {
    PiecePoints points;
    std::vector<DayMarks> days;
    std::unordered_map<qint64, size_t> dayPlace;
    std::vector<DayRun> runs; // one per thread
};

ComparisonOverviewMemory::ComparisonOverviewMemory() : m_parts(std::make_unique<Parts>()) {}

ComparisonOverviewMemory::~ComparisonOverviewMemory() = default;

qsizetype ComparisonOverviewPieceLines()
{
    // Enough lines for every core to take a part of each piece.
    return std::max<qsizetype>(qsizetype(1) << 16, qsizetype(suite::coreCount()) * ViewPartSize());
}

ComparisonResult ComputeComparisonOverview(const DataModel &model, const ComparisonInput &input,
                                           ComparisonOverview &overview, qsizetype pieceLines,
                                           ComparisonOverviewMemory *memory)
{
    const ComparisonInput in = everySample(input);
    overview.days.clear();
    const qsizetype lines = model.RawData.size();
    pieceLines = std::max<qsizetype>(pieceLines, 1);
    if (lines == 0)
        return ComputeComparisonChart(model, in);

    std::optional<ComparisonOverviewMemory> own;
    ComparisonOverviewMemory::Parts &work = (memory ? *memory : own.emplace()).parts();
    std::vector<DayMarks> &days = work.days;
    std::unordered_map<qint64, size_t> &dayPlace = work.dayPlace;
    days.clear();
    dayPlace.clear();
    PiecePoints &points = work.points;
    std::vector<DayRun> &runs = work.runs;
    runs.resize(static_cast<size_t>(suite::coreCount()));
    ComparisonResult whole;
    qint64 orderBase = 0;
    for (qsizetype begin = 0; begin < lines; begin += pieceLines) {
        const qsizetype end = std::min(lines, begin + pieceLines);
        ComparisonResult r = drawPiece(model, in, begin, end, points);
        if (begin == 0)
            whole = std::move(r);
        else
            whole.errors.append(r.errors);
        for (int side = 0; side < 2; ++side) {
            // Each thread folds a run of the points into its days; the runs
            // then join in order.
            const qsizetype count = points.count(side);
            for (DayRun &run : runs)
                run.clear();
            const int runCount = suite::parallelRanges(count, qsizetype(1) << 14, [&](int run, qsizetype from, qsizetype to) {
                runs[size_t(run)].fold(points.points(side), from, to, orderBase);
            });
            for (int run = 0; run < runCount; ++run) {
                const DayRun &dayRun = runs[size_t(run)];
                for (size_t k = 0; k < dayRun.days.size(); ++k) {
                    auto [place, added] = dayPlace.try_emplace(dayRun.days[k], days.size());
                    if (added)
                        days.push_back(DayMarks{dayRun.days[k], begin, end, {}});
                    DayMarks &d = days[place->second];
                    d.linesBegin = std::min(d.linesBegin, begin);
                    d.linesEnd = std::max(d.linesEnd, end);
                    d.sides[side].merge(dayRun.marks[k]);
                }
            }
        }
        // A line's points come in line order, piece after piece.
        orderBase += std::max(points.count(0), points.count(1));
    }
    std::sort(days.begin(), days.end(), [](const DayMarks &a, const DayMarks &b) { return a.day < b.day; });
    overview.days.reserve(days.size());
    for (const DayMarks &d : days) {
        ComparisonDay out;
        out.day = d.day;
        out.linesBegin = d.linesBegin;
        out.linesEnd = d.linesEnd;
        for (int side = 0; side < 2; ++side)
            out.count[size_t(side)] = d.sides[side].put(out.points[size_t(side)]);
        overview.days.push_back(out);
    }
    return whole;
}

ComparisonResult ComputeComparisonDays(const DataModel &model, const ComparisonInput &input,
                                       const ComparisonOverview &overview, qint64 firstDay, qint64 lastDay)
{
    const ComparisonInput in = everySample(input);
    ComparisonResult out;
    const auto byDay = [](const ComparisonDay &d, qint64 day) { return d.day < day; };
    const auto from = std::lower_bound(overview.days.cbegin(), overview.days.cend(), firstDay, byDay);
    qsizetype begin = model.RawData.size();
    qsizetype end = 0;
    for (auto it = from; it != overview.days.cend() && it->day <= lastDay; ++it) {
        begin = std::min(begin, it->linesBegin);
        end = std::max(end, it->linesEnd);
    }
    end = std::min(end, model.RawData.size());
    const qsizetype pieceLines = ComparisonOverviewPieceLines();
    for (qsizetype at = begin; at < end; at += pieceLines) {
        const ComparisonResult r = ComputeComparisonChart(pieceOf(model, at, std::min(end, at + pieceLines)), in);
        const auto keep = [&](const QList<QPointF> &points, QList<QPointF> &kept) {
            for (const QPointF &p : points) {
                const qint64 day = dayOf(p.x());
                if (day >= firstDay && day <= lastDay)
                    kept.append(p);
            }
        };
        keep(r.left, out.left);
        keep(r.right, out.right);
    }
    // Points of one X stay in line order.
    const auto byX = [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); };
    std::stable_sort(out.left.begin(), out.left.end(), byX);
    std::stable_sort(out.right.begin(), out.right.end(), byX);
    return out;
}

} // namespace lumora
