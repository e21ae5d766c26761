/*
 * Checks the figures, bars and labels that ComputeYearView derives for one year from archived day
 * summaries and raw samples. Small builders turn dates and numbers into the semicolon-separated
 * lines the model holds, and one default input is varied by each test that needs other settings.
 * Energies go in as Wh and come out as kWh, or as kWh per kWp when normalised. The cases cover the
 * layout that begins with October of the previous year, the ordinary calendar year, incomplete and
 * empty months, the projection, input that cannot be evaluated and sums too large to hold.
 */
#include "datetime.h"
#include "errors.h"
#include "testdata.h"
#include "textfile.h"
#include "yearview.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lumora;

namespace {

// January to December. The weights add up to 100, so each one reads as a percentage of the yearly
// target.
const QStringList kWeights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');

// Only date, power in W and energy in Wh vary; the remaining fields are fixed filler. Each call
// stands for a whole day, as the tests give a day one sample.
QString sample(const QString &date, int power, int energy)
{
    return QStringLiteral("%1;12:00;%2;%3;35;3000;1000;0;0;0;0;230;5000;300;6000;0").arg(date).arg(power).arg(energy);
}

// One archived day: peak power in W, yield in Wh, and fixed start and end times.
QString summary(const QString &date, int peak, int yield)
{
    return QStringLiteral("%1;%2;%3;07:00;19:00").arg(date).arg(peak).arg(yield);
}

DataModel model(const QStringList &daysHist, const QStringList &raw)
{
    DataModel m;
    m.DaysHist = daysHist;
    m.RawData = raw;
    QString last;
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (raw[i].left(10) != last) {
            last = raw[i].left(10);
            m.DayIndex.append(last + QString::number(i));
        }
    return m;
}

// Defaults for a 5 kW plant with a target of 850 kWh/kWp, no correction and a tariff written with
// a decimal comma. Numbers are passed as text, so tests can also supply text that is no number.
YearViewInput input(const QString &year, const QStringList &monthItems)
{
    YearViewInput in;
    in.year = year;
    in.monthItems = monthItems;
    in.plantPeak = QStringLiteral("5000");
    in.specificYield = QStringLiteral("850");
    in.monthWeights = kWeights;
    in.correction = QStringLiteral("0");
    in.tariff = QStringLiteral("0,2");
    in.currency = QStringLiteral("EUR");
    return in;
}

// Autumn 2023 archived, the winter sampled up to 2024-02-10.
DataModel winter()
{
    return model({summary("2023-09-30", 5000, 5000), summary("2023-10-01", 3000, 8000),
                  summary("2023-10-02", 3100, 9000), summary("2023-11-15", 2000, 4000)},
                 {sample("2023-12-31", 4500, 2000), sample("2024-01-01", 2500, 1500), sample("2024-01-02", 1000, 1000),
                  sample("2024-02-10", 4000, 3000)});
}

// Both years are listed together, so the view has to pick out the months it shows by itself.
const QStringList kWinterMonths{"2023-09", "2023-10", "2023-11", "2023-12", "2024-01", "2024-02"};

QList<double> values(const QList<ViewBar> &bars)
{
    QList<double> v;
    for (const ViewBar &b : bars)
        v.append(b.value);
    return v;
}

// The member pointer lets one helper collect either the labels or the months the bars open.
QStringList texts(const QList<ViewBar> &bars, QString ViewBar::*member)
{
    QStringList l;
    for (const ViewBar &b : bars)
        l.append(b.*member);
    return l;
}

} // namespace

