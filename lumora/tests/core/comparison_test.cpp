/*
 * Checks the chart that sets two quantities against each other, drawn from raw sample lines whose
 * fields are split at ";". A period is chosen by the leading characters of a line's date, and the
 * day index tells where the pass over the lines begins. For each matching line the left value is
 * read before the right, and a point is added only when its value lies above the bound of its
 * quantity. A line that cannot be read adds a message and the pass goes on, while an unreadable
 * power threshold throws.
 */
#include "comparison.h"
#include "errors.h"
#include "fields.h"
#include "testdata.h"
#include "textfile.h"

#include <gtest/gtest.h>

using namespace lumora;
using suite::encodeDate;
using suite::encodeTime;

namespace {

// periods.csv with its day index written out by hand (see the README beside it).
DataModel periods()
{
    DataModel m;
    m.RawData = suite::readTextLines(test::dataPath(QStringLiteral("comparison/periods.csv")));
    m.DayIndex = {QStringLiteral("2023-07-010"), QStringLiteral("2024-01-152"), QStringLiteral("2024-05-104"),
                  QStringLiteral("2024-05-115"), QStringLiteral("2024-07-016")};
    return m;
}

// Builds the selection a test starts from. Period and quantities are stored as int because -1
// stands for no choice, which some tests set afterwards. Without a second key both selectors hold
// the first; the check is for a null string, so an empty key passed on purpose would be kept.
ComparisonInput input(ComparePeriod period, CompareQuantity left, CompareQuantity right, const QString &first,
                      const QString &second = QString())
{
    ComparisonInput in;
    in.period = int(period);
    in.left = int(left);
    in.right = int(right);
    in.first = first;
    in.second = second.isNull() ? first : second;
    in.powerThreshold = QStringLiteral("100");
    return in;
}

double at(int h, int m)
{
    return encodeTime(h, m);
}

// X values are dates plus times of day: their sum carries some rounding.
void expectPoints(const QList<QPointF> &actual, const QList<QPointF> &expected, const char *what)
{
    // 1e-7 of a day is about 9 ms, so rounding passes while a point one minute off, about 7e-4,
    // fails.
    test::expectPoints(actual, expected, what, 1e-7);
}

} // namespace

// Every quantity against one sample line: its value, its axis title and the
// bound above which it is drawn (power threshold 100 W).
TEST(Comparison, QuantitiesOfOneSampleLine)
{
    const QString line =
        QStringLiteral("2024-07-01;13:05;1900;12345;42;4000;5000;3000;2000;2500;1000;231;5002;300;3000;0");
    suite::FieldSplitter fields(QLatin1Char(';'), suite::SplitRule::Loose);
    fields.split(line);
    // Rows stand in the order of the quantity numbers, because q indexes them in the loop below; a
    // new quantity needs its row at the matching place. Voltages are stored in tenths of a volt
    // and currents in thousandths of an ampere: string 1 holds 4000 and 5000 for 400 V and 5 A,
    // and 4000 x 5000 / 1e7 gives 2 kW.
    struct Row {
        double value;
        const char *title;
        double bound;
    } const rows[kCompareQuantityCount] = {
        {1.9, "AC Leistung [kW]", 0.1},
        {2.85, "DC Leistung [kW]", 0.1}, // (20000000 + 6000000 + 2500000) / 1e7
        {950, "Delta DC-AC [W]", 0},     // 2850 - 1900
        {12.345, "Ertrag [kWh]", -1},
        {231, "Netzspannung [V]", 10},
        {50.02, "Netzfrequenz [Hz]", 40},
        {42, "Wechselrichtertemperatur [°C]", -10},
        {400, "DC Spannung String 1 [V]", 10},
        {5, "DC Strom String 1 [A]", 0},
        {300, "DC Spannung String 2 [V]", 10},
        {2, "DC Strom String 2 [A]", 0},
        {250, "DC Spannung String 3 [V]", 10},
        {1, "DC Strom String 3 [A]", 0},
        {2.0, "DC Leistung String 1 [kW]", 0.1},
        {0.6, "DC Leistung String 2 [kW]", 0.1},
        {0.25, "DC Leistung String 3 [kW]", 0.1},
        {3000, "Isolationswiderstand [kOhm]", 0},
    };
    for (int q = 0; q < kCompareQuantityCount; ++q) {
        SCOPED_TRACE(q);
        EXPECT_NEAR(CompareValue(q, fields), rows[q].value, 1e-12);
        EXPECT_EQ(CompareAxisTitle(q), QString::fromUtf8(rows[q].title));
        // The threshold is passed in watts, and the powers in kW take it as 100 / 1000 = 0.1. The
        // yield has the bound -1, which lets a yield of 0 through.
        EXPECT_DOUBLE_EQ(CompareLowerBound(q, 100), rows[q].bound);
    }
    // Numbers just outside the range give an empty title, so a side left at -1 has one too.
    EXPECT_EQ(CompareAxisTitle(-1), QString());
    EXPECT_EQ(CompareAxisTitle(kCompareQuantityCount), QString());
}

