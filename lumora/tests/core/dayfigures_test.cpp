// The views that need one value or a few per day take them from the day
// figures the evaluation makes; without figures (or where they do not
// serve) they walk the samples. Both ways must show the same numbers.
#include "dayfigures.h"

#include "dayfile.h"
#include "evaluation.h"
#include "monthview.h"
#include "readingrun.h"
#include "recordingsink.h"
#include "statistics.h"
#include "textfile.h"
#include "viewparts.h"
#include "yearview.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace lumora;

namespace {

const QString kSerial = QStringLiteral("139F1234AB");

// One data line of a day file (37 columns).
QString dataLine(QDate date, int minute, int power, double energyWh, int code, bool night = false)
{
    const QString frequency = night ? QStringLiteral("0") : QStringLiteral("50.01");
    QStringList f;
    f << QStringLiteral("300")
      << date.toString(Qt::ISODate)
             + QStringLiteral(" %1:%2:00")
                   .arg(minute / 60, 2, 10, QLatin1Char('0'))
                   .arg(minute % 60, 2, 10, QLatin1Char('0'))
      << kSerial << QString::number(power) << QString::number(energyWh / 1000.0, 'f', 3)
      << QString::number(20 + minute % 23) << QStringLiteral("231") << QStringLiteral("230") << QStringLiteral("231")
      << QStringLiteral("232") << QStringLiteral("4.300") << frequency
      << QString::number(300 + power / 40) + QStringLiteral(".5") << QString::number(power / 800.0, 'f', 3)
      << QString::number(290 + power / 50) + QStringLiteral(".0") << QString::number(power / 1100.0, 'f', 3)
      << QStringLiteral("0.0") << QStringLiteral("0.000") << QStringLiteral("1") << QString::number(code)
      << QStringLiteral("0") << QStringLiteral("1.433") << QStringLiteral("1.433") << QStringLiteral("1.433")
      << QString::number(power / 3) << QString::number(power / 3) << QString::number(power / 3) << frequency
      << frequency << frequency << QStringLiteral("2100") << QStringLiteral("0") << QStringLiteral("100.0")
      << QStringLiteral("0") << QStringLiteral("1.0000") << QStringLiteral("0") << QStringLiteral("0");
    return f.join(u';');
}

QStringList headerLines(QDate date)
{
    namespace df = suite::dayfile;
    return {df::identificationLine(date.toString(QStringLiteral("yyyyMMdd")), QStringLiteral("plant"),
                                   QStringLiteral("TLXPro10k")),
            df::kDefStart,
            df::definitionLine(kSerial, QStringLiteral("TLXPro10k")),
            df::kDefEnd,
            df::kDataStart,
            df::kColumnLine};
}

// Day files of a plant from late 2022 to February 2024, with what real data
// holds: days missing here and there and a gap of two weeks; days whose
// samples lie in two files; mornings that still report yesterday's energy
// before the counter is reset; a counter reset at noon; the days of the
// change to and from summer time; a day that never passes the power
// threshold; production at 00:00; the inverter code 115; complete months.
// Returns the file names in reading order.
QStringList writePlant(const QString &dir)
{
    QStringList names;
    double yesterday = 0; // the energy the last day ended with
    int n = 0;
    for (QDate d(2022, 11, 25); d <= QDate(2024, 2, 14); d = d.addDays(1), ++n) {
        // Days missing: a fortnight in April, and now and then one, but in
        // June and July (complete months) and on the days summer time
        // begins and ends.
        const bool changeOfTime = d == QDate(2023, 3, 26) || d == QDate(2023, 10, 29);
        const bool gap = (d >= QDate(2023, 4, 10) && d < QDate(2023, 4, 24))
                         || (n % 17 == 5 && d.month() != 7 && d.month() != 6 && !changeOfTime);
        if (gap)
            continue;
        // Day length with the season; summer time shifts the clock by one hour.
        const double season = std::sin(2 * M_PI * (d.dayOfYear() - 80) / 365.25);
        const int rise = int(6 * 60 - 150 * season) / 5 * 5;
        const int set = int(18 * 60 + 150 * season) / 5 * 5;
        const bool dull = n % 29 == 11; // never above the threshold
        QStringList lines;
        double energy = 0;
        const int stale = n % 6 == 1 ? 3 : 0; // morning samples with yesterday's energy
        int sample = 0;
        const int start = n % 31 == 7 ? 0 : rise; // production at 00:00
        for (int minute = start; minute <= set; minute += 5, ++sample) {
            const double height = std::sin(M_PI * (minute - rise) / std::max(60, set - rise));
            int power = dull ? 40 + (minute / 5) % 50
                             : int(std::max(0.0, 4200 * height * (0.6 + 0.4 * ((n * 7 + sample) % 10) / 10)));
            if (minute == 0)
                power = 450;
            energy += power * 300 / 3600.0;
            if (n % 13 == 4 && minute == 12 * 60)
                energy = 0; // the counter restarts at noon
            const double reported = sample < stale ? yesterday : energy;
            const int code = (n % 10 == 3 && sample == 20) ? 115 : ((n % 25 == 9 && sample == 5) ? 202 : 0);
            lines << dataLine(d, minute, power, reported, code, power == 0 && sample > 3);
        }
        yesterday = energy;
        const QString stamp = d.toString(QStringLiteral("yyMMdd"));
        const QString first = QStringLiteral("plant-%1000000").arg(stamp);
        if (n % 9 == 2 && lines.size() > 40) {
            // The day in two files: the morning and the rest.
            const QString second = QStringLiteral("plant-%1120000").arg(stamp);
            suite::writeTextLines(QDir(dir).filePath(first),
                                  headerLines(d) + lines.mid(0, 30) + QStringList{suite::dayfile::kDataEnd});
            suite::writeTextLines(QDir(dir).filePath(second),
                                  headerLines(d) + lines.mid(30) + QStringList{suite::dayfile::kDataEnd});
            names << first << second;
        } else {
            suite::writeTextLines(QDir(dir).filePath(first),
                                  headerLines(d) + lines + QStringList{suite::dayfile::kDataEnd});
            names << first;
        }
    }
    return names;
}

EvaluationSettings plantSettings()
{
    EvaluationSettings s;
    s.peakText = QStringLiteral("4380");
    s.monthWeights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');
    s.specificYieldText = QStringLiteral("850");
    s.korrEText = QStringLiteral("3");
    s.tariffText = QStringLiteral("0,1836");
    s.currencyText = QStringLiteral("EUR");
    s.minPowerText = QStringLiteral("100");
    s.downloadRunCount = 5;
    return s;
}

// A pass over the plant's day files, and the evaluation after it.
QStringList readAndEvaluate(const QString &dir, DataModel &model)
{
    ReadingRunConfig config;
    config.directory = dir;
    config.filter = QStringLiteral("plant-*");
    config.inverterType = TypeTLXPro;
    NullSink sink;
    EXPECT_EQ(RunReadingPass(config, model, sink).outcome, ReadingRunResult::FilesRead);
    return EvaluateAndPublish(model, plantSettings(), sink).monthKeys;
}

// Days of the autumn before, archived; the last one lies in the month of
// the first samples.
const QStringList kArchived{QStringLiteral("2022-10-30;3100;9800;07:05;16:20"),
                            QStringLiteral("2022-10-31;2800;7400;07:10;16:15"),
                            QStringLiteral("2022-11-24;1900;5200;07:45;15:50")};

// The model without its day figures: every view walks the samples.
DataModel withoutFigures(const DataModel &model)
{
    DataModel m = model;
    m.Figures.clear();
    return m;
}

void expectSameBars(const QList<StatBar> &a, const QList<StatBar> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << "bar " << i;
        EXPECT_EQ(a[i].y, b[i].y) << "bar " << i;
        EXPECT_EQ(a[i].label, b[i].label) << "bar " << i;
        EXPECT_EQ(a[i].color, b[i].color) << "bar " << i;
    }
}

