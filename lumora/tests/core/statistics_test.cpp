/*
 * Feeds hand-written archive summaries and inverter samples to ComputeStatistics and checks the
 * chart it returns: bars or lines, axis texts, constant lines, result line and error. Helpers
 * build the semicolon-separated lines and a default StatisticsInput; run() passes them on for one
 * view, and expectBars() compares the drawn bars. The tests share no state, since each builds its
 * own DataModel, but several change that model or the input between runs, so the order of steps
 * inside a test matters. The expected numbers follow by hand from the input lines, so a changed
 * helper default shifts many of them.
 */
#include "recordingsink.h"
#include "statistics.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace lumora;
using suite::encodeDate;
using suite::encodeTime;

namespace {

// A sample line: date, time, P_AC W, E_DAY Wh, T_WR °C, U_AC V, F_AC 0.01 Hz;
// the string fields do not matter to the statistics.
QString sample(const QString &date, const QString &time, int pac, int eday, int twr = 30, int uac = 230, int fac = 5000)
{
    // The two-argument arg() fills %1 and %2 in one pass, and each later arg() replaces the lowest
    // marker still left. The calls must therefore stay in the order of the marker numbers, or
    // values land in the wrong field.
    return QStringLiteral("%1;%2;%3;%4;%5;3000;2000;0;0;0;0;%6;%7;300;3000;0")
        .arg(date, time)
        .arg(pac)
        .arg(eday)
        .arg(twr)
        .arg(uac)
        .arg(fac);
}

// One sample per day from `from` for `days` days, each with the day's yield.
QStringList samplesPerDay(QDate from, int days, int eday)
{
    QStringList lines;
    for (int i = 0; i < days; ++i)
        lines << sample(from.addDays(i).toString(Qt::ISODate), QStringLiteral("12:00"), 2000, eday);
    return lines;
}

// Builds archive summaries of the form date;peak W;yield Wh;begin;end, one per day, with `to`
// included. From 1 June to 15 June gives 15 lines, which the completeness checks of the month
// comparison depend on.
QStringList summariesPerDay(QDate from, QDate to, int yield)
{
    QStringList lines;
    for (QDate d = from; d <= to; d = d.addDays(1))
        lines << d.toString(Qt::ISODate) + QStringLiteral(";3000;%1;06:00;20:00").arg(yield);
    return lines;
}

// Default settings: 5000 W plant, 100 W threshold, no correction, histograms that take every
// sample. The numeric settings are texts because ComputeStatistics converts them itself, so a test
// can replace one with text that does not convert and check the outcome.
StatisticsInput input()
{
    StatisticsInput in;
    in.peakText = QStringLiteral("5000");
    in.minPowerText = QStringLiteral("100");
    in.korrEText = QStringLiteral("0");
    in.specificYieldText = QStringLiteral("850,000");
    in.monthKey = QStringLiteral("2024-06");
    in.histogramStep = 1;
    return in;
}

// The view goes in as a plain int, which lets the driver test pass numbers outside the
// enumeration. The sink is dropped on return, so tests that check progress call ComputeStatistics
// directly.
StatisticsChart run(StatView view, const DataModel &m, const StatisticsInput &in = input())
{
    test::RecordingSink sink;
    return ComputeStatistics(m, int(view), in, sink);
}

// An expected bar. The label is UTF-8, with "" for no label, and an empty color means that the bar
// carries none of its own and leaves it to the chart's barColor.
struct Bar {
    double x, y;
    const char *label;
    std::optional<ColorRole> color;
};

// The size check must come first, because the loop indexes c.bars by the expected list. A failing
// ASSERT here leaves only this helper and the calling test goes on, so a test that indexes bars
// itself needs its own size check.
void expectBars(const StatisticsChart &c, const std::vector<Bar> &expected)
{
    ASSERT_EQ(c.bars.size(), qsizetype(expected.size()));
    qsizetype i = 0;
    for (const Bar &b : expected) {
        const StatBar &a = c.bars[i];
        EXPECT_DOUBLE_EQ(a.x, b.x) << "bar " << i;
        EXPECT_NEAR(a.y, b.y, 1e-9) << "bar " << i;
        EXPECT_EQ(a.label, QString::fromUtf8(b.label)) << "bar " << i;
        EXPECT_EQ(a.color, b.color) << "bar " << i;
        ++i;
    }
}

// Time of day as a fraction of a day, the unit of the y values in the time views: 12:00 is 0.5 and
// 06:00 is 0.25.
double at(int h, int m)
{
    return encodeTime(h, m);
}

const auto kPower = ColorRole::StatPower;
const auto kYield = ColorRole::StatYield;
const auto kIncomplete = ColorRole::StatIncomplete;

} // namespace