TEST(YearView, FirstQuarterStartsWithOctoberOfTheYearBefore)
{
    const YearViewResult r = ComputeYearView(winter(), input(QStringLiteral("2024"), kWinterMonths));
    ASSERT_TRUE(r.drawn);
    EXPECT_TRUE(r.firstQuarter);
    EXPECT_TRUE(r.warnings.isEmpty());
    // October is 8000 + 9000 Wh = 17 kWh and January 1500 + 1000 Wh = 2.5 kWh. September is listed
    // and has data, but lies before the first bar.
    EXPECT_EQ(values(r.monthBars), (QList<double>{17, 4, 2, 2.5, 3}));
    EXPECT_EQ(texts(r.monthBars, &ViewBar::label), (QStringList{"Oct", "Nov", "Dec", "Jan", "Feb"}));
    EXPECT_EQ(texts(r.monthBars, &ViewBar::opens),
              (QStringList{"2023-10", "2023-11", "2023-12", "2024-01", "2024-02"}));
    // October has two days of data out of 31, so its bar is marked incomplete.
    EXPECT_EQ(r.monthBars[0].role, ColorRole::YearIncompleteMonth);
    // 850 kWh/kWp x 5 kW shared out by the weights 6, 4, 3, 2, 6 of 100.
    EXPECT_EQ(values(r.targetBars), (QList<double>{255, 170, 127.5, 85, 255}));
    EXPECT_EQ(r.targetBars[3].opens, QStringLiteral("2024-01"));
    EXPECT_EQ(r.targetBars[3].role, ColorRole::YearTargetBars);
    // Target bars open the same month as the bar they belong to but carry no label, so a month is
    // not named twice.
    EXPECT_TRUE(r.targetBars[3].label.isEmpty());

    // The months of 2023 add nothing to the year's figures.
    EXPECT_EQ(r.energy, 5500);
    EXPECT_EQ(r.dayCount, 3);
    EXPECT_EQ(r.monthCount, 2);
    EXPECT_EQ(r.title, QStringLiteral("Jahresertrag 2024:  5.5kWh"));
    EXPECT_EQ(r.statusText, QStringLiteral("Durchschnittlicher Ertrag pro Monat:  2.750kWh"));
    // The highest power within 2024. The 4500 W of 2023-12-31 must not count, although December
    // has a bar.
    EXPECT_EQ(r.peakLabel, QStringLiteral("4kW"));
    EXPECT_EQ(r.energyLabel, QStringLiteral("5.5kWh"));
    EXPECT_EQ(r.specificLabel, QStringLiteral("1.100kWh/kWp"));
    // 5.5 kWh at 0.2 EUR each.
    EXPECT_EQ(r.moneyLabel, QStringLiteral("1.10EUR"));
    EXPECT_EQ(r.projectedLabel, QStringLiteral("134.200kWh/kWp")); // 1.1 / 3 days x 366
    EXPECT_TRUE(r.average.active);
    EXPECT_TRUE(r.target.active);
    EXPECT_EQ(r.average.role, ColorRole::TargetMissed);
    // 5.5 kWh over two months, against a monthly target of about 354 kWh, which is why the line is
    // marked as missed.
    EXPECT_DOUBLE_EQ(r.average.position, 2.75);
    EXPECT_DOUBLE_EQ(r.target.position, 850.0 * 5000 / 12000);
}

TEST(YearView, TheYearBeforeInItsNormalLayout)
{
    YearViewInput in = input(QStringLiteral("2023"), kWinterMonths);
    in.normalised = true;
    const YearViewResult r = ComputeYearView(winter(), in);
    EXPECT_FALSE(r.firstQuarter);
    EXPECT_EQ(r.axisTitle, QStringLiteral("Ertrag normiert [kWh/kWp]"));
    // Each month's energy divided by the peak power: October is 17000 Wh / 5000 W = 3.4. The
    // targets below are normalised too, so September's is 850 x 10 / 100 = 85.
    EXPECT_EQ(values(r.monthBars), (QList<double>{1, 3.4, 0.8, 0.4}));
    EXPECT_EQ(texts(r.monthBars, &ViewBar::opens), (QStringList{"2023-09", "2023-10", "2023-11", "2023-12"}));
    EXPECT_EQ(values(r.targetBars), (QList<double>{85, 51, 34, 25.5}));
    EXPECT_EQ(r.energy, 28000);
    // Four summaries and the one sampled day, 2023-12-31: days from both sources count together.
    EXPECT_EQ(r.dayCount, 5);
    EXPECT_EQ(r.monthCount, 4);
    EXPECT_EQ(r.peakLabel, QStringLiteral("5kW"));
    EXPECT_DOUBLE_EQ(r.average.position, 28000.0 / 5000 / 4);
    EXPECT_DOUBLE_EQ(r.target.position, 850.0 / 12);
}

