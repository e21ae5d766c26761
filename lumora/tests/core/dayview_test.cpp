/*
 * Checks the day chart calculation and the day navigation against values worked out by hand. Most
 * chart tests build a small data model, take a default input, change one or two fields and compare
 * the curves, labels and sweep bounds that ComputeDayChart returns. The expected numbers hang
 * together: the day index, the sample rows, the string peaks and the markers in the two helpers
 * feed many tests at once, so changing one of them shifts results in several places. Sweep bounds,
 * sweep points, sample times and navigation are also tested directly, without a chart.
 */
#include "dayview.h"
#include "errors.h"
#include "testdata.h"
#include "textfile.h"

#include <gtest/gtest.h>

using namespace lumora;
using suite::encodeDate;
using suite::encodeTime;
using test::expectPoints;

namespace {

// three_days.csv with its day index written out by hand.
DataModel threeDays()
{
    DataModel m;
    m.RawData = suite::readTextLines(test::dataPath(QStringLiteral("dayview/three_days.csv")));
    // An index entry is the ten-character date followed directly by the row of its first sample.
    // 2024-06-15 starts at row 2 and 2024-06-17 at row 12, so the middle day owns rows 2 to 11.
    // The curve sizes of 10 below depend on this.
    m.DayIndex = {QStringLiteral("2024-06-140"), QStringLiteral("2024-06-152"), QStringLiteral("2024-06-1712")};
    return m;
}

// Returns a fresh input for the middle day, so a test may alter its copy freely. Numbers are
// passed as text, as typed, with a decimal comma in the tariff. String 3 has a peak power but no
// marker, which several tests rely on.
DayChartInput input(DayMode mode, const QString &day = QStringLiteral("2024-06-15"))
{
    DayChartInput in;
    in.day = day;
    in.mode = int(mode);
    in.plantPeak = QStringLiteral("5000");
    in.smoothing = 1;
    in.stringPeak = {QStringLiteral("1000"), QStringLiteral("500"), QStringLiteral("1000")};
    in.stringActive = {true, true, false};
    in.correction = QStringLiteral("5");
    in.tariff = QStringLiteral("0,2874");
    in.currency = QStringLiteral("EUR");
    in.powerThreshold = QStringLiteral("100");
    return in;
}

double at(int h, int m)
{
    return encodeTime(h, m);
}

} // namespace

TEST(DayChart, TextsLabelsAndCorrectedYield)
{
    const DayChartResult r = ComputeDayChart(threeDays(), input(DayMode::Power));
    ASSERT_TRUE(r.drawn);
    ASSERT_TRUE(r.complete) << r.error.toStdString();
    EXPECT_TRUE(r.dayFound);
    // Power and energy are in W and Wh in the result, while the labels show kW and kWh: 9000
    // becomes "9kW".
    EXPECT_EQ(r.peakPower, 9000);
    EXPECT_EQ(r.maxEnergy, 4500);
    EXPECT_EQ(r.dayYield, 4725); // 4500 + 5 %
    EXPECT_EQ(r.title, QStringLiteral("Tagesauswertung Saturday, 15. June 2024    [4.725kWh]"));
    EXPECT_EQ(r.leftAxisTitle, QStringLiteral("Leistung [kW]"));
    EXPECT_EQ(r.statusText, QStringLiteral("Maximale Leistung am 2024-06-15:  9kW"));
    EXPECT_EQ(r.peakLabel, QStringLiteral("9kW"));
    EXPECT_EQ(r.yieldLabel, QStringLiteral("4.725kWh"));
    // The specific yield uses the corrected figure: 4725 Wh / 5000 W = 0.945.
    EXPECT_EQ(r.specificLabel, QStringLiteral("0.945kWh/kWp"));
    EXPECT_EQ(r.moneyLabel, QStringLiteral("1.36EUR")); // 4.725 x 0.2874 = 1.357965
    ASSERT_EQ(r.errorMarks.size(), 1);
    EXPECT_NEAR(r.errorMarks[0], at(10, 15), 1e-12);
}

