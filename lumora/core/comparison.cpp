#include "comparison.h"

#include "convert.h"
#include "dayview.h"
#include "errors.h"
#include "fields.h"
#include "helpers.h"
#include "linefields.h"
#include "parallel.h"
#include "texts.h"
#include "viewparts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace lumora {

using namespace record;
using Q = CompareQuantity;

namespace {

const QString kDc = QStringLiteral("DC ");

bool isQuantity(int quantity)
{
    return quantity >= 0 && quantity < kCompareQuantityCount;
}

// Voltage (0.1 V) times current (mA) of one string, in units of 1e-4 W.
// field(f) gives field f as an integer; the fields are read in the order of
// the formula, so that of several bad fields the first one is named.
template <class Field>
qint64 stringProduct(Field &field, RawField voltage, RawField current)
{
    const qint64 u = field(voltage);
    return u * field(current);
}

template <class Field>
qint64 dcProduct(Field &field)
{
    const qint64 first = stringProduct(field, U_DC_1, I_DC_1);
    const qint64 second = stringProduct(field, U_DC_2, I_DC_2);
    return first + second + stringProduct(field, U_DC_3, I_DC_3);
}

// The value of a quantity from its fields.
template <class Field>
double quantityValue(int quantity, Field &&field)
{
    switch (Q(quantity)) {
    case Q::P_AC:
        return field(P_AC) / 1000.0;
    case Q::P_DC:
        return dcProduct(field) / 10000000.0;
    case Q::P_DC_minus_P_AC: {
        const qint64 dc = dcProduct(field);
        return dc / 10000.0 - double(field(P_AC));
    }
    case Q::E_DAY:
        return field(E_DAY) / 1000.0;
    case Q::U_AC:
        return double(field(U_AC));
    case Q::F_AC:
        return field(F_AC) / 100.0;
    case Q::T_WR:
        return double(field(T_WR));
    case Q::U_DC1:
        return field(U_DC_1) / 10.0;
    case Q::I_DC1:
        return field(I_DC_1) / 1000.0;
    case Q::U_DC2:
        return field(U_DC_2) / 10.0;
    case Q::I_DC2:
        return field(I_DC_2) / 1000.0;
    case Q::U_DC3:
        return field(U_DC_3) / 10.0;
    case Q::I_DC3:
        return field(I_DC_3) / 1000.0;
    case Q::P_DC1:
        return stringProduct(field, U_DC_1, I_DC_1) / 10000000.0;
    case Q::P_DC2:
        return stringProduct(field, U_DC_2, I_DC_2) / 10000000.0;
    case Q::P_DC3:
        return stringProduct(field, U_DC_3, I_DC_3) / 10000000.0;
    case Q::R_DC:
        return double(field(R_DC));
    }
    return 0;
}

QString stringTitle(const QString &what, int string, const QString &unit)
{
    return kDc + what + res::rsstring + QString::number(string) + QStringLiteral(" [") + unit + QLatin1Char(']');
}

} // namespace

int ComparePeriodKeyLength(int period)
{
    switch (ComparePeriod(period)) {
    case ComparePeriod::Month:
        return 7;
    case ComparePeriod::Year:
        return 4;
    case ComparePeriod::All:
        return 0;
    default:
        return 10;
    }
}

bool CompareDrawsTimeOfDay(int period)
{
    return ComparePeriod(period) == ComparePeriod::Day;
}

QStringList ComparePeriods(const SampleList &rawData, int keyLength)
{
    // The lines of one period mostly follow each other: a key is looked up
    // in the set only when it differs from the line before.
    std::set<QString> keys;
    SampleText previous;
    bool first = true;
    for (const SampleText line : rawData) {
        const SampleText key = line.left(keyLength);
        if (!first && key == previous)
            continue;
        first = false;
        previous = key;
        keys.insert(key.toString());
    }
    return QStringList(keys.begin(), keys.end());
}