void expectSame(const StatisticsChart &a, const StatisticsChart &b)
{
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.leftAxisTitle, b.leftAxisTitle);
    EXPECT_EQ(a.leftMarks, b.leftMarks);
    EXPECT_EQ(a.leftInverted, b.leftInverted);
    EXPECT_EQ(a.bottomAxisTitle, b.bottomAxisTitle);
    EXPECT_EQ(a.bottomMarks, b.bottomMarks);
    EXPECT_EQ(a.bottomGrid, b.bottomGrid);
    EXPECT_EQ(a.bottomIntervalPixels, b.bottomIntervalPixels);
    expectSameBars(a.bars, b.bars);
    EXPECT_EQ(a.barColor, b.barColor);
    EXPECT_EQ(a.barOutline, b.barOutline);
    EXPECT_EQ(a.barWidthPercent, b.barWidthPercent);
    EXPECT_EQ(a.barMarks, b.barMarks);
    EXPECT_EQ(a.barDepth, b.barDepth);
    EXPECT_EQ(a.startLine, b.startLine);
    EXPECT_EQ(a.endLine, b.endLine);
    EXPECT_EQ(a.startColor, b.startColor);
    EXPECT_EQ(a.endColor, b.endColor);
    EXPECT_EQ(a.averageLine, b.averageLine);
    EXPECT_EQ(a.targetLine, b.targetLine);
    EXPECT_EQ(a.resultLine, b.resultLine);
    EXPECT_EQ(a.logResult, b.logResult);
    EXPECT_EQ(a.monthComparisonDrawn, b.monthComparisonDrawn);
    EXPECT_EQ(a.error, b.error);
}