TEST(DayChart, CorrectionRoundsHalfToEvenAndBadTextsFallBack)
{
    struct Case {
        const char *correction, *tariff, *peak;
        qint64 yield;
        const char *specific, *money;
    } cases[] = {
        {"-2,5", "0.1", "5000", 4388, "0.878kWh/kWp", "0.44EUR"}, // -112.5 rounds to -112
        {"abc", "x", "5000", 4500, "0.900kWh/kWp", "0.00EUR"},    // no correction, no tariff
        {"0", "1", "0", 4500, "0.000kWh/kWp", "4.50EUR"},         // plant peak power not set
    };
    for (const Case &c : cases) {
        // In the first case 4500 - 112 = 4388 Wh. With a peak of 5000 that is 0.8776, shown as
        // 0.878, and at a tariff of 0.1 it earns 0.4388, shown as 0.44.
        DayChartInput in = input(DayMode::Yield);
        in.correction = QString::fromLatin1(c.correction);
        in.tariff = QString::fromLatin1(c.tariff);
        in.plantPeak = QString::fromLatin1(c.peak);
        const DayChartResult r = ComputeDayChart(threeDays(), in);
        EXPECT_EQ(r.dayYield, c.yield) << c.correction;
        // A plant peak of 0 must give 0.000 here instead of a division by zero.
        EXPECT_EQ(r.specificLabel, QString::fromLatin1(c.specific)) << c.correction;
        EXPECT_EQ(r.moneyLabel, QString::fromLatin1(c.money)) << c.correction;
    }
}

TEST(DayChart, SmoothingGroupsOfThreeDropTheShortLastGroup)
{
    DayChartInput in = input(DayMode::Power);
    in.smoothing = 3;
    const DayChartResult r = ComputeDayChart(threeDays(), in);
    // A group's mean stands at the time of its last sample: 10:00, 10:05 and 10:10 give the point
    // at 10:10. Ten samples make three full groups, and the tenth, at 10:45, is dropped.
    expectPoints(r.total, {{at(10, 10), 2.0}, {at(10, 25), 5.0}, {at(10, 40), 8.0}}, "total");
    EXPECT_TRUE(r.strings[0].isEmpty()); // string curves off

    in.smoothing = 1;
    const DayChartResult plain = ComputeDayChart(threeDays(), in);
    ASSERT_EQ(plain.total.size(), 10);
    // This is the sample that smoothing left out above; at 150 W it would have pulled down a
    // fourth point.
    EXPECT_NEAR(plain.total[9].y(), 0.15, 1e-12);
}

TEST(DayChart, PowerModeStringCurvesInKilowatts)
{
    DayChartInput in = input(DayMode::Power);
    // The power and yield modes need this switch for string curves. The percent, voltage, current
    // and sweep tests get theirs without it.
    in.showStrings = true;
    in.smoothing = 5;
    const DayChartResult r = ComputeDayChart(threeDays(), in);
    ASSERT_EQ(r.strings[0].size(), 10); // not smoothed
    // Voltage times current in kW: 300.0 V x 2 A = 0.6, and for the last sample 301.2 V x 1 A =
    // 0.3012.
    EXPECT_NEAR(r.strings[0][0].y(), 0.6, 1e-12);
    EXPECT_NEAR(r.strings[0][9].y(), 0.3012, 1e-12);
    ASSERT_EQ(r.strings[1].size(), 10);
    EXPECT_NEAR(r.strings[1][0].y(), 0.2456, 1e-12);
    EXPECT_TRUE(r.strings[2].isEmpty()); // U = 0
    // Smoothing by 5 applies to the total alone: ten samples leave two points, while the string
    // curves keep ten.
    EXPECT_EQ(r.total.size(), 2);
}