QString CompareAxisTitle(int quantity)
{
    if (!isQuantity(quantity))
        return {};
    switch (Q(quantity)) {
    case Q::P_AC:
        return QStringLiteral("AC ") + res::rslei + QStringLiteral(" [kW]");
    case Q::P_DC:
        return kDc + res::rslei + QStringLiteral(" [kW]");
    case Q::P_DC_minus_P_AC:
        return QStringLiteral("Delta DC-AC [W]");
    case Q::E_DAY:
        return res::rsertrag + QStringLiteral(" [kWh]");
    case Q::U_AC:
        return res::rsuac + QStringLiteral(" [V]");
    case Q::F_AC:
        return res::rsfrequ + QStringLiteral(" [Hz]");
    case Q::T_WR:
        return res::rswrtemp + QStringLiteral(" [°C]");
    case Q::U_DC1:
    case Q::U_DC2:
    case Q::U_DC3:
        return stringTitle(res::rsspg, (quantity - int(Q::U_DC1)) / 2 + 1, QStringLiteral("V"));
    case Q::I_DC1:
    case Q::I_DC2:
    case Q::I_DC3:
        return stringTitle(res::rsstrom, (quantity - int(Q::I_DC1)) / 2 + 1, QStringLiteral("A"));
    case Q::P_DC1:
    case Q::P_DC2:
    case Q::P_DC3:
        return stringTitle(res::rslei, quantity - int(Q::P_DC1) + 1, QStringLiteral("kW"));
    case Q::R_DC:
        return res::rsisowd + QStringLiteral(" [kOhm]");
    }
    return {};
}

bool CompareUsesThreshold(int quantity)
{
    switch (Q(quantity)) {
    case Q::P_AC:
    case Q::P_DC:
    case Q::P_DC1:
    case Q::P_DC2:
    case Q::P_DC3:
        return true;
    default:
        return false;
    }
}

double CompareLowerBound(int quantity, int threshold)
{
    if (CompareUsesThreshold(quantity))
        return threshold / 1000.0;
    switch (Q(quantity)) {
    case Q::E_DAY:
        return -1;
    case Q::U_AC:
    case Q::U_DC1:
    case Q::U_DC2:
    case Q::U_DC3:
        return 10;
    case Q::F_AC:
        return 40;
    case Q::T_WR:
        return -10;
    default:
        return 0;
    }
}

double CompareValue(int quantity, const suite::FieldSplitter &fields)
{
    return quantityValue(quantity, [&fields](RawField f) { return qint64(suite::toInt(fields.field(f))); });
}

namespace {

// The last field a quantity reads.
int lastFieldOf(int quantity)
{
    switch (Q(quantity)) {
    case Q::P_AC:
        return P_AC;
    case Q::E_DAY:
        return E_DAY;
    case Q::T_WR:
        return T_WR;
    case Q::U_DC1:
        return U_DC_1;
    case Q::I_DC1:
    case Q::P_DC1:
        return I_DC_1;
    case Q::U_DC2:
        return U_DC_2;
    case Q::I_DC2:
    case Q::P_DC2:
        return I_DC_2;
    case Q::U_DC3:
        return U_DC_3;
    case Q::P_DC:
    case Q::P_DC_minus_P_AC:
    case Q::I_DC3:
    case Q::P_DC3:
        return I_DC_3;
    case Q::U_AC:
        return U_AC;
    case Q::F_AC:
        return F_AC;
    case Q::R_DC:
        return R_DC;
    }
    return Time;
}

// What a drawing takes from its input, read once before the samples.
struct Drawing {
    const ComparisonInput &in;
    bool hasLeft = false;
    bool hasRight = false;
    bool all = false;
    bool dayMode = false;
    int keyLength = 10;
    double leftBound = 0;
    double rightBound = 0;
    // Lines are split only as far as the quantities read: a line short of
    // a field they read fails as it would when split whole.
    int fieldCount = Time + 1;
};

// A date key as the sample list holds its lines, so that a line's key is
// compared byte for byte.
class LineKey {
public:
    explicit LineKey(const QString &key) : m_text(key), m_latin1(key.toLatin1())
    {
        for (const QChar c : key)
            m_isLatin1 = m_isLatin1 && c.unicode() < 0x100;
    }
    bool matches(SampleText key) const
    {
        if (m_isLatin1 && !key.isWide())
            return key.size() == m_latin1.size()
                   && std::memcmp(key.bytes(), m_latin1.constData(), size_t(key.size())) == 0;
        return key == m_text;
    }

private:
    QString m_text;
    QByteArray m_latin1;
    bool m_isLatin1 = true;
};

// Reads the points of sample lines, one line after the other; one reader
// per thread. A line that cannot be drawn is found without an exception:
// a damaged list may hold hundreds of thousands of them.
class PointReader {
public:
    explicit PointReader(const Drawing &d) : m_d(d) {}