// ---- the per-day views ----------------------------------------------------

TEST(StatisticsPeakPower, ArchivedDaysFirstThenOneBarPerSampleDay)
{
    // Three archived lines and two sampled days give x from 1 to 5. A sampled day counts with its
    // highest power, so 2500 W and 3100 W on 14 June become one bar of 3.1.
    DataModel m;
    m.DaysHist = {QStringLiteral("2020-06-12;4100;20000;05:40;21:10"),
                  QStringLiteral("2020-06-13;5432;25000;06:00;20:00"), // best: middle of 06:00..20:00
                  QStringLiteral("2020-06-13;900;1000;7:05;12:00")};   // same date again: its own bar
    m.RawData = {sample("2020-06-14", "11:00", 2500, 100), sample("2020-06-14", "12:00", 3100, 200),
                 sample("2020-06-15", "12:00", 5432, 300), // equal to the best: not reported
                 sample("2020-06-15", "13:00", 800, 400)};
    const StatisticsChart c = run(StatView::PeakPower, m);
    ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_EQ(c.title, QStringLiteral("Maximale Leistung je Tag"));
    EXPECT_EQ(c.leftAxisTitle, QStringLiteral("Peakleistung [kWp]"));
    EXPECT_EQ(c.bottomAxisTitle, QStringLiteral("Gesamter Zeitraum in Tagen"));
    expectBars(c, {{1, 4.1, "2020-06-12", kPower},
                   {2, 5.432, "2020-06-13", kPower},
                   {3, 0.9, "2020-06-13", kPower},
                   {4, 3.1, "2020-06-14", kPower},
                   {5, 5.432, "2020-06-15", kPower}});
    // An archived day has no moment for its peak, so the middle of its production time is
    // reported: 06:00 to 20:00 gives 13:00. The 5432 W of 15 June only equals the best, and the
    // first one found stays.
    EXPECT_EQ(c.resultLine, QStringLiteral("5.432kW Peakleistung am Saturday, 13. Jun. 2020 - 13:00 Uhr"));
    ASSERT_TRUE(c.averageLine && c.targetLine);
    // The average runs over the bars, not over distinct dates: both lines of 13 June count, so
    // 18964 W is divided by 5 and gives 3.7928 kW.
    EXPECT_NEAR(*c.averageLine, (4100 + 5432 + 900 + 3100 + 5432) / 5.0 / 1000.0, 1e-12);
    EXPECT_DOUBLE_EQ(*c.targetLine, 5.0);
}

// With a best day taken from samples, the result line names the time of the peak sample itself,
// here 13:05, and not the middle of the day.
TEST(StatisticsPeakPower, SampleMomentAndNothingAboveOneKilowatt)
{
    DataModel m;
    m.RawData = {sample("2020-06-14", "13:05", 5432, 100), sample("2020-06-14", "13:10", 10, 100)};
    EXPECT_EQ(run(StatView::PeakPower, m).resultLine,
              QStringLiteral("5.432kW Peakleistung am Sunday, 14. Jun. 2020 - 13:05 Uhr"));

    // No peak above 1000 W: the maximum stays 1 kW with the date value 0.
    m.RawData = {sample("2020-06-14", "12:00", 1000, 100), sample("2020-06-14", "12:05", 700, 100)};
    // A day of exactly 1000 W still gets its bar, but it does not beat the starting maximum of 1
    // kW, because only a higher value replaces it. The result line therefore keeps the starting
    // date.
    const StatisticsChart c = run(StatView::PeakPower, m);
    expectBars(c, {{1, 1.0, "2020-06-14", kPower}});
    EXPECT_EQ(c.resultLine, QStringLiteral("1kW Peakleistung am Saturday, 30. Dec. 1899 - 00:00 Uhr"));
    EXPECT_TRUE(c.averageLine && c.targetLine);
}