TEST(DayChart, YieldModeSkipsSamplesWithoutEnergy)
{
    DayChartInput in = input(DayMode::Yield);
    in.showStrings = true;
    const DayChartResult r = ComputeDayChart(threeDays(), in);
    EXPECT_EQ(r.leftAxisTitle, QStringLiteral("Ertrag [kWh]"));
    // The curve shows the energy as recorded. It ends at 4.5 kWh, not at the 4.725 kWh that the 5
    // % correction gives for the labels.
    expectPoints(r.total,
                 {{at(10, 5), 0.1},
                  {at(10, 10), 0.3},
                  {at(10, 15), 0.6},
                  {at(10, 20), 1.0},
                  {at(10, 25), 1.5},
                  {at(10, 30), 2.1},
                  {at(10, 35), 2.8},
                  {at(10, 40), 3.6},
                  {at(10, 45), 4.5}},
                 "total");
    // The 10:00 sample (E_DAY 0) does not advance the string energies:
    // 300.0 V x 2 A for 300 s is 0.05 kWh per sample.
    ASSERT_EQ(r.strings[0].size(), 9);
    EXPECT_NEAR(r.strings[0][0].x(), at(10, 5), 1e-12);
    EXPECT_NEAR(r.strings[0][0].y(), 0.05, 1e-12);
    // Index 3 is the fourth counted sample, 10:20. Three samples of 0.05 kWh come before it, and
    // its own 598 W for a twelfth of an hour is already included.
    EXPECT_NEAR(r.strings[0][3].y(), 0.15 + 0.598 / 12, 1e-12); // 299.0 V at 10:20
    // Nine samples in sum: seven of 0.05 kWh, the one at 299.0 V, and the last with 301.2 W.
    EXPECT_NEAR(r.strings[0][8].y(), 0.35 + 0.598 / 12 + 0.3012 / 12, 1e-12);
    EXPECT_EQ(r.strings[1].size(), 9);
    EXPECT_TRUE(r.strings[2].isEmpty()); // never above 0 kWh
}

TEST(DayChart, StringPercentNeedsAllThreePeakPowers)
{
    const DayChartResult r = ComputeDayChart(threeDays(), input(DayMode::StringPercent));
    EXPECT_EQ(r.leftAxisTitle, QStringLiteral("Leistung [%] per String "));
    EXPECT_TRUE(r.leftAxisForcedVisible);
    ASSERT_EQ(r.strings[0].size(), 10);
    EXPECT_NEAR(r.strings[0][0].y(), 60.0, 1e-12); // 600 W of 1000 W
    ASSERT_EQ(r.strings[1].size(), 10);
    EXPECT_NEAR(r.strings[1][0].y(), 49.12, 1e-12); // 245.6 W of 500 W
    EXPECT_TRUE(r.strings[2].isEmpty());
    EXPECT_TRUE(r.total.isEmpty());

    DayChartInput in = input(DayMode::StringPercent);
    // A peak that is no whole number blanks the percent curves of all three strings, even though
    // the other two peaks are valid and string 3 has no marker.
    in.stringPeak[2] = QStringLiteral("1000,5");
    const DayChartResult none = ComputeDayChart(threeDays(), in);
    for (const auto &s : none.strings)
        EXPECT_TRUE(s.isEmpty());
}

TEST(DayChart, VoltageAndCurrentOnlyForStringsWithMarker)
{
    DayChartInput in = input(DayMode::Voltage);
    // The markers are swapped on purpose: string 2 has readings but loses its marker, string 3
    // reads 0 V and gains one. This shows that the marker decides, not the values.
    in.stringActive = {true, false, true};
    const DayChartResult u = ComputeDayChart(threeDays(), in);
    EXPECT_EQ(u.leftAxisTitle, QStringLiteral("Spannung [V]"));
    ASSERT_EQ(u.strings[0].size(), 10);
    EXPECT_NEAR(u.strings[0][4].y(), 299.0, 1e-12);
    EXPECT_TRUE(u.strings[1].isEmpty()); // has values, but no marker
    ASSERT_EQ(u.strings[2].size(), 10);  // marker set: drawn even at 0 V
    EXPECT_EQ(u.strings[2][0].y(), 0.0);

    // The same input is used again, so the mode and the markers must both be set anew.
    in.mode = int(DayMode::Current);
    in.stringActive = {false, true, false};
    const DayChartResult i = ComputeDayChart(threeDays(), in);
    EXPECT_EQ(i.leftAxisTitle, QStringLiteral("Strom [A]"));
    EXPECT_TRUE(i.strings[0].isEmpty());
    ASSERT_EQ(i.strings[1].size(), 10);
    EXPECT_NEAR(i.strings[1][0].y(), 1.0, 1e-12);
    EXPECT_TRUE(i.strings[2].isEmpty());
}

