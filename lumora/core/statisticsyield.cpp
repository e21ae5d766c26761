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

QStringView monthOfDate(QStringView date)
{
    return date.left(7);
}
QStringView yearOfDate(QStringView date)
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
    qint64 dayMax = 0;
    qint64 sum = 0;
    int bars = 0;
    qint64 best = 0;
    DateTime bestDay = 0;

    const auto addDay = [&](QStringView date, qint64 y) {
        ++bars;
        out.bars.append(StatBar{double(bars), y / 1000.0, date.toString(), ColorRole::StatYield});
        sum += y;
        if (y > best) {
            best = y;
            bestDay = DecodeDateKey(date);
        }
    };
    StatFields f;
    stat::walkDays(
        model, f,
        [&](const StatFields &fields, QStringView line) {
            addDay(stat::lineDate(line), CorrectedDayYield(fields.number(HistYield), korrE));
        },
        [&](const StatFields &fields, QStringView) {
            const int energy = fields.number(E_DAY);
            if (energy > dayMax)
                dayMax = energy;
        },
        [&](QStringView date) {
            addDay(date, CorrectedDayYield(dayMax, korrE));
            dayMax = 0;
        });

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
    QStringView previous;
    double best = 0;
    QString bestYear;
    int x = 0;

    // A year is complete when twelve of its months were finished by a day of
    // the next month before a day of another year followed.
    const auto closeYear = [&](QStringView year) {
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
    const auto enterDay = [&](QStringView date) {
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
        enterDay(stat::lineDate(line));
        sum += CorrectedDayYield(fields.number(HistYield), korrE);
    }
    qint64 dayMax = 0;
    for (const QStringView line : std::as_const(model.RawData)) {
        const QStringView date = stat::lineDate(line);
        fields.split(line);
        if (date != previous) {
            if (!previous.isEmpty())
                sum += CorrectedDayYield(dayMax, korrE);
            enterDay(date);
            dayMax = 0;
        }
        const int energy = fields.number(E_DAY);
        if (energy > dayMax)
            dayMax = energy;
    }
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
    QStringView previousDate;

    // The days of the month in the walk's order; a date that comes twice
    // (archived and sampled, or in two runs) counts once with both yields.
    const auto addDay = [&](QStringView date, qint64 y) {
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
        addDay(stat::lineDate(line), CorrectedDayYield(fields.number(HistYield), korrE));
    }
    // Lines of other months are passed over; they do not end the run of a
    // date of the month.
    QStringView current;
    qint64 dayMax = 0;
    for (const QStringView line : std::as_const(model.RawData)) {
        if (!inMonth(line))
            continue;
        const QStringView date = stat::lineDate(line);
        if (date != current) {
            if (!current.isEmpty())
                addDay(current, CorrectedDayYield(dayMax, korrE));
            current = date;
            dayMax = 0;
        }
        fields.split(line);
        const int energy = fields.number(E_DAY);
        if (energy > dayMax)
            dayMax = energy;
    }
    if (!current.isEmpty())
        addDay(current, CorrectedDayYield(dayMax, korrE));
    if (!year.isEmpty())
        AddMonthBar(out, best, year, month, sum, days);

    out.resultLine = QStringLiteral("Höchster ") + res::rsmonertr + QStringLiteral(": ")
                     + suite::formatFixed(best.sum / 1000.0, 3) + QStringLiteral("kWh in ") + best.key;
}

} // namespace lumora
