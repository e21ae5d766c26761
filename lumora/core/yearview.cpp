/*
 * Computes the bars, labels and lines of the year chart from the archived day summaries and then
 * the raw samples. Both passes feed the same open month: a change of month key closes it into a
 * yield bar and a target bar, and the samples are first gathered into days. The helper lambdas
 * share these running totals by reference, so the order of their calls matters. Lines that do not
 * convert, or whose yield would overflow a sum, end up in the warnings. Texts and lines are
 * derived from the totals at the end.
 */
#include "yearview.h"

#include "datetime.h"
#include "evaluation.h"
#include "texts.h"
#include "viewcommon.h"

namespace lumora {

bool YearStartsInOctober(const SampleList &rawData, const QString &year)
{
    if (rawData.isEmpty())
        return false;
    const QStringView newest(rawData.last());
    // The last sample is taken as the newest, so the list must be in date order. With "2024-02-11"
    // the month "02" sorts before "04", so the chart of 2024 starts in October 2023.
    return newest.left(4) == year && newest.mid(5, 2).compare(u"04") < 0;
}

YearViewResult ComputeYearView(const DataModel &model, const YearViewInput &input)
{
    YearViewResult r;
    const int peak = suite::toInt(input.plantPeak);
    r.axisTitle = ViewAxisTitle(input.normalised);
    const QString &year = input.year;
    if (!startsWithDigit(year))
        return r;
    r.drawn = true;

    const std::optional<double> korrE = ReadYieldCorrection(input.correction);
    r.firstQuarter = YearStartsInOctober(model.RawData, year);
    // The year before, whose last quarter leads into the first-quarter chart.
    const QString previous =
        r.firstQuarter ? QStringLiteral("%1").arg(suite::toInt(year) - 1, 4, 10, QLatin1Char('0')) : QString();
    // A "1" as the first digit of the month picks out 10, 11 and 12, so for 2024 the days from
    // 2023-10 to 2023-12 belong to the chart as well.
    const auto belongs = [&](QStringView line) {
        const QStringView y = line.left(4);
        return y == year || (r.firstQuarter && y == previous && line.mid(5, 1) == u"1");
    };
    // Days of the previous year's last quarter get month bars but must stay out of the year's
    // energy, day count and peak power; this test keeps them apart.
    const auto inYear = [&](QStringView line) { return line.left(4) == year; };

    qint64 yearEnergy = 0;
    int yearDays = 0;
    int peakPower = 0;
    QString month;          // M, the open month
    qint64 monthEnergy = 0; // E_M
    int monthDays = 0;      // N_M

    const auto closeMonth = [&]() {
        const int m = suite::toIntDef(QStringView(month).mid(5, 2), 0);
        const int y = suite::toIntDef(QStringView(month).left(4), 0);
        // A month is full when as many days were counted as the calendar has: February 2024 needs
        // 29. The range checks come first so that daysInMonth is not asked about a key that did
        // not parse.
        const bool full = m >= 1 && m <= 12 && y >= 1 && monthDays == suite::daysInMonth(y, m);
        ViewBar bar;
        bar.slot = int(r.monthBars.size()) + 1;
        bar.value = viewValue(monthEnergy, peak, input.normalised);
        bar.label = suite::formatDateTime(u"mmm", DecodeDateKey(month));
        bar.role = full ? ColorRole::YearFullMonth : ColorRole::YearIncompleteMonth;
        bar.opens = month;
        r.monthBars.append(bar);

        const MonthTarget t = monthTarget(input.specificYield, peak, input.monthWeights, m);
        ViewBar target;
        // Both lists grow by one per closed month, so a month's yield and target bars get the same
        // slot number.
        target.slot = int(r.targetBars.size()) + 1;
        target.value = input.normalised ? t.specificShare : t.wh / 1000.0;
        target.role = ColorRole::YearTargetBars;
        target.opens = month;
        r.targetBars.append(target);
    };
    // Does nothing while the month stays the same, so archived days and samples of one month add
    // up in one bar. A month without lines is never opened and leaves no gap in the slots.
    const auto openMonth = [&](QStringView line) {
        if (line.left(7) == month)
            return;
        if (!month.isEmpty())
            closeMonth();
        month = line.left(7).toString();
        monthEnergy = 0;
        monthDays = 0;
    };

    suite::FieldSplitter fields(QLatin1Char(';'), suite::SplitRule::Loose);

    // Archived days. Once the chart's lines are passed, its whole period was
    // archived and no sample can belong to it.
    bool archivedWhole = false;
    bool seen = false;
    for (qsizetype i = 0; i < model.DaysHist.size(); ++i) {
        const QString &line = model.DaysHist[i];
        if (!belongs(line)) {
            if (seen) {
                // Stays false when the chart's lines run to the end of DaysHist, because later
                // days may then still be among the samples.
                archivedWhole = true;
                break;
            }
            continue;
        }
        seen = true;
        int dayPeak = 0;
        qint64 yield = 0;
        std::optional<qint64> corrected;
        if (readSummary(fields, line, dayPeak, yield)) {
            // openMonth has not run for this line yet, so monthEnergy may still be the previous
            // month's; a day that opens a new month is checked against 0. A rejected line thus
            // opens no month and is not counted as a day.
            const qint64 monthSoFar = QStringView(line).left(7) == month ? monthEnergy : 0;
            corrected = summableYield(yield, korrE, {monthSoFar, inYear(line) ? yearEnergy : 0});
        }
        if (!corrected) {
            r.warnings.append(summaryLineBroken(i));
            continue;
        }
        openMonth(line);
        const qint64 y = *corrected;
        monthEnergy += y;
        ++monthDays;
        if (inYear(line)) {
            peakPower = qMax(peakPower, dayPeak);
            yearEnergy += y;
            ++yearDays;
        }
    }

    QString day; // D, the open day
    qint64 dayMax = 0;
    qsizetype dayMaxLine = 0; // the line that holds the day's maximum
    // Adds the open day's highest energy reading, corrected, to the totals. dayMax is reset before
    // the overflow check so that a rejected day does not carry over into the next one. The first
    // call finds day empty, which does not count towards the year.
    const auto closeDay = [&]() {
        const bool counted = inYear(day);
        const std::optional<qint64> y = summableYield(dayMax, korrE, {monthEnergy, counted ? yearEnergy : 0});
        dayMax = 0;
        if (!y) {
            r.warnings.append(sampleLineBroken(dayMaxLine));
            return;
        }
        monthEnergy += *y;
        if (counted)
            yearEnergy += *y;
    };
    if (!archivedWhole) {
        const SampleList &raw = model.RawData;
        // The samples of the chart's period stand together; the day index
        // finds the first of them ("YYYY-1" is the first day of October to
        // December of the year before).
        const QString start = r.firstQuarter ? previous + QStringLiteral("-1") : year;
        bool seenSample = false;
        for (qsizetype i = FindDayIndex(model.DayIndex, start); i < raw.size(); ++i) {
            const QStringView line = raw[i];
            if (!belongs(line)) {
                if (seenSample)
                    break;
                continue;
            }
            seenSample = true;
            const QStringView date = QStringView(line).left(10);
            if (date != day) {
                // The finished day belongs to the month still open, so it is added before
                // openMonth may close that month. The other way round, the yield of 31 March would
                // land in April.
                closeDay();
                openMonth(line);
                day = date.toString();
                dayMaxLine = i;
                // The day is counted at its first line, before that line is parsed, so a broken
                // sample does not make the month incomplete.
                ++monthDays;
                if (inYear(day))
                    ++yearDays;
            }
            int power = 0;
            qint64 energy = 0;
            if (!readSample(fields, line, power, energy)) {
                r.warnings.append(sampleLineBroken(i));
                continue;
            }
            // The day's yield is its highest reading: 0, 1200, 1100 gives 1200. Broken lines were
            // skipped above and cannot raise it.
            if (energy > dayMax) {
                dayMax = energy;
                dayMaxLine = i;
            }
            if (inYear(line))
                peakPower = qMax(peakPower, power);
        }
    }
    // No later date follows to close the last day, so it is added here, before the check whether
    // its month has produced.
    closeDay();
    // The newest month gets its bars only once it has produced.
    if (!month.isEmpty() && monthEnergy > 0)
        closeMonth();

    // Months are counted from the selector's items, not the bars, which may include the previous
    // year's last quarter. With none, the divisions below give no finite number, which fixedText
    // shows as "-".
    int months = 0;
    for (const QString &item : input.monthItems)
        if (QStringView(item).left(4) == year)
            ++months;
    r.energy = yearEnergy;
    r.dayCount = yearDays;
    r.monthCount = months;

    // Texts.
    const double kWh = double(yearEnergy) / 1000.0;
    r.title = res::rsyearpr + year + QStringLiteral(":  ") + suite::formatGeneral(kWh) + QStringLiteral("kWh");
    r.statusText = res::rsavprodm + QStringLiteral(":  ") + fixedText(kWh / months, 3, QStringLiteral("kWh"));
    r.peakLabel = suite::formatGeneral(peakPower / 1000.0) + QStringLiteral("kW");
    r.energyLabel = suite::formatGeneral(kWh) + QStringLiteral("kWh");
    // Wh per W equals kWh per kWp, so no factor of 1000 is needed.
    r.specificLabel = fixedText(double(yearEnergy) / peak, 3, QStringLiteral("kWh/kWp"));
    r.moneyLabel = fixedText(kWh * readDecimal(input.tariff), 2, input.currency);
    const int yearNumber = suite::toIntDef(year, 0);
    const int daysOfYear = yearNumber >= 1 && suite::isLeapYear(yearNumber) ? 366 : 365;
    // Scales the average day up to the whole year: 2000000 Wh at 4000 W is 500, over 100 days 5 a
    // day, times 365 gives 1825.
    r.projectedLabel = fixedText(double(yearEnergy) / peak / yearDays * daysOfYear, 3, QStringLiteral("kWh/kWp"));

    // Lines: the average month against a twelfth of the planned year.
    const double specificYield = readDecimal(input.specificYield);
    // Both sides are Wh per month: 900 kWh/kWp at 4000 W gives 300000. The line positions below
    // are in kWh, hence the 12000 there.
    r.average.role =
        specificYield * peak / 12.0 < double(yearEnergy) / months ? ColorRole::TargetReached : ColorRole::TargetMissed;
    r.target.role = ColorRole::TargetLine;
    if (input.normalised) {
        r.average.position = double(yearEnergy) / peak / months;
        r.target.position = specificYield / 12.0;
    } else {
        r.average.position = kWh / months;
        r.target.position = specificYield * peak / 12000.0;
    }
    // A zero month count or peak power can leave a position that is not finite; such a line is
    // switched off.
    r.average.active = std::isfinite(r.average.position);
    r.target.active = std::isfinite(r.target.position);
    return r;
}

} // namespace lumora