TEST(DayChart, SweepScansWholeTenVoltStepsAboveTwoHundredVolts)
{
    const DayChartResult r = ComputeDayChart(threeDays(), input(DayMode::Sweep));
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.bottomAxisTitle, QStringLiteral("Spannung [V]"));
    EXPECT_EQ(r.leftAxisTitle, QStringLiteral("Leistung [W]"));
    // 245.6 V and 301.2 V observed: the scan runs from 240.0 V to 310.0 V.
    EXPECT_EQ(r.sweepFrom, 2400);
    // Bounds are in 0.1 V, so a 10 V step is 100. The smallest reading 2456 goes down to 2400 and
    // the largest 3012 goes up to 3100. One range serves all strings: 245.6 V comes from string 2,
    // 301.2 V from string 1.
    EXPECT_EQ(r.sweepTo, 3100);
    // Points are ordered by voltage, not by time: the 10:20 sample at 299.0 V comes first. The
    // last sample, 150 W, is still above the threshold of 100 and so is included.
    QList<QPointF> string1 = {{299.0, 598.0}};
    for (int n = 0; n < 8; ++n)
        string1.append({300.0, 600.0});
    string1.append({301.2, 301.2});
    expectPoints(r.strings[0], string1, "string 1");
    EXPECT_EQ(r.strings[1].size(), 10);
    EXPECT_NEAR(r.strings[1][0].x(), 245.6, 1e-12);
    EXPECT_TRUE(r.strings[2].isEmpty());
    EXPECT_EQ(r.errorMarks.size(), 1); // kept in the sweep too
}

TEST(DayChart, SweepBoundsAndOrder)
{
    EXPECT_EQ(SweepBounds(2456, 3012).from, 2400);
    EXPECT_EQ(SweepBounds(2456, 3012).to, 3100);
    EXPECT_EQ(SweepBounds(2001, 2001).from, 2000);
    // Nothing above 200.0 V: the smallest stays 9999 and the range is empty.
    const SweepRange none = SweepBounds(9999, 2000);
    // An empty range is expressed as from lying above to, so a scan loop over it must not run at
    // all.
    EXPECT_GT(none.from, none.to);
    const QList<SweepSample> low = {{{2000, 1500, 0}, {1000, 1000, 0}}};
    for (const auto &s : SweepPoints(low, none))
        EXPECT_TRUE(s.isEmpty());

    // Same voltage: samples in collection order, then strings in order; a
    // voltage below the range is left out.
    const QList<SweepSample> samples = {{{2600, 2500, 2390}, {1000, 2000, 3000}},
                                        {{2500, 2600, 2500}, {4000, 5000, 6000}}};
    // Samples hold voltages in 0.1 V and currents in mA. String 1 has 2500 with 4000 in the second
    // sample, which gives 250.0 V x 4 A = 1000 W and comes before the 260 W point of the first
    // sample. String 3 loses its 239.0 V reading.
    const auto pts = SweepPoints(samples, SweepBounds(2500, 2600));
    expectPoints(pts[0], {{250.0, 1000.0}, {260.0, 260.0}}, "string 1");
    expectPoints(pts[1], {{250.0, 500.0}, {260.0, 1300.0}}, "string 2");
    expectPoints(pts[2], {{250.0, 1500.0}}, "string 3");
}

TEST(DayChart, SweepOfTheLargestVoltageASampleHolds)
{
    // The step above 2147483647 (0.1 V) lies beyond the 32-bit range; both
    // samples are plotted, ordered by voltage.
    DataModel m;
    m.RawData = suite::readTextLines(test::dataPath(QStringLiteral("dayview/sweep_largest_voltage.csv")));
    m.DayIndex = {QStringLiteral("2024-06-150")};
    const DayChartResult r = ComputeDayChart(m, input(DayMode::Sweep));
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.sweepFrom, 3000);
    // 2147483647 rounded up to the next 100 is 2147483700, 53 more than a 32-bit int can hold, so
    // the bounds and the scan position need 64 bits.
    EXPECT_EQ(r.sweepTo, Q_INT64_C(2147483700));
    // Near 2e8 neighbouring doubles lie about 3e-8 apart, so the 1e-12 used in other tests would
    // demand exact equality; hence 1e-6.
    expectPoints(r.strings[0], {{300.0, 300.0}, {214748364.7, 214748364.7}}, "string 1", 1e-6);
    EXPECT_TRUE(r.strings[1].isEmpty());
    EXPECT_TRUE(r.strings[2].isEmpty());
}