TEST(Comparison, ProductsDoNotOverflow)
{
    // 1000.0 V at 30 A on each string: each product is above 2^31 / 10.
    const QString line = QStringLiteral("2024-07-01;13:05;0;0;0;10000;30000;10000;30000;10000;30000;0;0;0;0;0");
    suite::FieldSplitter fields(QLatin1Char(';'), suite::SplitRule::Loose);
    fields.split(line);
    // Each string gives 10000 x 30000 = 300000000; the three add up to 900000000, and divided by
    // 1e7 that is 90 kW. The AC power is 0, so the delta is the whole 90000 W.
    EXPECT_DOUBLE_EQ(CompareValue(int(CompareQuantity::P_DC), fields), 90.0);
    EXPECT_DOUBLE_EQ(CompareValue(int(CompareQuantity::P_DC_minus_P_AC), fields), 90000.0);
}

TEST(Comparison, PeriodsAreDistinctKeysInAscendingOrder)
{
    QStringList raw = periods().RawData;
    // A day file read later that holds an earlier day.
    raw.append(QStringLiteral("2022-12-31;12:00;0;0;0;0;0;0;0;0;0;0;0;0;0;0"));
    // The second argument is the key length: 4, 7 or 10 characters of the date give year, month or
    // day. The 2022 line stands last in raw and its key still comes first, so reading order does
    // not matter.
    EXPECT_EQ(ComparePeriods(raw, 4), (QStringList{"2022", "2023", "2024"}));
    EXPECT_EQ(ComparePeriods(raw, 7), (QStringList{"2022-12", "2023-07", "2024-01", "2024-05", "2024-07"}));
    EXPECT_EQ(ComparePeriods(raw, 10),
              (QStringList{"2022-12-31", "2023-07-01", "2024-01-15", "2024-05-10", "2024-05-11", "2024-07-01"}));
    EXPECT_EQ(ComparePeriods({}, 10), QStringList());

    // No choice (-1) counts as a day with 10 characters. Length 0, for all samples, is an empty
    // prefix that fits any line.
    EXPECT_EQ(ComparePeriodKeyLength(-1), 10);
    EXPECT_EQ(ComparePeriodKeyLength(0), 10);
    EXPECT_EQ(ComparePeriodKeyLength(1), 7);
    EXPECT_EQ(ComparePeriodKeyLength(2), 4);
    EXPECT_EQ(ComparePeriodKeyLength(3), 0);
}

TEST(Comparison, TwoDaysAYearApartShareTimeOfDayAndOneScale)
{
    const ComparisonResult r = ComputeComparisonChart(
        periods(), input(ComparePeriod::Day, CompareQuantity::P_AC, CompareQuantity::P_AC, "2023-07-01", "2024-07-01"));
    // Both sides show the same quantity and so share a scale. By day, X is only the time, which
    // puts 13:05 of both years at the same place.
    EXPECT_TRUE(r.sharedScale);
    EXPECT_TRUE(r.timeOfDay);
    EXPECT_EQ(r.statusText, QString::fromUtf8("AC Leistung [kW] für 2023-07-01 / AC Leistung [kW] für 2024-07-01"));
    // The night sample has no power and is not drawn.
    expectPoints(r.left, {{at(13, 5), 1.5}}, "left");
    expectPoints(r.right, {{at(13, 5), 2.5}}, "right");
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(r.firstLine, 0);

    // The pass starts at the earlier day, whichever selector holds it.
    const ComparisonResult later =
        ComputeComparisonChart(periods(), input(ComparePeriod::Day, CompareQuantity::P_AC, CompareQuantity::E_DAY,
                                                "2024-07-01", "2024-05-10"));
    EXPECT_FALSE(later.sharedScale);
    EXPECT_EQ(later.firstLine, 4);
    expectPoints(later.left, {{at(13, 5), 2.5}}, "left");
    expectPoints(later.right, {{at(12, 0), 5.0}}, "right");
}

