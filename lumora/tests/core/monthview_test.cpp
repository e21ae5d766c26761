#include "errors.h"
#include "monthview.h"
#include "testdata.h"
#include "texts.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lumora;

namespace {

const QStringList kWeights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');

// A sample line with the fields the views read; the rest as a reader writes
// them.
QString sample(const QString &date, const QString &time, int power, int energy,
               const QString &code = QStringLiteral("0"))
{
    return QStringLiteral("%1;%2;%3;%4;35;3000;1000;0;0;0;0;230;5000;300;6000;%5")
        .arg(date, time)
        .arg(power)
        .arg(energy)
        .arg(code);
}

// The day index of the samples: each date with the index of its first line.
QStringList dayIndexOf(const QStringList &raw)
{
    QStringList index;
    QString last;
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (raw[i].left(10) != last) {
            last = raw[i].left(10);
            index.append(last + QString::number(i));
        }
    return index;
}

DataModel model(const QStringList &daysHist, const QStringList &raw)
{
    DataModel m;
    m.DaysHist = daysHist;
    m.RawData = raw;
    m.DayIndex = dayIndexOf(raw);
    return m;
}

MonthViewInput input(const QString &month)
{
    MonthViewInput in;
    in.month = month;
    in.plantPeak = QStringLiteral("5000");
    in.specificYield = QStringLiteral("850");
    in.monthWeights = kWeights;
    in.correction = QStringLiteral("10");
    in.tariff = QStringLiteral("0,2");
    in.currency = QStringLiteral("EUR");
    return in;
}

// June 2024: two archived days, then samples of three days: the 3rd with
// inverter code 115, the 5th (the newest) still without yield. May's last
// summary comes before, and nothing after.
DataModel june()
{
    return model({QStringLiteral("2024-05-31;3900;21000;06:30;20:00"),
                  QStringLiteral("2024-06-01;4000;20000;06:00;20:00"),
                  QStringLiteral("2024-06-02;4500;12345;06:01;20:01")},
                 {sample("2024-06-03", "10:00", 3000, 1000), sample("2024-06-03", "12:00", 5000, 9000, "115"),
                  sample("2024-06-03", "18:00", 200, 15000), sample("2024-06-04", "12:00", 2000, 8000),
                  sample("2024-06-05", "04:00", 0, 0), sample("2024-06-05", "04:05", 0, 0)});
}

QList<double> values(const QList<ViewBar> &bars)
{
    QList<double> v;
    for (const ViewBar &b : bars)
        v.append(b.value);
    return v;
}

QStringList labels(const QList<ViewBar> &bars)
{
    QStringList l;
    for (const ViewBar &b : bars)
        l.append(b.label);
    return l;
}

} // namespace

TEST(MonthView, ArchivedAndSampledDaysMakeOneMonth)
{
    const MonthViewResult r = ComputeMonthView(june(), input(QStringLiteral("2024-06")));
    ASSERT_TRUE(r.drawn);
    EXPECT_TRUE(r.warnings.isEmpty());
    EXPECT_EQ(r.axisTitle, QStringLiteral("Ertrag [kWh]"));
    // Corrected by 10 %: 12345 Wh + 1234 (1234.5 to the even neighbour).
    EXPECT_EQ(values(r.bars), (QList<double>{22.0, 13.579, 16.5, 8.8}));
    EXPECT_EQ(labels(r.bars), (QStringList{"01", "02", "03", "04"}));
    EXPECT_EQ(r.bars[2].opens, QStringLiteral("2024-06-03"));
    EXPECT_EQ(r.bars[0].role, ColorRole::MonthDayBars);
    // Marks stand beside the sampled days only.
    ASSERT_EQ(r.errorMarks.size(), 2);
    EXPECT_EQ(r.errorMarks[0].slot, 3);
    EXPECT_EQ(r.errorMarks[0].value, 1.0);
    EXPECT_EQ(r.errorMarks[0].fixed, color::clRed);
    EXPECT_EQ(r.errorMarks[0].label, QStringLiteral("03"));
    EXPECT_EQ(r.errorMarks[1].slot, 4);
    EXPECT_EQ(r.errorMarks[1].value, 0.0);
    EXPECT_EQ(r.errorMarks[1].fixed, color::clBlack);

    EXPECT_EQ(r.energy, 60879);
    EXPECT_EQ(r.dayCount, 4);
    EXPECT_EQ(r.title, QStringLiteral("Ertrag June 2024     [60.879kWh]"));
    EXPECT_EQ(r.statusText, QStringLiteral("Durchschnittlicher Tagesertrag für Jun:  15.220kWh"));
    EXPECT_EQ(r.peakLabel, QStringLiteral("5kW"));
    EXPECT_EQ(r.targetLabel, QStringLiteral("552.500kWh")); // 850 x 5000 x 13 / 100
    EXPECT_EQ(r.energyLabel, QStringLiteral("60.879kWh"));
    EXPECT_EQ(r.specificLabel, QStringLiteral("12.176kWh/kWp"));
    EXPECT_EQ(r.moneyLabel, QStringLiteral("12.18EUR"));

    // 15.22 kWh a day stays below 552.5 / 30.
    EXPECT_TRUE(r.average.active);
    EXPECT_TRUE(r.target.active);
    EXPECT_EQ(r.average.role, ColorRole::TargetMissed);
    EXPECT_DOUBLE_EQ(r.average.position, 15.21975);
    EXPECT_DOUBLE_EQ(r.target.position, 552.5 / 30);
}