TEST(DayChart, SweepWithAllVoltagesAtOrBelowTwoHundredVolts)
{
    DataModel m;
    // Exactly 200.0 V (2000) occurs in strings 1 and 2 and must not count as above the limit. Both
    // powers, 900 and 950 W, exceed the threshold, so it is the voltage that empties the sweep.
    m.RawData = {QStringLiteral("2024-06-15;12:00;900;100;20;2000;1000;1500;1000;0;0;230;5000;300;3000;0"),
                 QStringLiteral("2024-06-15;12:05;950;200;20;1999;1000;2000;1000;0;0;230;5000;300;3000;0")};
    m.DayIndex = {QStringLiteral("2024-06-150")};
    const DayChartResult r = ComputeDayChart(m, input(DayMode::Sweep));
    ASSERT_TRUE(r.complete);
    for (const auto &s : r.strings)
        EXPECT_TRUE(s.isEmpty());
    EXPECT_GT(r.sweepFrom, r.sweepTo);
}

TEST(DayChart, NoDayKeyChangesNothingAndPartKeyShowsEmptyDay)
{
    EXPECT_FALSE(ComputeDayChart(threeDays(), input(DayMode::Power, QStringLiteral("Day"))).drawn);
    EXPECT_FALSE(ComputeDayChart(threeDays(), input(DayMode::Power, QString())).drawn);
    // Before any data are read the plant settings may still be empty.
    DayChartInput unset = input(DayMode::Power, QStringLiteral("Day"));
    // The key has to be tested before the plant peak is converted, because for a real day a peak
    // that is no number throws.
    unset.plantPeak.clear();
    EXPECT_FALSE(ComputeDayChart(threeDays(), unset).drawn);

    const DayChartResult r = ComputeDayChart(threeDays(), input(DayMode::Power, QStringLiteral("2024-0")));
    ASSERT_TRUE(r.drawn);
    EXPECT_TRUE(r.complete);
    EXPECT_FALSE(r.dayFound);
    EXPECT_TRUE(r.total.isEmpty());
    // A part key yields no date, so the title falls back to day zero of the date count, 30
    // December 1899. The status text repeats the key as given.
    EXPECT_EQ(r.title, QStringLiteral("Tagesauswertung Saturday, 30. December 1899    [0kWh]"));
    EXPECT_EQ(r.statusText, QStringLiteral("Maximale Leistung am 2024-0:  0kW"));
    EXPECT_EQ(r.peakLabel, QStringLiteral("0kW"));
    EXPECT_EQ(r.specificLabel, QStringLiteral("0.000kWh/kWp"));
    EXPECT_EQ(r.moneyLabel, QStringLiteral("0.00EUR"));

    // A full key of a missing day.
    const DayChartResult gap = ComputeDayChart(threeDays(), input(DayMode::Yield, QStringLiteral("2024-06-16")));
    EXPECT_FALSE(gap.dayFound);
    EXPECT_EQ(gap.title, QStringLiteral("Tagesauswertung Sunday, 16. June 2024    [0kWh]"));
}

