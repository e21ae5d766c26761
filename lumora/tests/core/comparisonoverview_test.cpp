#include "comparison.h"
#include "comparisonoverview.h"
#include "datetime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace lumora;

namespace {

// Samples of irregular days: a gap of a week, a day without production, a
// day whose second half comes after a later day (its file read out of
// order), a line that cannot be drawn, powers at and below the threshold
// (a right point without a left one), two lines of one time, and summer
// days near midnight that standard time moves to the day before.
DataModel irregularDays()
{
    DataModel m;
    quint32 noise = 12345;
    const auto next = [&noise] {
        noise = noise * 1103515245u + 12345u;
        return int((noise >> 16) % 1000);
    };
    const auto line = [](int y, int mo, int d, int h, int mi, int power, int energy, int temperature) {
        return QStringLiteral("%1-%2-%3;%4:%5;%6;%7;%8;3500;2500;3400;2400;0;0;231;5002;300;1500;0")
            .arg(y)
            .arg(mo, 2, 10, QLatin1Char('0'))
            .arg(d, 2, 10, QLatin1Char('0'))
            .arg(h, 2, 10, QLatin1Char('0'))
            .arg(mi, 2, 10, QLatin1Char('0'))
            .arg(power)
            .arg(energy)
            .arg(temperature);
    };
    const auto day = [&](int y, int mo, int d, int fromHour, int toHour) {
        int energy = 0;
        for (int h = fromHour; h < toHour; ++h)
            for (int mi = 0; mi < 60; mi += 20) {
                const int power = next() * 8;
                energy += power / 3;
                m.RawData.append(line(y, mo, d, h, mi, power, energy, next() % 60));
            }
    };
    day(2024, 6, 1, 0, 24);
    day(2024, 6, 2, 5, 12);   // the first half of the day
    day(2024, 6, 4, 5, 21);
    day(2024, 6, 2, 12, 21);  // its second half, after a later day
    m.RawData.append(line(2024, 6, 4, 21, 0, 100, 5000, 20)); // at the threshold: no left point
    m.RawData.append(line(2024, 6, 4, 21, 0, 90, 5000, 21));  // the same time once more
    m.RawData.append(QStringLiteral("2024-06-04;21:20;12x;5000;20;0;0;0;0;0;0;231;5002;300;1500;0"));
    day(2024, 6, 12, 0, 1);   // after a gap of a week, just after midnight
    day(2024, 6, 13, 6, 6);   // no lines
    day(2024, 12, 24, 8, 16); // winter
    return m;
}

ComparisonInput everySample(CompareQuantity left, CompareQuantity right, bool noDst)
{
    ComparisonInput in;
    in.period = int(ComparePeriod::All);
    in.left = int(left);
    in.right = int(right);
    in.noDst = noDst;
    in.powerThreshold = QStringLiteral("100");
    return in;
}

std::vector<QPointF> drawingOrder(const QList<QPointF> &points)
{
    std::vector<QPointF> sorted(points.cbegin(), points.cend());
    std::stable_sort(sorted.begin(), sorted.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    return sorted;
}

qint64 dayOf(const QPointF &p)
{
    return qint64(std::floor(p.x()));
}

// What a day of the overview must hold: its first, lowest, highest and last
// point in drawing order, each once (the first of equal values).
std::vector<QPointF> expectedDay(const std::vector<QPointF> &dayPoints)
{
    std::vector<size_t> kept{0, dayPoints.size() - 1};
    const auto byValue = [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); };
    kept.push_back(size_t(std::min_element(dayPoints.cbegin(), dayPoints.cend(), byValue) - dayPoints.cbegin()));
    kept.push_back(size_t(std::max_element(dayPoints.cbegin(), dayPoints.cend(), byValue) - dayPoints.cbegin()));
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    std::vector<QPointF> out;
    for (size_t i : kept)
        out.push_back(dayPoints[i]);
    return out;
}

} // namespace