// The last day of March still counts and the first of April no longer does. The newest sample must
// also lie in the year shown, and without samples the year has its normal layout.
TEST(YearView, FirstQuarterOnlyWhileTheNewestSampleIsInIt)
{
    struct Case {
        QString newest, year;
        bool expected;
    } cases[] = {{"2024-02-10", "2024", true},
                 {"2024-03-31", "2024", true},
                 {"2024-04-01", "2024", false},
                 {"2024-01-05", "2023", false},
                 {"", "2024", false}};
    for (const Case &c : cases) {
        const QStringList raw = c.newest.isEmpty() ? QStringList() : QStringList{sample(c.newest, 1, 1)};
        EXPECT_EQ(YearStartsInOctober(raw, c.year), c.expected) << c.newest.toStdString();
    }
}

TEST(YearView, FullMonthsCountEveryDayOfTheirMonth)
{
    struct Case {
        int year, month, days;
        ColorRole role;
    } cases[] = {{2023, 1, 31, ColorRole::YearFullMonth},
                 {2023, 1, 30, ColorRole::YearIncompleteMonth},
                 {2024, 2, 29, ColorRole::YearFullMonth},
                 {2024, 2, 28, ColorRole::YearIncompleteMonth},
                 {2023, 2, 28, ColorRole::YearFullMonth}};
    // Builds the month from its first day without gaps. February needs 29 days in 2024 but only 28
    // in 2023, so a fixed length for each month would fail.
    for (const Case &c : cases) {
        QStringList hist;
        for (int d = 1; d <= c.days; ++d)
            hist.append(summary(QStringLiteral("%1-%2-%3")
                                    .arg(c.year)
                                    .arg(c.month, 2, 10, QLatin1Char('0'))
                                    .arg(d, 2, 10, QLatin1Char('0')),
                                1000, 1000));
        const YearViewResult r = ComputeYearView(model(hist, {}), input(QString::number(c.year), {}));
        ASSERT_EQ(r.monthBars.size(), 1);
        EXPECT_EQ(r.monthBars[0].role, c.role) << c.year << "-" << c.month << " with " << c.days;
    }
}

TEST(YearView, MonthsAcrossSummariesAndSamplesAndEmptyMonths)
{
    // March produced nothing but lies between months that did; June has only
    // a night sample so far.
    const DataModel m = model({summary("2024-03-01", 0, 0), summary("2024-05-01", 4000, 10000)},
                              {sample("2024-05-02", 3000, 5000), sample("2024-06-01", 0, 0)});
    const YearViewResult r = ComputeYearView(m, input(QStringLiteral("2024"), {"2024-03", "2024-05", "2024-06"}));
    // May joins its archived day and its sampled day, 10000 + 5000 Wh = 15 kWh. March keeps a bar
    // of height zero, while June, with no energy and nothing after it, gets none.
    EXPECT_EQ(values(r.monthBars), (QList<double>{0, 15}));
    EXPECT_EQ(texts(r.monthBars, &ViewBar::label), (QStringList{"Mar", "May"}));
    EXPECT_EQ(r.targetBars.size(), 2);
    // Days and months without energy still count here, so they lower the averages: four days in
    // three months.
    EXPECT_EQ(r.dayCount, 4);
    EXPECT_EQ(r.monthCount, 3);
}

TEST(YearView, ProjectionAndAverageLineAtTheTarget)
{
    // 100 days of 10 kWh in 2023 on 5 kW: 1000 / 5 / 100 x 365.
    QStringList hist;
    suite::DateTime day = suite::encodeDate(2023, 1, 1);
    // Adding 1 moves on by one day, so the hundred summaries run from January 1 to April 10.
    for (int i = 0; i < 100; ++i, day += 1)
        hist.append(summary(suite::formatDateTime(u"yyyy-mm-dd", day), 4000, 10000));
    YearViewResult r =
        ComputeYearView(model(hist, {}), input(QStringLiteral("2023"), {"2023-01", "2023-02", "2023-03", "2023-04"}));
    EXPECT_EQ(r.projectedLabel, QStringLiteral("730.000kWh/kWp"));
    EXPECT_EQ(r.specificLabel, QStringLiteral("200.000kWh/kWp"));

    // 100 kWh/kWp on 1.2 kW: 10 kWh a month. Only above it counts as reached.
    struct Case {
        int yield;
        ColorRole role;
    } cases[] = {{10000, ColorRole::TargetMissed}, {10001, ColorRole::TargetReached}};
    for (const Case &c : cases) {
        YearViewInput in = input(QStringLiteral("2023"), {"2023-01"});
        in.plantPeak = QStringLiteral("1200");
        in.specificYield = QStringLiteral("100");
        // 100 x 1200 / 12000 gives the target of 10 kWh a month. With a single month the average
        // equals the yield: 10000 Wh meets the target exactly and is still missed, one Wh more
        // reaches it.
        r = ComputeYearView(model({summary("2023-01-05", 900, c.yield)}, {}), in);
        EXPECT_EQ(r.average.role, c.role) << c.yield;
    }
}