TEST(DayChart, ConversionErrors)
{
    DayChartInput in = input(DayMode::Power);
    in.plantPeak = QStringLiteral("5 kW");
    // A bad plant peak leaves the function as an exception, unlike a bad sample, which is reported
    // in the result.
    EXPECT_THROW(ComputeDayChart(threeDays(), in), suite::ConversionError);

    // A broken sample stops the redraw there; what was gathered stays.
    DataModel m = threeDays();
    // Row 5 is the fourth sample of the day, since the day starts at row 2. The three samples
    // before it are what remains in the total.
    m.RawData[5].replace(QStringLiteral(";4000;"), QStringLiteral(";4k;"));
    const DayChartResult r = ComputeDayChart(m, input(DayMode::Power));
    EXPECT_TRUE(r.drawn);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.error, QStringLiteral("\"4k\" is an invalid integer"));
    EXPECT_EQ(r.total.size(), 3);
    // The title is set before the samples are read and gets its yield in brackets afterwards, so
    // after a stop it carries the date alone.
    EXPECT_EQ(r.title, QStringLiteral("Tagesauswertung Saturday, 15. June 2024"));
    EXPECT_TRUE(r.statusText.isEmpty());

    // The sweep's power threshold is read with the first sample.
    in = input(DayMode::Sweep);
    in.powerThreshold = QStringLiteral("1e2");
    // Because the threshold is converted during the sample pass, its failure shows as an
    // incomplete result and does not throw.
    EXPECT_FALSE(ComputeDayChart(threeDays(), in).complete);
}

TEST(DayChart, TimeOfDayOfASample)
{
    EXPECT_NEAR(SampleTimeOfDay(u"10:45"), at(10, 45), 1e-12);
    EXPECT_NEAR(SampleTimeOfDay(u"23:59"), at(23, 59), 1e-12);
    // Text that is not a valid two-digit hour and minute gives 0.0, which is midnight, and raises
    // no error.
    for (const char16_t *bad : {u"9:5", u"", u"ab:cd", u"25:00", u"10-4"})
        EXPECT_EQ(SampleTimeOfDay(bad), 0.0) << QString::fromUtf16(bad).toStdString();

    DataModel m;
    m.RawData = {QStringLiteral("2024-06-15;9:5;900;100;20;2000;1000;1500;1000;0;0;230;5000;300;3000;115")};
    // A sample with an unreadable time is kept: its point and its error mark both stand at 0.0.
    // The model has no day index here, and the sample is still found.
    const DayChartResult r = ComputeDayChart(m, input(DayMode::Power));
    ASSERT_EQ(r.total.size(), 1);
    EXPECT_EQ(r.total[0].x(), 0.0);
    EXPECT_EQ(r.errorMarks, QList<double>{0.0});
}

// A date outside the list goes to the nearest end, and a date missing inside the list keeps the
// current day. With an empty list the current text comes back as it is, even "Day".
TEST(DayNavigation, PickedDayBeforeAfterAndInAGap)
{
    const QStringList days = {QStringLiteral("2024-06-14"), QStringLiteral("2024-06-15"), QStringLiteral("2024-06-17")};
    const QString current = QStringLiteral("2024-06-15");
    struct Case {
        int y, m, d;
        const char *expected;
    } cases[] = {
        {2024, 6, 17, "2024-06-17"}, {2024, 6, 14, "2024-06-14"},  // listed
        {2024, 6, 20, "2024-06-17"}, {2025, 1, 1, "2024-06-17"},   // after the last
        {2024, 6, 10, "2024-06-14"}, {2023, 12, 31, "2024-06-14"}, // before the first
        {2024, 6, 16, "2024-06-15"},                               // gap: unchanged
    };
    for (const Case &c : cases)
        EXPECT_EQ(PickedDay(days, encodeDate(c.y, c.m, c.d), current), QString::fromLatin1(c.expected))
            << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(PickedDay({}, encodeDate(2024, 6, 16), QStringLiteral("Day")), QStringLiteral("Day"));
}

// Back is off at index 0 and forward at count - 1, so a single day disables both. Index -1, no
// selection, matches neither end and leaves both on.
TEST(DayNavigation, ButtonStatesAndSteps)
{
    struct Case {
        int index, count;
        bool back, forward;
    } cases[] = {
        {0, 3, false, true}, {1, 3, true, true}, {2, 3, true, false}, {0, 1, false, false}, {-1, 3, true, true}};
    for (const Case &c : cases) {
        const DayNavigation n = DayNavigationState(c.index, c.count);
        EXPECT_EQ(n.back, c.back) << c.index << "/" << c.count;
        EXPECT_EQ(n.forward, c.forward) << c.index << "/" << c.count;
    }
}