// The overview of every sample, read in pieces of any size, against the
// drawing of every sample at once: the same texts and errors, every day
// with its first, lowest, highest and last point, and the points of any
// span of days read again exactly as the whole drawing has them.
TEST(ComparisonOverview, KeepsEachDaysEdgesAndReadsAnySpanAgain)
{
    const DataModel model = irregularDays();
    const struct {
        CompareQuantity left, right;
        bool noDst;
    } drawings[] = {
        {CompareQuantity::P_AC, CompareQuantity::E_DAY, false},
        {CompareQuantity::P_AC, CompareQuantity::T_WR, true},
        {CompareQuantity::P_DC_minus_P_AC, CompareQuantity::P_AC, false},
    };
    // One memory for every drawing: each finds what the one before left in it.
    ComparisonOverviewMemory memory;
    for (const auto &d : drawings) {
        const ComparisonInput in = everySample(d.left, d.right, d.noDst);
        const ComparisonResult whole = ComputeComparisonChart(model, in);
        const std::vector<QPointF> sides[2] = {drawingOrder(whole.left), drawingOrder(whole.right)};
        ASSERT_FALSE(sides[0].empty());
        ASSERT_FALSE(whole.errors.isEmpty());
        for (qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(40), qsizetype(100000)}) {
            SCOPED_TRACE(QStringLiteral("left %1, piece %2").arg(int(d.left)).arg(piece).toStdString());
            ComparisonOverview overview;
            const ComparisonResult r = ComputeComparisonOverview(model, in, overview, piece, &memory);
            EXPECT_EQ(r.statusText, whole.statusText);
            EXPECT_EQ(r.leftTitle, whole.leftTitle);
            EXPECT_EQ(r.errors, whole.errors);
            EXPECT_TRUE(r.left.isEmpty() && r.right.isEmpty());

            std::vector<qint64> days;
            for (const auto &side : sides)
                for (const QPointF &p : side)
                    days.push_back(dayOf(p));
            std::sort(days.begin(), days.end());
            days.erase(std::unique(days.begin(), days.end()), days.end());
            ASSERT_EQ(overview.days.size(), days.size());
            for (size_t i = 0; i < days.size(); ++i) {
                const ComparisonDay &day = overview.days[i];
                ASSERT_EQ(day.day, days[i]);
                const ComparisonResult again = ComputeComparisonDays(model, in, overview, day.day, day.day);
                const QList<QPointF> *read[2] = {&again.left, &again.right};
                for (int side = 0; side < 2; ++side) {
                    std::vector<QPointF> dayPoints;
                    for (const QPointF &p : sides[side])
                        if (dayOf(p) == day.day)
                            dayPoints.push_back(p);
                    EXPECT_EQ(std::vector<QPointF>(read[side]->cbegin(), read[side]->cend()), dayPoints);
                    const std::vector<QPointF> expected = dayPoints.empty() ? dayPoints : expectedDay(dayPoints);
                    ASSERT_EQ(day.count[size_t(side)], int(expected.size()));
                    for (size_t k = 0; k < expected.size(); ++k)
                        EXPECT_EQ(day.points[size_t(side)][k], expected[k]);
                }
            }
            // A span of several days, the gap within it.
            const ComparisonResult span = ComputeComparisonDays(model, in, overview, days[1], days[days.size() - 2]);
            std::vector<QPointF> inSpan;
            for (const QPointF &p : sides[0])
                if (dayOf(p) >= days[1] && dayOf(p) <= days[days.size() - 2])
                    inSpan.push_back(p);
            EXPECT_EQ(std::vector<QPointF>(span.left.cbegin(), span.left.cend()), inSpan);
        }
    }
}

TEST(ComparisonOverview, NoSamplesAndAnUnreadableThreshold)
{
    ComparisonOverview overview;
    overview.days.resize(3);
    const ComparisonResult empty =
        ComputeComparisonOverview(DataModel{}, everySample(CompareQuantity::P_AC, CompareQuantity::E_DAY, false), overview);
    EXPECT_TRUE(overview.days.empty());
    EXPECT_FALSE(empty.statusText.isEmpty());

    ComparisonInput in = everySample(CompareQuantity::P_AC, CompareQuantity::E_DAY, false);
    in.powerThreshold = QStringLiteral("1OO");
    EXPECT_ANY_THROW(ComputeComparisonOverview(irregularDays(), in, overview, 7));
}