    // Hands each point the line gives to emit(side, x, value); a count of
    // the points leaves out the date-time (x is then 0). Returns false for a
    // line that cannot be drawn, with the reason in error when it is given:
    // a point handed before stands.
    template <bool withX, class Emit>
    bool read(SampleText line, bool inLeft, bool inRight, Emit &&emit, QString *error)
    {
        const qsizetype count = m_fields.split(line, m_d.fieldCount);
        if (count <= Time)
            return fail(error, count, true); // the date or the time
        DateTime x = 0;
        if constexpr (withX) {
            const SampleText date = m_fields[Date];
            // Consecutive lines mostly share their date: it is decoded once
            // per day.
            if (!sameKey(date)) {
                m_decodedKey = date.toString();
                m_decodedBytes = date.isWide() ? QByteArray() : QByteArray(date.bytes(), date.size());
                m_decodedWide = date.isWide();
                m_decodedDate = FieldDate(date);
            }
            x = m_decodedDate + FieldTimeOfDay(m_fields[Time]);
            if (m_d.in.noDst)
                x = RemoveDST(x);
            if (m_d.dayMode)
                x -= std::trunc(x);
        }
        if (inLeft) {
            const double v = value(m_d.in.left);
            if (m_failed >= 0)
                return fail(error, m_failed, m_failedMissing);
            if (v > m_d.leftBound)
                emit(CompareSide::Left, x, v);
        }
        if (inRight) {
            const double v = value(m_d.in.right);
            if (m_failed >= 0)
                return fail(error, m_failed, m_failedMissing);
            if (v > m_d.rightBound)
                emit(CompareSide::Right, x, v);
        }
        return true;
    }

private:
    // The quantity's value; m_failed names the first field that was
    // missing or no integer.
    double value(int quantity)
    {
        m_failed = -1;
        return quantityValue(quantity, [this](RawField f) -> qint64 {
            if (m_failed >= 0)
                return 0;
            int v = 0;
            if (f >= m_fields.count()) {
                m_failed = f;
                m_failedMissing = true;
            } else if (!TryFieldToInt(m_fields[f], v)) {
                m_failed = f;
                m_failedMissing = false;
            }
            return v;
        });
    }

    // The reason, as the splitter and the conversion give it.
    bool fail(QString *error, qsizetype field, bool missing)
    {
        if (error)
            *error = missing ? suite::missingFieldMessage(field)
                             : suite::invalidIntegerMessage(m_fields[int(field)].toString());
        return false;
    }

    // The date decoded last is this one (its bytes, for the Latin-1 text of
    // every real sample).
    bool sameKey(SampleText date) const
    {
        if (!date.isWide() && !m_decodedWide)
            return date.size() == m_decodedBytes.size()
                   && std::memcmp(date.bytes(), m_decodedBytes.constData(), size_t(date.size())) == 0;
        return date == m_decodedKey;
    }