TEST(StatisticsPeakPower, ErrorsLeaveWhatWasDrawn)
{
    // How much of the chart survives an error depends on when the failing text is read. The three
    // steps below fail at the last setting, in the middle of the samples, and in the archive,
    // which is read before the samples.
    DataModel m;
    m.RawData = {sample("2020-06-14", "12:00", 3000, 100), sample("2020-06-15", "12:00", 2000, 100)};
    StatisticsInput in = input();
    in.peakText = QStringLiteral("4,2 kW");
    // The plant peak power is read last: bars, result and average stand.
    StatisticsChart c = run(StatView::PeakPower, m, in);
    EXPECT_FALSE(c.error.isEmpty());
    EXPECT_EQ(c.bars.size(), 2);
    EXPECT_FALSE(c.resultLine.isEmpty());
    EXPECT_TRUE(c.averageLine.has_value());
    EXPECT_FALSE(c.targetLine.has_value());

    // A sample that does not convert ends the view at that line.
    m.RawData.insert(1, QStringLiteral("2020-06-14;12:05;x;100"));
    // The bad line carries the date of the good line before it, so 14 June is not finished when
    // reading stops. That is why not even the first day has a bar, and neither result nor average
    // is set.
    c = run(StatView::PeakPower, m);
    EXPECT_FALSE(c.error.isEmpty());
    EXPECT_TRUE(c.bars.isEmpty());
    EXPECT_TRUE(c.resultLine.isEmpty());
    EXPECT_FALSE(c.averageLine.has_value());

    // A summary line with too few fields.
    m.RawData.removeAt(1);
    m.DaysHist = {QStringLiteral("2020-06-13")};
    c = run(StatView::PeakPower, m);
    EXPECT_FALSE(c.error.isEmpty());
    EXPECT_TRUE(c.bars.isEmpty());
}