void expectSameBars(const QList<ViewBar> &a, const QList<ViewBar> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].slot, b[i].slot) << "bar " << i;
        EXPECT_EQ(a[i].value, b[i].value) << "bar " << i;
        EXPECT_EQ(a[i].label, b[i].label) << "bar " << i;
        EXPECT_EQ(a[i].paint, b[i].paint) << "bar " << i;
        EXPECT_EQ(a[i].role, b[i].role) << "bar " << i;
        EXPECT_EQ(a[i].fixed, b[i].fixed) << "bar " << i;
        EXPECT_EQ(a[i].opens, b[i].opens) << "bar " << i;
    }
}

void expectSameLine(const ViewLine &a, const ViewLine &b)
{
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.role, b.role);
    if (a.active || b.active)
        EXPECT_EQ(a.position, b.position);
}

void expectSame(const MonthViewResult &a, const MonthViewResult &b)
{
    EXPECT_EQ(a.axisTitle, b.axisTitle);
    EXPECT_EQ(a.drawn, b.drawn);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.statusText, b.statusText);
    EXPECT_EQ(a.peakLabel, b.peakLabel);
    EXPECT_EQ(a.targetLabel, b.targetLabel);
    EXPECT_EQ(a.energyLabel, b.energyLabel);
    EXPECT_EQ(a.specificLabel, b.specificLabel);
    EXPECT_EQ(a.moneyLabel, b.moneyLabel);
    expectSameBars(a.bars, b.bars);
    expectSameBars(a.errorMarks, b.errorMarks);
    expectSameLine(a.average, b.average);
    expectSameLine(a.target, b.target);
    EXPECT_EQ(a.warnings, b.warnings);
    EXPECT_EQ(a.energy, b.energy);
    EXPECT_EQ(a.dayCount, b.dayCount);
}

void expectSame(const YearViewResult &a, const YearViewResult &b)
{
    EXPECT_EQ(a.axisTitle, b.axisTitle);
    EXPECT_EQ(a.drawn, b.drawn);
    EXPECT_EQ(a.firstQuarter, b.firstQuarter);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.statusText, b.statusText);
    EXPECT_EQ(a.peakLabel, b.peakLabel);
    EXPECT_EQ(a.energyLabel, b.energyLabel);
    EXPECT_EQ(a.specificLabel, b.specificLabel);
    EXPECT_EQ(a.moneyLabel, b.moneyLabel);
    EXPECT_EQ(a.projectedLabel, b.projectedLabel);
    expectSameBars(a.monthBars, b.monthBars);
    expectSameBars(a.targetBars, b.targetBars);
    expectSameLine(a.average, b.average);
    expectSameLine(a.target, b.target);
    EXPECT_EQ(a.warnings, b.warnings);
    EXPECT_EQ(a.energy, b.energy);
    EXPECT_EQ(a.dayCount, b.dayCount);
    EXPECT_EQ(a.monthCount, b.monthCount);
}

StatisticsChart statistics(const DataModel &m, int view, const StatisticsInput &in, QList<int> &progress)
{
    test::RecordingSink sink;
    StatisticsChart c = ComputeStatistics(m, view, in, sink);
    progress = sink.progressPositions;
    return c;
}