TEST(MonthView, NormalisedViewAndUnreadableSettings)
{
    MonthViewInput in = input(QStringLiteral("2024-06"));
    in.normalised = true;
    in.correction = QStringLiteral("zehn");
    in.tariff = QString();
    in.specificYield = QStringLiteral("850,5");
    const MonthViewResult r = ComputeMonthView(june(), in);
    EXPECT_EQ(r.axisTitle, QStringLiteral("Ertrag normiert [kWh/kWp]"));
    // Without a correction 20000 Wh on 5000 W is 4 kWh/kWp.
    EXPECT_EQ(values(r.bars), (QList<double>{4.0, 2.469, 3.0, 1.6}));
    EXPECT_EQ(r.moneyLabel, QStringLiteral("0.00EUR"));
    EXPECT_DOUBLE_EQ(r.target.position, 850.5 * 13 / 100 / 30);
    EXPECT_DOUBLE_EQ(r.average.position, 55345.0 / 5000 / 4);
}

TEST(MonthView, WhollyArchivedMonthReadsNoSamples)
{
    // The sample of May 3rd would add to the month if the samples were read.
    const DataModel m =
        model({QStringLiteral("2024-05-01;4000;10000;06:00;20:00"), QStringLiteral("2024-05-02;4000;11000;06:00;20:00"),
               QStringLiteral("2024-05-03;4000;12000;06:00;20:00"), QStringLiteral("2024-06-01;4000;9000;06:00;20:00")},
              {sample("2024-05-03", "12:00", 9999, 99999)});
    MonthViewInput in = input(QStringLiteral("2024-05"));
    in.correction = QStringLiteral("0");
    const MonthViewResult r = ComputeMonthView(m, in);
    EXPECT_EQ(r.dayCount, 3);
    EXPECT_EQ(r.peakLabel, QStringLiteral("4kW"));
    EXPECT_TRUE(r.errorMarks.isEmpty());
    // Three days: four empty bars follow; the lines show from two days on.
    EXPECT_EQ(values(r.bars), (QList<double>{10, 11, 12, 0, 0, 0, 0}));
    EXPECT_EQ(labels(r.bars), (QStringList{"01", "02", "03", "", "", "", ""}));
    EXPECT_EQ(r.bars[3].paint, ViewBar::Paint::Background);
    EXPECT_EQ(r.bars[6].slot, 7);
    EXPECT_TRUE(r.bars[6].opens.isEmpty());
    EXPECT_TRUE(r.average.active);
}