TEST(StatisticsStartEnd, StartAndEndPerDay)
{
    // Points hold the day number as x and the fraction of a day as y. A sample counts as
    // production only above the threshold of 100 W: in the first case 100 W at 05:00 is passed
    // over, and the day starts with the 150 W at 05:45. The result takes the earliest start and
    // the latest end over archived and sampled days. Days without production are drawn at 0.5 but
    // do not enter it.
    struct Case {
        const char *name;
        QStringList hist, raw;
        bool noDST;
        QList<QPointF> start, end;
        const char *result;
    } cases[] = {
        {"summaries first, then samples above the threshold",
         {"2024-06-10;3000;20000;05:30;21:40"},
         {sample("2024-06-11", "05:00", 100, 0), sample("2024-06-11", "05:45", 150, 0),
          sample("2024-06-11", "20:50", 120, 0), sample("2024-06-11", "21:00", 90, 0)},
         false,
         {{1, at(5, 30)}, {2, at(5, 45)}},
         {{1, at(21, 40)}, {2, at(20, 50)}},
         "Frühester Beginn: 05:30 Uhr / Spätestes Ende: 21:40 Uhr"},
        {"a day without production stands at noon, also the last one",
         {},
         {sample("2024-06-11", "06:00", 500, 0), sample("2024-06-11", "19:00", 500, 0),
          sample("2024-06-12", "10:00", 100, 0)},
         false,
         {{1, at(6, 0)}, {2, 0.5}},
         {{1, at(19, 0)}, {2, 0.5}},
         "Frühester Beginn: 06:00 Uhr / Spätestes Ende: 19:00 Uhr"},
        {"no production at all reports 00:00 twice",
         {},
         {sample("2024-06-11", "06:00", 50, 0), sample("2024-06-11", "07:00", 100, 0)},
         false,
         {{1, 0.5}},
         {{1, 0.5}},
         "Frühester Beginn: 00:00 Uhr / Spätestes Ende: 00:00 Uhr"},
        {"a summary time of four characters reads as 00:00",
         {"2024-06-10;3000;20000;7:05;21:00"},
         {sample("2024-06-11", "06:00", 500, 0), sample("2024-06-11", "07:00", 500, 0)},
         false,
         {{1, 0}, {2, at(6, 0)}},
         {{1, at(21, 0)}, {2, at(7, 0)}},
         "Frühester Beginn: 00:00 Uhr / Spätestes Ende: 21:00 Uhr"},
        {"without summer time: a July sample at 13:00 stands at 12:00, a January one stays",
         {},
         {sample("2024-07-10", "13:00", 500, 0), sample("2024-01-10", "13:00", 500, 0)},
         true,
         {{1, at(12, 0)}, {2, at(13, 0)}},
         {{1, at(12, 0)}, {2, at(13, 0)}},
         "Frühester Beginn: 12:00 Uhr / Spätestes Ende: 13:00 Uhr"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        DataModel m;
        m.DaysHist = k.hist;
        m.RawData = k.raw;
        StatisticsInput in = input();
        in.noDST = k.noDST;
        const StatisticsChart c = run(StatView::StartEnd, m, in);
        ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
        // Both sizes are asserted before the loop, which uses one index for the start and end
        // lines and for their expected lists.
        ASSERT_EQ(c.startLine.size(), k.start.size());
        ASSERT_EQ(c.endLine.size(), k.end.size());
        for (qsizetype i = 0; i < k.start.size(); ++i) {
            EXPECT_EQ(c.startLine[i].x(), k.start[i].x());
            EXPECT_NEAR(c.startLine[i].y(), k.start[i].y(), 1e-9) << "start " << i;
            EXPECT_NEAR(c.endLine[i].y(), k.end[i].y(), 1e-9) << "end " << i;
        }
        EXPECT_EQ(c.resultLine, QString::fromUtf8(k.result));
    }
}

TEST(StatisticsStartEnd, AxesColoursAndNoConstantLines)
{
    DataModel m;
    m.RawData = {sample("2024-06-11", "06:00", 500, 0), sample("2024-06-11", "07:00", 500, 0)};
    const StatisticsChart c = run(StatView::StartEnd, m);
    EXPECT_EQ(c.title, QStringLiteral("Tagesbeginn/-ende"));
    EXPECT_EQ(c.leftAxisTitle, QStringLiteral("Tageszeit"));
    // The time axis runs downwards, so an early start stands above a late end.
    EXPECT_TRUE(c.leftInverted);
    EXPECT_EQ(c.leftMarks, StatAxisMarks::TimeOfDay);
    EXPECT_EQ(c.startColor, ColorRole::StatStart);
    EXPECT_EQ(c.endColor, ColorRole::StatEnd);
    EXPECT_FALSE(c.averageLine || c.targetLine);

    // The threshold is read before the first point.
    StatisticsInput in = input();
    // Unlike the plant peak power in the peak view, this setting is needed to judge the first
    // sample. A text that does not convert therefore leaves no points at all.
    in.minPowerText = QStringLiteral("abc");
    const StatisticsChart bad = run(StatView::StartEnd, m, in);
    EXPECT_FALSE(bad.error.isEmpty());
    EXPECT_TRUE(bad.startLine.isEmpty());
}

TEST(StatisticsYieldDuration, DurationsAndLongestDay)
{
    // The duration is last minus first sample above the threshold. On 10 June the 50 W at 05:00 do
    // not count, so the day runs from 06:00 to 21:00, 15 hours, and beats the archived 14:30.
    DataModel m;
    m.DaysHist = {QStringLiteral("2024-06-09;3000;20000;06:00;20:30")};
    m.RawData = {sample("2024-06-10", "05:00", 50, 0), sample("2024-06-10", "06:00", 500, 0),
                 sample("2024-06-10", "21:00", 500, 0),  // 15:00 long: the longest
                 sample("2024-06-11", "12:00", 500, 0)}; // one sample: a duration of 0
    const StatisticsChart c = run(StatView::YieldDuration, m);
    ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_EQ(c.title, QStringLiteral("Ertragsdauer je Tag"));
    EXPECT_EQ(c.leftAxisTitle, QStringLiteral("Tägliche Produktionsdauer"));
    EXPECT_EQ(c.barColor, kYield);
    expectBars(c, {{1, at(14, 30), "", {}}, {2, at(15, 0), "", {}}, {3, 0, "", {}}});
    EXPECT_EQ(c.resultLine, QStringLiteral("Längste Ertragsdauer: 15:00h am Monday, 10. Jun. 2024"));
}

// ---- daily and specific yields --------------------------------------------

TEST(StatisticsDailyYields, ArchivedAndSampledDaysWithCorrection)
{
    DataModel m;
    m.DaysHist = {QStringLiteral("2024-06-09;3000;12000;06:00;20:30")};
    // The yield of a sampled day is its highest E_DAY, not its last: after 3000 and 8000 the
    // counter reads 0 at 19:00, and the day still counts 8 kWh. The average is (12 + 8) / 2 = 10.
    m.RawData = {sample("2024-06-10", "10:00", 500, 3000), sample("2024-06-10", "18:00", 500, 8000),
                 sample("2024-06-10", "19:00", 0, 0)};
    StatisticsChart c = run(StatView::DailyYields, m);
    ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_EQ(c.title, QStringLiteral("Ertrag je Tag"));
    EXPECT_EQ(c.leftAxisTitle, QStringLiteral("Tagesertrag [kWh]"));
    expectBars(c, {{1, 12, "2024-06-09", kYield}, {2, 8, "2024-06-10", kYield}});
    ASSERT_TRUE(c.averageLine);
    EXPECT_DOUBLE_EQ(*c.averageLine, 10);
    EXPECT_FALSE(c.targetLine);
    EXPECT_EQ(c.resultLine, QStringLiteral("Höchster Tagesertrag: 12kWh am Sunday, 09. Jun. 2024"));

    StatisticsInput in = input();
    // The correction is a percentage added to the yield: 10000 Wh with 5 gives 10.5 kWh. The day
    // with yield 0 stays at 0 but still counts in the average, (10.5 + 0) / 2 = 5.25.
    in.korrEText = QStringLiteral("5");
    m.DaysHist = {QStringLiteral("2024-06-09;3000;10000;06:00;20:30")};
    m.RawData = {sample("2024-06-10", "10:00", 500, 0), sample("2024-06-10", "18:00", 500, 0)};
    c = run(StatView::DailyYields, m, in);
    expectBars(c, {{1, 10.5, "2024-06-09", kYield}, {2, 0, "2024-06-10", kYield}});
    EXPECT_DOUBLE_EQ(*c.averageLine, 5.25);

    // All yields 0: the best day stays the date value 0.
    m.DaysHist.clear();
    c = run(StatView::DailyYields, m);
    EXPECT_EQ(c.resultLine, QStringLiteral("Höchster Tagesertrag: 0kWh am Saturday, 30. Dec. 1899"));
}

TEST(StatisticsSpecificYield, YearsCompleteAndIncomplete)
{
    // 15 January to 31 December archived, then samples of the next year.
    DataModel m;
    // A year is complete once each of its twelve months occurs, even if days are missing: 2021
    // starts on 15 January and still gets the normal colour. 2022 has 40 days, up to 9 February,
    // and is marked incomplete.
    m.DaysHist = summariesPerDay(QDate(2021, 1, 15), QDate(2021, 12, 31), 10000);
    m.RawData = samplesPerDay(QDate(2022, 1, 1), 40, 20000);
    StatisticsChart c = run(StatView::SpecificYield, m);
    ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_EQ(c.title, QStringLiteral("Spezifischer Jahresertrag"));
    EXPECT_EQ(c.leftAxisTitle, QStringLiteral("Spezifischer Jahresertrag [kWh/kWp]"));
    EXPECT_EQ(c.bottomAxisTitle, QStringLiteral("Jahresübersicht"));
    EXPECT_EQ(c.bottomMarks, StatAxisMarks::None);
    EXPECT_TRUE(c.barMarks);
    EXPECT_EQ(c.barWidthPercent, 80);
    // 351 days of 10 kWh on 5 kWp; 40 days of 20 kWh.
    expectBars(c, {{1, 351 * 10000 / 5000.0, "2021", kYield}, {2, 40 * 20000 / 5000.0, "2022", kIncomplete}});
    // 351 days of 10 kWh are 3510 kWh, and divided by 5 kWp that makes 702. The line names the
    // year with the highest bar, whether complete or not.
    EXPECT_EQ(c.resultLine, QStringLiteral("Höchster Spezifischer Jahresertrag: 702.000kWh/kWp in 2021"));
    ASSERT_TRUE(c.targetLine);
    EXPECT_DOUBLE_EQ(*c.targetLine, 850);
    EXPECT_FALSE(c.averageLine);

    // A year with one month missing is not complete; "850.000" is 850 too.
    m.DaysHist = summariesPerDay(QDate(2021, 1, 1), QDate(2021, 4, 30), 10000)
                 + summariesPerDay(QDate(2021, 6, 1), QDate(2021, 12, 31), 10000);
    StatisticsInput in = input();
    // The default input writes this value with a comma. Both forms must give 850, so neither sign
    // may be read as a thousands separator.
    in.specificYieldText = QStringLiteral("850.000");
    c = run(StatView::SpecificYield, m, in);
    ASSERT_EQ(c.bars.size(), 2);
    EXPECT_EQ(c.bars[0].color, kIncomplete);
    EXPECT_DOUBLE_EQ(*c.targetLine, 850);
}

TEST(StatisticsSpecificYield, OneYearOfSamplesAndEdgeSettings)
{
    DataModel m;
    // 5,000,000 Wh in a year on 5000 W: 1000 kWh/kWp.
    m.RawData = samplesPerDay(QDate(2023, 3, 1), 100, 50000);
    // The 100 days from 1 March reach only into June, so the single year is incomplete although
    // its bar passes the target.
    StatisticsChart c = run(StatView::SpecificYield, m);
    expectBars(c, {{1, 1000, "2023", kIncomplete}});

    StatisticsInput in = input();
    // A target text that does not convert counts as 0 and is no error, unlike the plant peak power
    // below. A peak power of 0 must give a bar of height 0 instead of a division by zero, and
    // since no year then beats 0, the result line ends without a year.
    in.specificYieldText = QStringLiteral("viel");
    in.peakText = QStringLiteral("0");
    c = run(StatView::SpecificYield, m, in);
    ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    expectBars(c, {{1, 0, "2023", kIncomplete}});
    EXPECT_DOUBLE_EQ(*c.targetLine, 0);
    EXPECT_EQ(c.resultLine, QStringLiteral("Höchster Spezifischer Jahresertrag: 0.000kWh/kWp in "));

    // The plant peak power is read before anything is drawn.
    in.peakText = QStringLiteral("5 kWp");
    // Not even the title is set, which shows that the conversion fails before the chart is begun.
    // The peak view reads the same text last and keeps its bars.
    c = run(StatView::SpecificYield, m, in);
    EXPECT_FALSE(c.error.isEmpty());
    EXPECT_FALSE(c.title.has_value());
    EXPECT_TRUE(c.bars.isEmpty());
}

// ---- month comparison -----------------------------------------------------

TEST(StatisticsMonthComparison, OneBarPerYearOfTheChosenMonth)
{
    // Each bar sums the chosen month, here June from the default key, for one year. A month is
    // complete when 30 different dates occur, archived or sampled. In the second case 15 + 15 days
    // of 10 kWh make 300, and the correction of 10 percent raises that to 330. In the third, 30
    // June occurs in both sources: its yields add up, 300 + 5, while the date counts once. Bars
    // are numbered as they are drawn, so a year without yield leaves no gap in x.
    struct Case {
        const char *name;
        QStringList hist, raw;
        const char *korrE;
        std::vector<Bar> bars;
        const char *result;
    } cases[] = {
        {"June in two years, other months passed over",
         {},
         samplesPerDay(QDate(2021, 6, 1), 20, 20000) + samplesPerDay(QDate(2021, 7, 1), 3, 5000)
             + samplesPerDay(QDate(2022, 6, 1), 30, 15000),
         "0",
         {{1, 400, "2021", kIncomplete}, {2, 450, "2022", kYield}},
         "Höchster Monatesertrag: 450.000kWh in 2022-06"},
        {"archived to the 15th, sampled from the 16th: one complete month",
         summariesPerDay(QDate(2020, 6, 1), QDate(2020, 6, 15), 10000),
         samplesPerDay(QDate(2020, 6, 16), 15, 10000),
         "10",
         {{1, 330, "2020", kYield}},
         "Höchster Monatesertrag: 330.000kWh in 2020-06"},
        {"a date archived and sampled counts once with both yields",
         summariesPerDay(QDate(2020, 6, 1), QDate(2020, 6, 30), 10000),
         samplesPerDay(QDate(2020, 6, 30), 1, 5000) + samplesPerDay(QDate(2020, 7, 1), 1, 5000),
         "0",
         {{1, 305, "2020", kYield}},
         "Höchster Monatesertrag: 305.000kWh in 2020-06"},
        {"equal sums: the earlier year is reported",
         summariesPerDay(QDate(2020, 6, 1), QDate(2020, 6, 2), 10000),
         samplesPerDay(QDate(2021, 6, 1), 2, 10000),
         "0",
         {{1, 20, "2020", kIncomplete}, {2, 20, "2021", kIncomplete}},
         "Höchster Monatesertrag: 20.000kWh in 2020-06"},
        {"a year whose month yields nothing gets no bar",
         {},
         samplesPerDay(QDate(2020, 6, 1), 2, 0) + samplesPerDay(QDate(2021, 6, 1), 2, 1000),
         "0",
         {{1, 2, "2021", kIncomplete}},
         "Höchster Monatesertrag: 2.000kWh in 2021-06"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        DataModel m;
        m.DaysHist = k.hist;
        m.RawData = k.raw;
        StatisticsInput in = input();
        in.korrEText = QString::fromUtf8(k.korrE);
        const StatisticsChart c = run(StatView::MonthComparison, m, in);
        ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
        expectBars(c, k.bars);
        EXPECT_EQ(c.resultLine, QString::fromUtf8(k.result));
        EXPECT_TRUE(c.monthComparisonDrawn);
    }
}

TEST(StatisticsMonthComparison, TitlesAndMonthKeys)
{
    DataModel m;
    m.RawData = samplesPerDay(QDate(2021, 7, 1), 31, 20000);
    StatisticsInput in = input();
    // Only the month of the key selects the data: its year 2022 has no samples, and the bar is
    // that of July 2021, 31 times 20 kWh.
    in.monthKey = QStringLiteral("2022-07");
    StatisticsChart c = run(StatView::MonthComparison, m, in);
    EXPECT_EQ(c.title, QStringLiteral("Monatesertrag"));
    EXPECT_EQ(c.leftAxisTitle, QStringLiteral("Monatesertrag [kWh]"));
    EXPECT_EQ(c.bottomAxisTitle, QStringLiteral("Monatserträge für Jul"));
    expectBars(c, {{1, 620, "2021", kIncomplete}}); // 31 days are not 30

    // Without a usable month nothing matches, yet the view still sets its titles and result line
    // and reports itself as drawn, with no month name at the end of the axis title.
    in.monthKey.clear();
    c = run(StatView::MonthComparison, m, in);
    EXPECT_TRUE(c.bars.isEmpty());
    EXPECT_EQ(c.bottomAxisTitle, QStringLiteral("Monatserträge für "));
    EXPECT_EQ(c.resultLine, QStringLiteral("Höchster Monatesertrag: 0.000kWh in "));
    EXPECT_TRUE(c.monthComparisonDrawn);

    in.monthKey = QStringLiteral("Month");
    EXPECT_EQ(run(StatView::MonthComparison, m, in).bottomAxisTitle, QStringLiteral("Monatserträge für "));
}

// ---- histograms -----------------------------------------------------------

TEST(StatisticsHistograms, BarsCountEqualValuesAndSkipZero)
{
    // The values are in ascending order, so equal ones are neighbours and form one run each: the
    // two 230 give one bar of height 2. Both zeros are passed over, while the negative value keeps
    // its bar.
    const int32_t sorted[] = {-2, 0, 0, 3, 230, 230, 231};
    const QList<StatBar> bars = HistogramBars(sorted, 7);
    ASSERT_EQ(bars.size(), 4);
    const double expected[][2] = {{-2, 1}, {3, 1}, {230, 2}, {231, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bars[i].x, expected[i][0]);
        EXPECT_EQ(bars[i].y, expected[i][1]);
        EXPECT_TRUE(bars[i].label.isEmpty());
        EXPECT_FALSE(bars[i].color);
    }
    EXPECT_TRUE(HistogramBars(nullptr, 0).isEmpty());
}

TEST(StatisticsHistograms, SampleViews)
{
    DataModel m;
    // Unsorted on purpose; every view picks its own field.
    m.RawData = {sample("2024-06-10", "10:00", 0, 0, 3, 231, 4961), sample("2024-06-10", "10:05", 0, 0, 0, 214, 4960),
                 sample("2024-06-10", "10:10", 0, 0, -2, 230, 5002), sample("2024-06-10", "10:15", 0, 0, 3, 230, 5002),
                 sample("2024-06-10", "10:20", 0, 0, 0, 215, 4999)};
    // The expected bars also fix the lower limits. 214 V and 4960 leave no bar, whereas 215 V and
    // 4961 do. Frequencies are stored in hundredths, so 4961 is drawn at 49.61. In the temperature
    // view the two samples of 0 are dropped and -2 stays.
    struct Case {
        StatView view;
        std::vector<std::pair<double, double>> bars;
        const char *title, *axis;
        int interval;
    } cases[] = {
        {StatView::VoltageHistogram,
         {{215, 1}, {230, 2}, {231, 1}},
         "Histogramm Netzspannung",
         "Netzspannung [V]",
         100},
        {StatView::FrequencyHistogram,
         {{49.61, 1}, {49.99, 1}, {50.02, 2}},
         "Histogramm Netzfrequenz",
         "Netzfrequenz [Hz]",
         80},
        {StatView::TemperatureHistogram,
         {{-2, 1}, {3, 2}},
         "Histogramm Wechselrichtertemperatur",
         "Wechselrichtertemperatur [°C]",
         50},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.title);
        // Uses its own sink instead of run(), because the progress steps and the number of
        // processEvents calls are checked below.
        test::RecordingSink sink;
        const StatisticsChart c = ComputeStatistics(m, int(k.view), input(), sink);
        ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
        ASSERT_EQ(c.bars.size(), qsizetype(k.bars.size()));
        for (size_t i = 0; i < k.bars.size(); ++i) {
            EXPECT_DOUBLE_EQ(c.bars[qsizetype(i)].x, k.bars[i].first);
            EXPECT_EQ(c.bars[qsizetype(i)].y, k.bars[i].second);
        }
        EXPECT_EQ(c.title, QString::fromUtf8(k.title));
        // The sample histograms have no best value to report, so the result line repeats the title
        // and is marked as not to be logged.
        EXPECT_EQ(c.resultLine, QString::fromUtf8(k.title));
        EXPECT_FALSE(c.logResult);
        EXPECT_EQ(c.bottomAxisTitle, QString::fromUtf8(k.axis));
        EXPECT_EQ(c.leftAxisTitle, QStringLiteral("Häufigkeit"));
        EXPECT_EQ(c.bottomIntervalPixels, k.interval);
        EXPECT_FALSE(c.bottomGrid);
        EXPECT_EQ(c.barDepth, 5);
        EXPECT_FALSE(c.averageLine || c.targetLine);
        EXPECT_EQ(sink.progressPositions, (QList<int>{1, 3, 8, 10}));
        EXPECT_EQ(sink.processEventsCalls, 3);
    }
}

TEST(StatisticsHistograms, EveryNthSampleFromTheFirst)
{
    DataModel m;
    for (int i = 0; i < 7; ++i)
        m.RawData << sample("2024-06-10", "10:00", 0, 0, 20 + i);
    // Lines that are not taken are not read.
    m.RawData[1] = QStringLiteral("2024-06-10;broken");
    StatisticsInput in = input();
    in.histogramStep = 3;
    const StatisticsChart c = run(StatView::TemperatureHistogram, m, in);
    ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    ASSERT_EQ(c.bars.size(), 3);
    EXPECT_EQ(c.bars[0].x, 20);
    EXPECT_EQ(c.bars[1].x, 23);
    EXPECT_EQ(c.bars[2].x, 26);

    // With a step of 1 the broken line is reached, so the same data now ends in an error.
    in.histogramStep = 1;
    EXPECT_FALSE(run(StatView::TemperatureHistogram, m, in).error.isEmpty());
}

TEST(StatisticsHistograms, RelativeYieldAgainstTheDailyTarget)
{
    // 850 kWh/kWp on 4380 W: 10200 Wh a day.
    DataModel m;
    m.DaysHist = {
        QStringLiteral("2024-06-01;3000;10200;06:00;20:00"), QStringLiteral("2024-06-02;3000;1020;06:00;20:00"),
        QStringLiteral("2024-06-03;3000;26280;06:00;20:00"), QStringLiteral("2024-06-04;3000;2550;06:00;20:00"),
        QStringLiteral("2024-06-05;3000;400;06:00;20:00")};
    // The day counts with its higher reading, 7650 Wh of 10200, which is 75 percent.
    m.RawData = {sample("2024-06-06", "10:00", 0, 7000), sample("2024-06-06", "11:00", 0, 7650)};
    StatisticsInput in = input();
    in.peakText = QStringLiteral("4380");
    test::RecordingSink sink;
    StatisticsChart c = ComputeStatistics(m, int(StatView::RelativeYieldHistogram), in, sink);
    ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_EQ(c.title, QStringLiteral("Histogramm Tagesertrag in % zum Soll"));
    EXPECT_EQ(c.bottomAxisTitle, QStringLiteral("Tagesertrag [%]"));
    // 100 %, 10 %, 260 %, 25 % -> 20, 3.9 % -> 0 (no bar), 75 % -> 80.
    expectBars(c, {{10, 1, "", {}}, {20, 1, "", {}}, {80, 1, "", {}}, {100, 1, "", {}}, {260, 1, "", {}}});
    // 6 kWh/kWp on 4.38 kWp are 26280 Wh, exactly the yield of 3 June, so the limit itself counts
    // as reached.
    EXPECT_EQ(c.resultLine, QStringLiteral("1 Tage mit >= 6kWh/kWp."));
    EXPECT_TRUE(c.logResult);
    EXPECT_EQ(sink.progressPositions, (QList<int>{1, 4, 8, 10}));

    // Without a daily target there is no percentage: no bars, the good days
    // are still counted.
    in.specificYieldText = QStringLiteral("none");
    c = run(StatView::RelativeYieldHistogram, m, in);
    ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_TRUE(c.bars.isEmpty());
    EXPECT_EQ(c.resultLine, QStringLiteral("1 Tage mit >= 6kWh/kWp."));
}

// ---- the driver -----------------------------------------------------------

TEST(Statistics, NoViewChosenDrawsNothing)
{
    DataModel m;
    m.RawData = {sample("2024-06-10", "10:00", 500, 100), sample("2024-06-10", "11:00", 500, 100)};
    // The two numbers lie just outside the valid range, one below the first view and one after the
    // last. Both must give an untouched chart, and not an error, even though samples are present.
    for (int view : {-1, kStatViewCount}) {
        const StatisticsChart c = run(StatView(view), m);
        EXPECT_FALSE(c.title.has_value());
        EXPECT_TRUE(c.bars.isEmpty());
        EXPECT_TRUE(c.resultLine.isEmpty());
        EXPECT_TRUE(c.error.isEmpty());
        EXPECT_FALSE(c.monthComparisonDrawn);
    }
}