// Every view of the model drawn from its figures and from its samples.
void expectEveryViewTheSame(const DataModel &model, const QStringList &months)
{
    ASSERT_TRUE(model.Figures.describes(model.RawData));
    const DataModel samples = withoutFigures(model);
    const EvaluationSettings s = plantSettings();
    for (const bool noDST : {false, true}) {
        for (const QString &month : {QStringLiteral("2023-06"), QStringLiteral("2022-11")}) {
            StatisticsInput in;
            in.peakText = s.peakText;
            in.minPowerText = s.minPowerText;
            in.korrEText = s.korrEText;
            in.specificYieldText = s.specificYieldText;
            in.monthKey = month;
            in.noDST = noDST;
            in.histogramStep = 2;
            for (int view = 0; view < kStatViewCount; ++view) {
                SCOPED_TRACE(testing::Message()
                             << "view " << view << (noDST ? ", no summer time" : "") << ", " << month.toStdString());
                QList<int> figuresProgress, samplesProgress;
                expectSame(statistics(model, view, in, figuresProgress),
                           statistics(samples, view, in, samplesProgress));
                EXPECT_EQ(figuresProgress, samplesProgress);
            }
        }
    }
    for (const bool normalised : {false, true}) {
        MonthViewInput month;
        month.plantPeak = s.peakText;
        month.specificYield = s.specificYieldText;
        month.monthWeights = s.monthWeights;
        month.correction = s.korrEText;
        month.tariff = s.tariffText;
        month.currency = s.currencyText;
        month.normalised = normalised;
        QStringList years;
        for (const QString &key : months) {
            SCOPED_TRACE(key.toStdString());
            month.month = key;
            expectSame(ComputeMonthView(model, month), ComputeMonthView(samples, month));
            if (!years.contains(key.left(4)))
                years << key.left(4);
        }
        YearViewInput year;
        static_cast<ViewSettings &>(year) = month;
        year.monthItems = months;
        for (const QString &key : years) {
            SCOPED_TRACE(key.toStdString());
            year.year = key;
            expectSame(ComputeYearView(model, year), ComputeYearView(samples, year));
        }
    }
}

} // namespace

// Every view's numbers from the day figures are those from the samples, on
// the days of a plant as they come: gaps, counter resets, days over several
// files, summer time changes, days without production, archived days.
TEST(DayFigures, EveryViewShowsWhatTheSamplesShow)
{
    QTemporaryDir dir;
    writePlant(dir.path());
    DataModel model;
    model.DaysHist = kArchived;
    const QStringList months = readAndEvaluate(dir.path(), model);
    ASSERT_GT(model.RawData.size(), 50000);
    EXPECT_TRUE(model.Figures.allPowerRead());
    EXPECT_TRUE(model.Figures.allEnergyRead());
    expectEveryViewTheSame(model, months);
}

// Lines that do not read as samples: a view whose days hold one walks the
// samples and ends or warns as it always did; the other views and the
// months without one keep to the figures. The numbers are the same.
TEST(DayFigures, BrokenSamplesShowWhatTheSamplesShow)
{
    QTemporaryDir dir;
    writePlant(dir.path());
    DataModel model;
    readAndEvaluate(dir.path(), model);
    // Each fault stands among the samples of a day, with that day's date.
    const struct {
        const char *name;
        const char *rest;
    } faults[] = {
        {"P_AC no integer", "12:00;x;100;20;0;0;0;0;0;0;230;5000;300;0;0"},
        {"E_DAY no integer", "13:00;1000;5x;20;0;0;0;0;0;0;230;5000;300;0;0"},
        {"a date and time only", "12:00"},
        {"E_DAY beyond 32 bits", "12:00;1000;5000000000;20;0;0;0;0;0;0;230;5000;300;0;0"},
    };
    for (qsizetype k = 0; k < 4; ++k) {
        const auto &fault = faults[k];
        SCOPED_TRACE(fault.name);
        DataModel broken = model;
        const qsizetype at = (k + 1) * broken.RawData.size() / 5;
        broken.RawData.insert(at, broken.RawData.at(at).left(11).toString() + QString::fromLatin1(fault.rest));
        NullSink sink;
        const QStringList months = EvaluateAndPublish(broken, plantSettings(), sink).monthKeys;
        expectEveryViewTheSame(broken, months);
    }
}