TEST(MonthView, OneDayHidesTheLinesAndNoDayStillCompletes)
{
    const DataModel m = model({}, {sample("2024-06-10", "12:00", 1000, 0), sample("2024-06-11", "12:00", 1000, 5000)});
    MonthViewInput in = input(QStringLiteral("2024-06"));
    in.correction = QStringLiteral("0");
    // An earlier day with yield 0 is counted; only the newest must produce.
    MonthViewResult r = ComputeMonthView(m, in);
    EXPECT_EQ(r.dayCount, 2);
    EXPECT_TRUE(r.average.active);

    r = ComputeMonthView(model({}, {sample("2024-06-11", "12:00", 1000, 5000)}), in);
    EXPECT_EQ(r.dayCount, 1);
    EXPECT_FALSE(r.average.active);
    EXPECT_FALSE(r.target.active);
    EXPECT_EQ(r.bars.size(), 5);

    // A month without any day, and no peak power: texts without a number.
    in.month = QStringLiteral("2023-02");
    in.plantPeak = QStringLiteral("0");
    r = ComputeMonthView(m, in);
    ASSERT_TRUE(r.drawn);
    EXPECT_EQ(r.dayCount, 0);
    EXPECT_EQ(r.statusText, QStringLiteral("Durchschnittlicher Tagesertrag für Feb:  -"));
    EXPECT_EQ(r.specificLabel, QStringLiteral("-"));
    EXPECT_EQ(r.energyLabel, QStringLiteral("0kWh"));
    EXPECT_EQ(r.bars.size(), 4);
}

TEST(MonthView, AverageLineColourAtTheTarget)
{
    // 372 kWh/kWp on 1000 W with equal weights: 31 kWh in July, 1 kWh a day.
    struct Case {
        int secondDay;
        ColorRole role;
    } cases[] = {{1000, ColorRole::TargetMissed}, {1002, ColorRole::TargetReached}};
    for (const Case &c : cases) {
        const DataModel m =
            model({}, {sample("2023-07-01", "12:00", 900, 1000), sample("2023-07-02", "12:00", 900, c.secondDay)});
        MonthViewInput in = input(QStringLiteral("2023-07"));
        in.plantPeak = QStringLiteral("1000");
        in.specificYield = QStringLiteral("372");
        in.monthWeights = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1").split(u';');
        in.correction = QString();
        EXPECT_EQ(ComputeMonthView(m, in).average.role, c.role) << c.secondDay;
    }
}

TEST(MonthView, WeightsThatAddUpToZeroGiveNoTarget)
{
    const DataModel m = model({}, {sample("2023-07-01", "12:00", 900, 1000), sample("2023-07-02", "12:00", 900, 3000)});
    MonthViewInput in = input(QStringLiteral("2023-07"));
    in.monthWeights = QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0").split(u';');
    for (const bool normalised : {false, true}) {
        in.normalised = normalised;
        const MonthViewResult r = ComputeMonthView(m, in);
        EXPECT_EQ(r.targetLabel, QStringLiteral("-"));
        EXPECT_FALSE(r.target.active);
        EXPECT_TRUE(r.average.active);
        EXPECT_EQ(r.average.role, ColorRole::TargetMissed);
    }
}

// A typed key longer than a month key matches no line, as a key of another
// month would; the title shows the text as typed.
TEST(MonthView, KeyLongerThanAMonthMatchesNothing)
{
    struct Case {
        QString key, title;
    } cases[] = {{QStringLiteral("2024-06-"), QStringLiteral("Ertrag 2024-06-     [0kWh]")},
                 {QStringLiteral("2024-06-0"), QStringLiteral("Ertrag 2024-06-0     [0kWh]")},
                 {QStringLiteral("2024-06-03"), QStringLiteral("Ertrag June 2024     [0kWh]")}};
    for (const Case &c : cases) {
        const MonthViewResult r = ComputeMonthView(june(), input(c.key));
        ASSERT_TRUE(r.drawn) << c.key.toStdString();
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.dayCount, 0) << c.key.toStdString();
        EXPECT_TRUE(r.errorMarks.isEmpty());
        EXPECT_EQ(labels(r.bars), (QStringList{"", "", "", ""}));
    }
}