    const Drawing &m_d;
    LineFields m_fields;
    QString m_decodedKey;
    QByteArray m_decodedBytes;
    bool m_decodedWide = false;
    DateTime m_decodedDate = 0;
    int m_failed = -1;
    bool m_failedMissing = false;
};

// Calls take(line, inLeft, inRight) for the lines [begin, end) of the list
// that belong to a chosen period. The pass runs to the end of the list, as
// a later day file may hold samples of the period, but lines of other
// periods are not examined.
template <class Lines, class Take>
void forEachDrawnLine(const Drawing &d, const Lines &raw, qsizetype begin, qsizetype end, Take &&take)
{
    const LineKey first(d.in.first);
    const LineKey second(d.in.second);
    for (qsizetype i = begin; i < end; ++i) {
        const SampleText line = raw[i];
        const SampleText key = line.left(d.keyLength);
        const bool inLeft = d.hasLeft && (d.all || first.matches(key));
        const bool inRight = d.hasRight && (d.all || second.matches(key));
        if (inLeft || inRight)
            take(line, inLeft, inRight);
    }
}

// Fills the result's own lists.
class PointLists : public ComparisonPointSink {
public:
    void resize(qsizetype left, qsizetype right) override
    {
        m_left.resize(left);
        m_right.resize(right);
        m_leftPoints = m_left.data();
        m_rightPoints = m_right.data();
    }
    void point(CompareSide side, qsizetype index, double x, double value) override
    {
        (side == CompareSide::Left ? m_leftPoints : m_rightPoints)[index] = QPointF(x, value);
    }
    void moveDown(CompareSide side, qsizetype from, qsizetype to, qsizetype count) override
    {
        QPointF *points = side == CompareSide::Left ? m_leftPoints : m_rightPoints;
        std::copy(points + from, points + from + count, points + to);
    }
    void keep(qsizetype left, qsizetype right) override
    {
        m_left.resize(left);
        m_right.resize(right);
        m_leftPoints = m_left.data();
        m_rightPoints = m_right.data();
    }
    void moveInto(ComparisonResult &r)
    {
        r.left = std::move(m_left);
        r.right = std::move(m_right);
    }

private:
    QList<QPointF> m_left, m_right;
    QPointF *m_leftPoints = nullptr;
    QPointF *m_rightPoints = nullptr;
};

} // namespace

ComparisonResult ComputeComparisonChart(const DataModel &model, const ComparisonInput &in)
{
    PointLists lists;
    ComparisonResult r = ComputeComparisonPoints(model, in, lists);
    lists.moveInto(r);
    return r;
}