// A later pass appends the samples of new day files: the figures of the days
// before stand, and the days the new files add or continue are made anew.
// They are the figures a fresh start makes.
TEST(DayFigures, FiguresOfALongerListAreThoseOfAFreshStart)
{
    QTemporaryDir dir;
    QTemporaryDir aside;
    const QStringList names = writePlant(dir.path());
    // The last files, the second half of a day among them, come later.
    const qsizetype later = names.size() - 12;
    for (qsizetype i = later; i < names.size(); ++i)
        ASSERT_TRUE(QFile::rename(QDir(dir.path()).filePath(names[i]), QDir(aside.path()).filePath(names[i])));
    DataModel model;
    readAndEvaluate(dir.path(), model);
    const SampleList::Stamp before = model.RawData.stamp();
    for (qsizetype i = later; i < names.size(); ++i)
        ASSERT_TRUE(QFile::rename(QDir(aside.path()).filePath(names[i]), QDir(dir.path()).filePath(names[i])));
    const QStringList months = readAndEvaluate(dir.path(), model);
    ASSERT_EQ(model.RawData.stamp().identity, before.identity); // the samples were appended

    const SampleDayFigures fresh = MakeDayFigures(model.RawData, 100);
    const std::vector<DayFigures> &a = model.Figures.days();
    const std::vector<DayFigures> &b = fresh.days();
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "day " << k << " " << a[k].date.view().toString().toStdString());
        EXPECT_EQ(a[k].first, b[k].first);
        EXPECT_EQ(a[k].end, b[k].end);
        EXPECT_EQ(a[k].date.view(), b[k].date.view());
        EXPECT_EQ(a[k].peak, b[k].peak);
        EXPECT_EQ(a[k].peakTime, b[k].peakTime);
        EXPECT_EQ(a[k].energy, b[k].energy);
        EXPECT_EQ(a[k].clock.start, b[k].clock.start);
        EXPECT_EQ(a[k].clock.end, b[k].clock.end);
        EXPECT_EQ(a[k].clock.earliest, b[k].clock.earliest);
        EXPECT_EQ(a[k].clock.latest, b[k].clock.latest);
        EXPECT_EQ(a[k].standard.start, b[k].standard.start);
        EXPECT_EQ(a[k].standard.end, b[k].standard.end);
        EXPECT_EQ(a[k].longest, b[k].longest);
        EXPECT_EQ(a[k].longestEnd, b[k].longestEnd);
        EXPECT_EQ(a[k].viewEnergy, b[k].viewEnergy);
        EXPECT_EQ(a[k].viewEnergyLine, b[k].viewEnergyLine);
        EXPECT_EQ(a[k].viewPeak, b[k].viewPeak);
        EXPECT_EQ(a[k].marked, b[k].marked);
    }
    expectEveryViewTheSame(model, months);
}

// Figures describe the list they were made of, as it was: a copy that
// shares it too, but no list changed since. A view then walks the samples.
TEST(DayFigures, FiguresDescribeOnlyTheLinesTheyWereMadeOf)
{
    SampleList raw{QStringLiteral("2024-05-17;12:00;3000;5000;30;0;0;0;0;0;0;230;5000;300;0;0"),
                   QStringLiteral("2024-05-17;12:05;3100;5200;30;0;0;0;0;0;0;230;5000;300;0;115")};
    const SampleDayFigures figures = MakeDayFigures(raw, 100);
    ASSERT_EQ(figures.days().size(), 1u);
    EXPECT_EQ(figures.days()[0].peak, 3100);
    EXPECT_EQ(figures.days()[0].viewEnergyLine, 1);
    EXPECT_TRUE(figures.days()[0].marked);
    EXPECT_EQ(figures.threshold(), 100);

    const SampleList copy = raw;
    EXPECT_TRUE(figures.describes(raw));
    EXPECT_TRUE(figures.describes(copy));
    SampleList grown = raw;
    grown.append(QStringLiteral("2024-05-18;12:00;3000;5000;30;0;0;0;0;0;0;230;5000;300;0;0"));
    EXPECT_FALSE(figures.describes(grown));
    SampleList edited = raw;
    edited.replace(1, QStringLiteral("2024-05-17;12:05;9999;5200;30;0;0;0;0;0;0;230;5000;300;0;115"));
    EXPECT_FALSE(figures.describes(edited));
    SampleList touched = raw;
    touched[0]; // handed out to be changed in place
    EXPECT_FALSE(figures.describes(touched));
    EXPECT_TRUE(figures.describes(raw));
}