TEST(MonthView, NoMonthKeyBadPeakAndBrokenLines)
{
    for (const QString &text : {QString(), QStringLiteral("Juni")}) {
        const MonthViewResult r = ComputeMonthView(june(), input(text));
        EXPECT_FALSE(r.drawn);
        EXPECT_EQ(r.axisTitle, QStringLiteral("Ertrag [kWh]"));
        EXPECT_TRUE(r.bars.isEmpty());
    }
    MonthViewInput in = input(QStringLiteral("2024-06"));
    in.plantPeak = QStringLiteral("5 kWp");
    EXPECT_THROW(ComputeMonthView(june(), in), suite::ConversionError);

    // Broken lines are left out and named; the rest of the month stands.
    DataModel m = june();
    m.DaysHist[2] = QStringLiteral("2024-06-02;4500");
    m.RawData[3] = QStringLiteral("2024-06-04;12:00;x;8000");
    const MonthViewResult r = ComputeMonthView(m, input(QStringLiteral("2024-06")));
    EXPECT_EQ(r.warnings, (QStringList{"(1) Eingabedatei defekt, Zeile 3", "(2) Eingabedatei defekt, Zeile 4"}));
    EXPECT_EQ(labels(r.bars), (QStringList{"01", "03", "04", "", "", "", ""}));
    EXPECT_EQ(r.bars[2].value, 0.0);
}

TEST(MonthView, DayYieldsWhoseSumCannotBeHeldAreBrokenLines)
{
    const DataModel m = model(suite::readTextLines(test::dataPath(QStringLiteral("views/largest_energy_days_hist.csv"))),
                              suite::readTextLines(test::dataPath(QStringLiteral("views/largest_energy_samples.csv"))));
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    const struct {
        const char *month, *correction;
        qint64 energy;
        QStringList dayLabels, warnings;
    } cases[] = {
        // The first day alone can be held, the sum with the second cannot.
        {"2024-05", "0", kLargest, {"01"}, {"(1) Eingabedatei defekt, Zeile 2"}},
        {"2024-06", "0", kLargest, {"14"}, {"(2) Eingabedatei defekt, Zeile 2"}},
        // Corrected upwards not even one day can be held.
        {"2024-06", "10", 0, {}, {"(2) Eingabedatei defekt, Zeile 1", "(2) Eingabedatei defekt, Zeile 2"}},
        {"2024-05", "1e308", 0, {}, {"(1) Eingabedatei defekt, Zeile 1", "(1) Eingabedatei defekt, Zeile 2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.month) + " corrected by " + c.correction);
        MonthViewInput in = input(QString::fromLatin1(c.month));
        in.correction = QString::fromLatin1(c.correction);
        const MonthViewResult r = ComputeMonthView(m, in);
        EXPECT_EQ(r.warnings, c.warnings);
        EXPECT_EQ(r.energy, c.energy);
        EXPECT_FALSE(r.energyLabel.startsWith(u'-')) << r.energyLabel.toStdString();
        EXPECT_EQ(labels(r.bars).mid(0, c.dayLabels.size()), c.dayLabels);
        EXPECT_EQ(r.dayCount, c.dayLabels.size());
        // A day left out takes its mark along: marks stand in their days' slots.
        EXPECT_EQ(r.errorMarks.size(), c.month == std::string("2024-06") ? r.dayCount : 0);
    }
}

TEST(MonthView, SelectorStepsAndBarClicks)
{
    struct Step {
        int index, count, step, expected;
    } steps[] = {{0, 3, -1, -1}, {1, 3, -1, 0}, {2, 3, +1, -1}, {1, 3, +1, 2}, {-1, 3, +1, 0}, {-1, 3, -1, -1}};
    for (const Step &s : steps)
        EXPECT_EQ(SteppedSelectorIndex(s.index, s.count, s.step), s.expected) << s.index << " " << s.step;

    const QStringList days{"2024-06-03", "2024-06-04", "2024-06-05"};
    DayToOpen d = MonthBarDay(QStringLiteral("2024-06"), 2, QStringLiteral("2024-06-03"), days);
    EXPECT_TRUE(d.found);
    EXPECT_EQ(d.item, 0);
    EXPECT_EQ(d.day, QStringLiteral("2024-06-03"));
    // An archived day is not among the day selector's items.
    d = MonthBarDay(QStringLiteral("2024-06"), 0, QStringLiteral("2024-06-01"), days);
    EXPECT_FALSE(d.found);
    EXPECT_EQ(d.statusText, res::rsdayarch);
    // A bar without a day of its own stands for day index + 1.
    d = MonthBarDay(QStringLiteral("2024-06"), 3, QString(), days);
    EXPECT_EQ(d.day, QStringLiteral("2024-06-04"));
    EXPECT_EQ(d.item, 1);
}