ComparisonResult ComputeComparisonPoints(const DataModel &model, const ComparisonInput &in, ComparisonPointSink &sink)
{
    ComparisonResult r;
    Drawing d{in};
    d.hasLeft = isQuantity(in.left);
    d.hasRight = isQuantity(in.right);
    const ComparePeriod period = ComparePeriod(in.period);
    d.all = period == ComparePeriod::All;
    d.dayMode = CompareDrawsTimeOfDay(in.period);

    r.sharedScale = in.left == in.right;
    r.timeOfDay = d.dayMode;
    r.leftTitle = CompareAxisTitle(in.left);
    r.rightTitle = CompareAxisTitle(in.right);
    // The threshold is read, unguarded, only when a power is drawn.
    int threshold = 0;
    if ((d.hasLeft && CompareUsesThreshold(in.left)) || (d.hasRight && CompareUsesThreshold(in.right)))
        threshold = suite::toInt(in.powerThreshold);
    d.leftBound = d.hasLeft ? CompareLowerBound(in.left, threshold) : 0;
    d.rightBound = d.hasRight ? CompareLowerBound(in.right, threshold) : 0;
    if (d.hasLeft)
        d.fieldCount = std::max(d.fieldCount, lastFieldOf(in.left) + 1);
    if (d.hasRight)
        d.fieldCount = std::max(d.fieldCount, lastFieldOf(in.right) + 1);

    const QString forText = res::rsfor;
    if (d.dayMode)
        r.statusText = r.leftTitle + forText + in.first + QStringLiteral(" / ") + r.rightTitle + forText + in.second;
    else if (d.all)
        r.statusText = r.leftTitle + QStringLiteral(" / ") + r.rightTitle;
    else
        r.statusText = r.leftTitle + QStringLiteral(" / ") + r.rightTitle + forText + in.first;

    const auto &raw = model.RawData;
    d.keyLength = ComparePeriodKeyLength(in.period);
    if (!d.all) {
        const QString &earlier = QString::compare(in.first, in.second, Qt::CaseSensitive) <= 0 ? in.first : in.second;
        r.firstLine = FindDayIndex(model.DayIndex, earlier);
    }
    const qsizetype start = std::clamp<qsizetype>(r.firstLine, 0, raw.size());

    const qsizetype count = raw.size() - start;
    const qsizetype partSize = ViewPartSize();
    struct Part {
        qsizetype points[2] = {0, 0};
        qsizetype first = 0; // the range's first line
        QStringList errors;
    };
    const int workers = suite::coreCount();
    std::vector<Part> parts(static_cast<size_t>(workers));
    const auto readPart = [&](Part &part, qsizetype begin, qsizetype end) {
        PointReader reader(d);
        QString why;
        forEachDrawnLine(d, raw, start + begin, start + end, [&](SampleText line, bool inLeft, bool inRight) {
            const auto put = [&](CompareSide side, double x, double v) {
                sink.point(side, part.points[int(side)]++, x, v);
            };
            if (!reader.read<true>(line, inLeft, inRight, put, &why))
                part.errors.append(kComparisonLineError + why);
        });
    };
    if (d.all) {
        // Every line is drawn, so a line gives at most one point to each
        // side: one pass, each range of lines on a thread of its own, puts
        // its points where its first line stands; the gaps left by lines
        // without a point are closed afterwards.
        sink.resize(d.hasLeft ? count : 0, d.hasRight ? count : 0);
        const int partCount = suite::parallelRanges(
            count, partSize,
            [&](int p, qsizetype begin, qsizetype end) {
                Part &part = parts[size_t(p)];
                part.first = part.points[0] = part.points[1] = begin;
                readPart(part, begin, end);
            },
            workers);
        qsizetype kept[2] = {0, 0};
        for (int p = 0; p < partCount; ++p) {
            const qsizetype begin = parts[size_t(p)].first;
            for (int side = 0; side < 2; ++side) {
                const qsizetype n = parts[size_t(p)].points[side] - begin;
                if (begin != kept[side] && n > 0)
                    sink.moveDown(CompareSide(side), begin, kept[side], n);
                kept[side] += n;
            }
            r.errors.append(parts[size_t(p)].errors);
        }
        sink.keep(kept[0], kept[1]);
        return r;
    }

    // Two passes over the same ranges of lines, each range on a thread of
    // its own: the first counts the points of every range, so that the
    // second can put each point straight into its place in the lines. The
    // ranges are cut by the count and the part size alone, so both passes
    // cut them alike.
    const int partCount = suite::parallelRanges(
        count, partSize,
        [&](int p, qsizetype begin, qsizetype end) {
            PointReader reader(d);
            qsizetype *points = parts[size_t(p)].points;
            // A line that cannot be drawn is reported by the second pass.
            forEachDrawnLine(d, raw, start + begin, start + end, [&](SampleText line, bool inLeft, bool inRight) {
                reader.read<false>(
                    line, inLeft, inRight, [points](CompareSide side, double, double) { ++points[int(side)]; },
                    nullptr);
            });
        },
        workers);
    qsizetype total[2] = {0, 0};
    for (int p = 0; p < partCount; ++p) {
        for (int side = 0; side < 2; ++side) {
            const qsizetype n = parts[size_t(p)].points[side];
            parts[size_t(p)].points[side] = total[side]; // where the part's points begin
            total[side] += n;
        }
    }
    sink.resize(total[0], total[1]);
    suite::parallelRanges(
        count, partSize, [&](int p, qsizetype begin, qsizetype end) { readPart(parts[size_t(p)], begin, end); },
        workers);
    for (int p = 0; p < partCount; ++p)
        r.errors.append(parts[size_t(p)].errors);
    return r;
}

} // namespace lumora