TEST(Comparison, NoSummerTimeMovesOnlySummerSamples)
{
    ComparisonInput in =
        input(ComparePeriod::Day, CompareQuantity::T_WR, CompareQuantity::T_WR, "2024-07-01", "2024-01-15");
    in.noDst = true;
    const ComparisonResult r = ComputeComparisonChart(periods(), in);
    // The July sample of 13:05 moves back an hour to 12:05, while the January one keeps its time.
    // Its -9 is drawn because it lies above the temperature bound of -10.
    expectPoints(r.left, {{at(12, 5), 45}}, "July");
    expectPoints(r.right, {{at(13, 5), -9}}, "January"); // -10 at 13:10 is not drawn

    // Without a period choice the selection is by day, the X the full date-time.
    in.period = -1;
    in.noDst = false;
    const ComparisonResult none = ComputeComparisonChart(periods(), in);
    EXPECT_FALSE(none.timeOfDay);
    expectPoints(none.left, {{encodeDate(2024, 7, 1) + at(13, 5), 45}}, "left");
    // Only the first key is named, though in.second still holds 2024-01-15.
    EXPECT_EQ(none.statusText,
              QString::fromUtf8("Wechselrichtertemperatur [°C] / Wechselrichtertemperatur [°C] für 2024-07-01"));
}

TEST(Comparison, LowerBoundsAreStrict)
{
    const ComparisonResult r = ComputeComparisonChart(
        periods(), input(ComparePeriod::Month, CompareQuantity::U_AC, CompareQuantity::P_AC, "2024-01"));
    const double day = encodeDate(2024, 1, 15);
    expectPoints(r.left, {{day + at(13, 5), 229}}, "U_AC above 10 V");
    expectPoints(r.right, {{day + at(13, 5), 0.8}}, "P_AC above 100 W");
    EXPECT_EQ(r.statusText, QString::fromUtf8("Netzspannung [V] / AC Leistung [kW] für 2024-01"));
    EXPECT_EQ(r.firstLine, 2);
}

TEST(Comparison, ABadLineIsReportedAndTheOthersAreDrawn)
{
    const ComparisonResult r = ComputeComparisonChart(
        periods(), input(ComparePeriod::Month, CompareQuantity::P_DC_minus_P_AC, CompareQuantity::U_AC, "2024-05"));
    // 400.0 V x 5 A = 2000 W DC: with 2000 W AC the delta 0 is not drawn,
    // with 1900 W the delta 100 is; the left point of the bad line stays.
    expectPoints(r.left, {{encodeDate(2024, 5, 11) + at(12, 0), 100}}, "left");
    expectPoints(r.right, {{encodeDate(2024, 5, 10) + at(12, 0), 231}}, "right");
    // Only the voltage "23x" of 2024-05-11 fails; the line before it still gives its right point.
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("Fehler in SpezAnalysis: \"23x\" is an invalid integer")});

    DataModel short_ = periods();
    short_.RawData.insert(5, QStringLiteral("2024-05-10"));
    const ComparisonResult s = ComputeComparisonChart(
        short_, input(ComparePeriod::Month, CompareQuantity::E_DAY, CompareQuantity::E_DAY, "2024-05"));
    EXPECT_EQ(s.errors, QStringList{QStringLiteral("Fehler in SpezAnalysis: List index (1) out of bounds")});
    EXPECT_EQ(s.left.size(), 2);
}

TEST(Comparison, AllSamplesAndYears)
{
    const ComparisonResult all = ComputeComparisonChart(
        periods(), input(ComparePeriod::All, CompareQuantity::E_DAY, CompareQuantity::R_DC, "ignored"));
    // The key "ignored" does not appear in the text, and it does not limit the samples either.
    EXPECT_EQ(all.statusText, QStringLiteral("Ertrag [kWh] / Isolationswiderstand [kOhm]"));
    EXPECT_EQ(all.left.size(), 7);
    EXPECT_EQ(all.right.size(), 7);
    EXPECT_NEAR(all.left.first().x(), encodeDate(2023, 7, 1) + at(13, 5), 1e-7);
    EXPECT_NEAR(all.left.last().x(), encodeDate(2024, 7, 1) + at(13, 5), 1e-7);
    EXPECT_TRUE(all.errors.isEmpty()); // the letter stands in a field neither side reads

    const ComparisonResult year = ComputeComparisonChart(
        periods(), input(ComparePeriod::Year, CompareQuantity::E_DAY, CompareQuantity::E_DAY, "2024"));
    EXPECT_EQ(year.firstLine, 2);
    EXPECT_EQ(year.left.size(), 5);
    EXPECT_EQ(year.right.size(), 5);

    // A period that does not occur starts at the first line and draws nothing.
    const ComparisonResult none = ComputeComparisonChart(
        periods(), input(ComparePeriod::Year, CompareQuantity::E_DAY, CompareQuantity::E_DAY, "2019"));
    EXPECT_EQ(none.firstLine, 0);
    EXPECT_TRUE(none.left.isEmpty());
    EXPECT_TRUE(none.right.isEmpty());
}