TEST(YearView, NoYearKeyBadPeakAndNoMonths)
{
    const YearViewResult none = ComputeYearView(winter(), input(QString(), kWinterMonths));
    EXPECT_FALSE(none.drawn);
    // The axis title is set even when nothing is drawn.
    EXPECT_EQ(none.axisTitle, QStringLiteral("Ertrag [kWh]"));

    YearViewInput in = input(QStringLiteral("2024"), kWinterMonths);
    in.plantPeak = QStringLiteral("viel");
    // Peak power that is no number is an error passed to the caller, unlike a peak power of zero,
    // which is handled below.
    EXPECT_THROW(ComputeYearView(winter(), in), suite::ConversionError);

    // A year the month selector does not list, with no peak power: the
    // redraw completes, the figures it cannot divide show "-".
    in = input(QStringLiteral("2019"), {});
    in.plantPeak = QStringLiteral("0");
    const YearViewResult r = ComputeYearView(winter(), in);
    ASSERT_TRUE(r.drawn);
    EXPECT_TRUE(r.monthBars.isEmpty());
    EXPECT_EQ(r.statusText, QStringLiteral("Durchschnittlicher Ertrag pro Monat:  -"));
    EXPECT_EQ(r.specificLabel, QStringLiteral("-"));
    EXPECT_EQ(r.projectedLabel, QStringLiteral("-"));
    // With no months there is no average to place, but the target line does not depend on any
    // yield and stays active.
    EXPECT_FALSE(r.average.active);
    EXPECT_TRUE(r.target.active);
}

TEST(YearView, DayYieldsWhoseSumCannotBeHeldAreBrokenLines)
{
    const QStringList hist = suite::readTextLines(test::dataPath(QStringLiteral("views/largest_energy_days_hist.csv")));
    const QStringList raw = suite::readTextLines(test::dataPath(QStringLiteral("views/largest_energy_samples.csv")));
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    // In the expected warnings "(1)" stands for the summaries and "(2)" for the samples, with
    // lines counted from 1. Without the summaries the first June day fits and only the second is
    // refused; a correction of -50 makes both small enough to be added.
    const struct {
        bool withSummaries;
        const char *correction;
        QStringList monthBars, warnings;
    } cases[] = {
        // May's first summary fills the year: May's second day and both
        // June days cannot be added to it, and June without energy gets no
        // bar.
        {true,
         "0",
         {"May"},
         {"(1) Eingabedatei defekt, Zeile 2", "(2) Eingabedatei defekt, Zeile 1", "(2) Eingabedatei defekt, Zeile 2"}},
        {false, "0", {"Jun"}, {"(2) Eingabedatei defekt, Zeile 2"}},
        {false, "-50", {"Jun"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.withSummaries ? "summaries and samples" : "samples") + " corrected by "
                     + c.correction);
        YearViewInput in = input(QStringLiteral("2024"), {"2024-05", "2024-06"});
        in.correction = QString::fromLatin1(c.correction);
        const YearViewResult r = ComputeYearView(model(c.withSummaries ? hist : QStringList(), raw), in);
        EXPECT_EQ(r.warnings, c.warnings);
        EXPECT_EQ(texts(r.monthBars, &ViewBar::label), c.monthBars);
        // A sum that wrapped around could turn negative, so the total, its label and the bars are
        // checked for their sign.
        EXPECT_GT(r.energy, 0);
        EXPECT_FALSE(r.energyLabel.startsWith(u'-')) << r.energyLabel.toStdString();
        for (const ViewBar &bar : r.monthBars)
            EXPECT_GT(bar.value, 0.0);
    }
}
