#include "statistics.h"

#include "convert.h"
#include "evaluation.h"
#include "helpers.h"
#include "numfmt.h"
#include "statisticsdays.h"

namespace lumora {

using namespace record;
using stat::StatFields;

namespace {

SampleText monthOfDate(SampleText date)
{
    return date.left(7);
}
SampleText yearOfDate(SampleText date)
{
    return date.left(4);
}

} // namespace

void DrawDailyYields(const DataModel &model, const StatisticsInput &input, StatisticsChart &out)
{
    out.title = res::rsertrag + QStringLiteral(" je Tag");
    out.leftAxisTitle = res::rstagertr + QStringLiteral(" [kWh]");
    out.barOutline = ColorRole::StatYield;

    const std::optional<double> korrE = ReadYieldCorrection(input.korrEText);
    qint64 sum = 0;
    int bars = 0;
    qint64 best = 0;
    DateTime bestDay = 0;

    const auto addDay = [&](SampleText date, qint64 y) {
        ++bars;
        out.bars.append(StatBar{double(bars), y / 1000.0, date.toString(), ColorRole::StatYield});
        sum += y;
        if (y > best) {
            best = y;
            bestDay = FieldDate(date);
        }
    };
    stat::walkDays<stat::EnergyDay>(
        model, stat::EnergyDay::kFields,
        [&](const StatFields &fields, QStringView line) {
            addDay(SampleText(stat::lineDate(line)), CorrectedDayYield(fields.number(HistYield), korrE));
        },
        stat::EnergyDay::take,
        [&](SampleText date, const stat::EnergyDay &day) { addDay(date, CorrectedDayYield(day.max, korrE)); },
        stat::EnergyDay::kUse, stat::EnergyDay::fromFigures);

    out.resultLine = QStringLiteral("Höchster ") + res::rstagertr + QStringLiteral(": ")
                     + suite::formatGeneral(best / 1000.0) + QStringLiteral("kWh") + res::rsam + StatDayText(bestDay);
    if (bars > 0)
        out.averageLine = double(sum) / bars / 1000.0;
}

void DrawSpecificYield(const DataModel &model, const StatisticsInput &input, StatisticsChart &out)
{
    const int peak = suite::toInt(input.peakText);

    out.title = res::rsspezje;
    out.leftAxisTitle = res::rsspezje + QStringLiteral(" [kWh/kWp]");
    out.bottomAxisTitle = res::rsjahresaw;
    out.bottomMarks = StatAxisMarks::None;
    out.bottomGrid = false;
    out.barOutline = ColorRole::StatYield;
    out.barWidthPercent = 80;
    out.barMarks = true;

    const std::optional<double> korrE = ReadYieldCorrection(input.korrEText);
    qint64 sum = 0;
    int finishedMonths = 0;
    SampleText previous;
    double best = 0;
    QString bestYear;
    int x = 0;

    // A year is complete when twelve of its months were finished by a day of
    // the next month before a day of another year followed.
    const auto closeYear = [&](SampleText year) {
        // A plant peak power of 0 means the plant is not configured yet:
        // bars of 0 rather than a division by zero.
        const double specific = peak != 0 ? double(sum) / peak : 0.0;
        out.bars.append(StatBar{double(++x), specific, year.toString(),
                                finishedMonths == 12 ? ColorRole::StatYield : ColorRole::StatIncomplete});
        if (specific > best) {
            best = specific;
            bestYear = year.toString();
        }
        sum = 0;
        finishedMonths = 0;
    };
    const auto enterDay = [&](SampleText date) {
        if (!previous.isEmpty() && monthOfDate(date) != monthOfDate(previous)) {
            ++finishedMonths;
            if (yearOfDate(date) != yearOfDate(previous))
                closeYear(yearOfDate(previous));
        }
        previous = date;
    };

    StatFields fields;
    for (const QString &line : model.DaysHist) {
        fields.split(line);
        enterDay(SampleText(stat::lineDate(QStringView(line))));
        sum += CorrectedDayYield(fields.number(HistYield), korrE);
    }
    // The samples' days, each entered on the first line of its date as the
    // summaries' days are; its yield is summed when the next day is entered.
    // The first day of the samples continues the last summary's day when it
    // has its date.
    qint64 dayMax = 0;
    const auto enterSampleDay = [&](SampleText date) {
        if (date == previous)
            return;
        if (!previous.isEmpty())
            sum += CorrectedDayYield(dayMax, korrE);
        enterDay(date);
        dayMax = 0;
    };
    stat::walkDayYields(model, stat::anySample, enterSampleDay, [&](qint64 y) { dayMax = std::max(dayMax, y); });
    // The last month is never finished, so the last year is never complete.
    sum += CorrectedDayYield(dayMax, korrE);
    if (!previous.isEmpty())
        closeYear(yearOfDate(previous));

    out.targetLine = suite::toDoubleDef(FixDecimalSeparator(input.specificYieldText), 0.0);
    out.resultLine = QStringLiteral("Höchster ") + res::rsspezje + QStringLiteral(": ") + suite::formatFixed(best, 3)
                     + QStringLiteral("kWh/kWp in ") + bestYear;
}

void AddMonthBar(StatisticsChart &out, MonthComparisonBest &best, const QString &year, const QString &month, qint64 sum,
                 int dayCount)
{
    if (sum <= 0)
        return;
    // Thirty counted days mark the month as complete, whatever its length.
    const ColorRole color = dayCount == 30 ? ColorRole::StatYield : ColorRole::StatIncomplete;
    const double x = out.bars.isEmpty() ? 1.0 : out.bars.last().x + 1.0;
    out.bars.append(StatBar{x, sum / 1000.0, year, color});
    if (sum > best.sum) {
        best.sum = sum;
        best.key = year + QLatin1Char('-') + month;
    }
}

void DrawMonthComparison(const DataModel &model, const StatisticsInput &input, StatisticsChart &out)
{
    out.monthComparisonDrawn = true;

    const QString &key = input.monthKey;
    QString monthName;
    if (key.size() > 6) {
        const DateTime d = DecodeDateKey(key);
        if (d != 0)
            monthName = suite::formatDateTime(u"mmm", d);
    }
    out.title = res::rsmonertr;
    out.leftAxisTitle = res::rsmonertr + QStringLiteral(" [kWh]");
    out.bottomAxisTitle = res::rsmonertge + monthName;
    out.bottomMarks = StatAxisMarks::None;
    out.bottomGrid = false;
    out.barOutline = ColorRole::StatYield;
    out.barWidthPercent = 80;
    out.barMarks = true;

    const QString month = key.mid(5, 2);
    const std::optional<double> korrE = ReadYieldCorrection(input.korrEText);
    MonthComparisonBest best;
    QString year;
    qint64 sum = 0;
    int days = 0;
    SampleText previousDate;

    // The days of the month in the walk's order; a date that comes twice
    // (archived and sampled, or in two runs) counts once with both yields.
    const auto addDay = [&](SampleText date, qint64 y) {
        if (!year.isEmpty() && yearOfDate(date) != year) {
            AddMonthBar(out, best, year, month, sum, days);
            sum = 0;
            days = 0;
        }
        year = yearOfDate(date).toString();
        sum += y;
        if (date != previousDate)
            ++days;
        previousDate = date;
    };
    const auto inMonth = [&month](QStringView line) { return line.mid(5, 2) == month; };

    StatFields fields;
    for (const QString &line : model.DaysHist) {
        if (!inMonth(line))
            continue;
        fields.split(line);
        addDay(SampleText(stat::lineDate(QStringView(line))), CorrectedDayYield(fields.number(HistYield), korrE));
    }
    // Lines of other months are passed over; they do not end the run of a
    // date of the month, so two neighbouring days of one date are one day.
    SampleText current;
    qint64 dayMax = 0;
    const auto enterRun = [&](SampleText date) {
        if (date == current)
            return;
        if (!current.isEmpty())
            addDay(current, CorrectedDayYield(dayMax, korrE));
        current = date;
        dayMax = 0;
    };
    stat::walkDayYields(
        model, [&month](SampleText line) { return line.mid(5, 2) == month; }, enterRun,
        [&](qint64 y) { dayMax = std::max(dayMax, y); });
    if (!current.isEmpty())
        addDay(current, CorrectedDayYield(dayMax, korrE));
    if (!year.isEmpty())
        AddMonthBar(out, best, year, month, sum, days);

    out.resultLine = QStringLiteral("Höchster ") + res::rsmonertr + QStringLiteral(": ")
                     + suite::formatFixed(best.sum / 1000.0, 3) + QStringLiteral("kWh in ") + best.key;
}

} // namespace lumora