TEST(Comparison, ThresholdIsReadOnlyForPowers)
{
    ComparisonInput in = input(ComparePeriod::Year, CompareQuantity::E_DAY, CompareQuantity::P_DC2, "2024");
    in.powerThreshold = QStringLiteral("1OO");
    // The right side is a power, so the threshold is converted, and the letters O in "1OO" make
    // that throw. Unlike a bad sample line, this is not collected in errors.
    EXPECT_THROW(ComputeComparisonChart(periods(), in), suite::ConversionError);
    in.right = int(CompareQuantity::U_AC);
    const ComparisonResult r = ComputeComparisonChart(periods(), in);
    // Still five points, although the "23x" line now fails on the right: its left point is added
    // before that.
    EXPECT_EQ(r.left.size(), 5);
}

TEST(Comparison, ASideWithoutQuantityDrawsNothing)
{
    ComparisonInput in = input(ComparePeriod::Year, CompareQuantity::E_DAY, CompareQuantity::E_DAY, "2024");
    // The side without a quantity gets no points and no title, and there is no shared scale; the
    // other side is drawn as usual.
    in.left = -1;
    const ComparisonResult r = ComputeComparisonChart(periods(), in);
    EXPECT_TRUE(r.left.isEmpty());
    EXPECT_EQ(r.leftTitle, QString());
    EXPECT_EQ(r.right.size(), 5);
    EXPECT_FALSE(r.sharedScale);
}

// Some ten megabytes of broken samples, as a damaged raw state may hold them:
// each period draws the good lines and names every broken one in its order.
TEST(Comparison, HundredsOfThousandsOfBrokenSamples)
{
    // 317750 is two more than a multiple of 3, so the loop makes 105917 lines with a bad number,
    // 105917 cut-off lines and 105916 empty ones.
    constexpr int kBroken = 317750;
    DataModel m;
    QStringList lines;
    lines.reserve(kBroken + 2);
    lines << QStringLiteral("2024-06-14;11:55;1500;100;30;3000;1500;0;0;0;0;230;5000;300;0;0");
    for (int i = 0; i < kBroken; ++i) {
        // Each kind fails in its own way: "x" is present at index 2 but no number, the line with
        // two fields has no index 2, and the empty line already lacks index 0.
        switch (i % 3) {
        case 0:
            lines << QStringLiteral("2024-06-14;12:00;x;0;30;3000;1500;0;0;0;0;230;5000;300;0;0");
            break;
        case 1:
            lines << QStringLiteral("2024-06-14;12:00");
            break;
        default:
            lines << QString();
        }
    }
    lines << QStringLiteral("2024-06-14;12:05;2500;200;30;3000;1500;0;0;0;0;230;5000;300;0;0");
    m.RawData = lines;
    const QString messages[] = {
        QStringLiteral("Fehler in SpezAnalysis: \"x\" is an invalid integer"),
        QStringLiteral("Fehler in SpezAnalysis: List index (2) out of bounds"),
        QStringLiteral("Fehler in SpezAnalysis: List index (0) out of bounds"),
    };
    // The model has no day index, so the pass starts at the first line whichever period is chosen.
    for (const auto &[period, key] :
         {std::pair{ComparePeriod::Day, "2024-06-14"}, std::pair{ComparePeriod::Month, "2024-06"},
          std::pair{ComparePeriod::Year, "2024"}, std::pair{ComparePeriod::All, ""}}) {
        SCOPED_TRACE(int(period));
        const ComparisonResult r =
            ComputeComparisonChart(m, input(period, CompareQuantity::P_AC, CompareQuantity::E_DAY, key));
        ASSERT_EQ(r.left.size(), 2);
        EXPECT_DOUBLE_EQ(r.left[1].y(), 2.5);
        // The lines with "x" hold a yield of 0, which is above the bound -1 and would be drawn.
        // That only the two good lines appear shows that a failed left value skips the right side
        // of its line.
        ASSERT_EQ(r.right.size(), 2);
        // The empty line belongs to the period only when all samples are drawn.
        const int counted = period == ComparePeriod::All ? kBroken : kBroken - kBroken / 3;
        // An empty line has no date to match a day, month or year, so those periods report 317750
        // - 105916 = 211834 errors. The size is asserted before the list is indexed below.
        ASSERT_EQ(r.errors.size(), counted);
        EXPECT_EQ(r.errors.first(), messages[0]);
        EXPECT_EQ(r.errors[1], messages[1]);
        if (period == ComparePeriod::All)
            EXPECT_EQ(r.errors[2], messages[2]);
        // The last broken line has i = 317749, and 317749 % 3 is 1, so with this count both
        // branches expect messages[1]. Another kBroken may end on an empty line, which only the
        // pass over all samples reports.
        EXPECT_EQ(r.errors.last(), period == ComparePeriod::All ? messages[(kBroken - 1) % 3] : messages[1]);
    }
}
