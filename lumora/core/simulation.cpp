/*
 * Works out what a plant would have yielded had its power been capped at a fraction of its peak,
 * and builds the texts and file lines that report it. RunSimulation leads the way: the limit comes
 * first, then the heading, then one pass over the samples. The result text, the file lines and the
 * file name are derived from that pass only if it completed. Nothing is written to disk here; the
 * caller gets it all in SimulationRun.
 */
#include "simulation.h"

#include "convert.h"
#include "datetime.h"
#include "errors.h"
#include "fields.h"
#include "helpers.h"
#include "model.h"
#include "numfmt.h"
#include "texts.h"

#include <QDir>

namespace lumora {

namespace {

constexpr double kLimitFraction[kSimulationLimitCount] = {0.5, 0.6, 0.7, 0.8};
constexpr double kSecondsPerHour = 3600.0;

QString kWh(double wh)
{
    return suite::formatFixed(wh / 1000.0, 3);
}
QString percent(double value)
{
    return suite::formatFixed(value, 2);
}

// A month or a run without any energy has lost nothing; dividing by its zero
// energy would write "nan" into the file.
double lossPercent(double measured, double capped)
{
    return measured != 0 ? (measured - capped) / measured * 100.0 : 0.0;
}

// The item needs one character in front of its two digits: " 70%" gives "70".
QString limitDigits(const QString &limitItem)
{
    return limitItem.mid(1, 2);
}

QString valueColumns(double measured, double capped)
{
    return kWh(measured) + QLatin1Char(';') + kWh(capped) + QLatin1Char(';') + percent(lossPercent(measured, capped));
}

} // namespace

// The result is in the unit of the peak: 4231 with index 2 gives 4231 * 0.7 = 2961.7. An index
// outside the table, such as -1 for no choice, throws before the table is read.
double SimulationLimit(const QString &peakText, int limitIndex)
{
    const int peak = suite::toInt(peakText);
    if (limitIndex < 0 || limitIndex >= kSimulationLimitCount)
        throw suite::ConversionError(QStringLiteral("no power limit chosen"));
    return peak * kLimitFraction[limitIndex];
}

// Sums each day on its own and adds it to the month and to the run when the date changes. A day is
// a run of neighbouring lines with the same date, so the samples must lie in date order. An empty
// list gives a complete pass without months.
SimulationPass RunSimulationPass(const SampleList &rawData, double limit)
{
    using namespace record;
    SimulationPass r;
    suite::FieldSplitter fields(QLatin1Char(';'), suite::SplitRule::Loose);
    double dayMeasured = 0, dayCapped = 0;
    double monthMeasured = 0, monthCapped = 0;
    bool started = false; // the first line always starts a day
    // Both are views into the lines of rawData, not copies, so the list must not change during the
    // pass.
    SampleText currentDate;
    SampleText currentMonth;
    QString widened; // a sample line in UTF-16, as the splitter reads it

    // Reads the current month and its sums, so it has to run before these are reset.
    const auto closeMonth = [&] {
        r.months.append(SimulationMonth{currentMonth.toString(), monthMeasured, monthCapped});
    };

    try {
        for (const SampleText line : rawData) {
            fields.split(line.widen(widened));
            // Cut from the line and not from the widened buffer, which the next line overwrites
            // while currentDate is still needed.
            const SampleText date = line.left(10);
            if (!started || date != currentDate) {
                started = true;
                // The day just ended still belongs to the current month.
                monthMeasured += dayMeasured;
                r.measured += dayMeasured;
                monthCapped += dayCapped;
                r.capped += dayCapped;
                // Seven characters include the year, so the same month of another year counts as a
                // new one. On the first line currentMonth is still empty and no month is closed.
                const SampleText month = line.left(7);
                if (month != currentMonth) {
                    if (!currentMonth.isEmpty())
                        closeMonth();
                    currentMonth = month;
                    monthMeasured = 0;
                    monthCapped = 0;
                }
                currentDate = date;
                dayMeasured = 0;
                dayCapped = 0;
            }
            const int power = suite::toInt(fields.field(P_AC));
            const int interval = suite::toInt(fields.field(INTERVAL));
            // Power times seconds, divided by 3600, gives watt hours: 3000 W over 300 s are 250
            // Wh. The product is formed in 64 bits because it can exceed the range of int.
            const double energy = double(qint64(power) * interval) / kSecondsPerHour;
            dayMeasured += energy;
            // Only samples at or above the limit are cut: with a limit of 2100, the 250 Wh above
            // become 2100 * 300 / 3600 = 175 Wh, a loss of 75 Wh.
            dayCapped += power >= limit ? limit * interval / kSecondsPerHour : energy;
            if (dayMeasured - dayCapped > r.maxDailyLoss)
                r.maxDailyLoss = dayMeasured - dayCapped;
        }
    } catch (const suite::Error &e) {
        // Months closed before the bad line stay in the result, but complete is not set, and
        // RunSimulation then builds no file lines.
        r.error = e.message();
        return r;
    }

    // No change of date follows the last day, so it is added here.
    monthMeasured += dayMeasured;
    r.measured += dayMeasured;
    monthCapped += dayCapped;
    r.capped += dayCapped;
    // The last month is listed only if it has energy, whereas a month closed inside the loop is
    // listed even with none.
    if (!currentMonth.isEmpty() && monthMeasured > 0)
        closeMonth();
    r.complete = true;
    return r;
}

SimulationTexts SimulationHeading(const QString &limitItem, double limit, const QDate &today)
{
    const QString limitText = res::rsreduct + kWh(limit) + QStringLiteral("kW");
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    SimulationTexts t;
    t.title = res::rslimit + limitItem + limitText;
    t.protocol = res::rslimit + limitItem + QLatin1Char(' ') + limitText + QStringLiteral("  ") + day;
    // Three lines: the description with the date in its fourth column, an empty line, and the
    // column titles, whose order must match valueColumns.
    t.header = {res::rslimit + limitItem + QLatin1Char(';') + limitText + QStringLiteral(";;") + day, QString(),
                QStringLiteral("Monat;") + res::rsertrag + QStringLiteral(" [kWh];") + res::rsertrag + limitItem
                    + QStringLiteral(" [kWh];Verlust [%]")};
    return t;
}

// RunSimulation calls this after SimulationLimit has thrown, so the limit shown is the initial one
// of SimulationRun.
QString SimulationInitError(double limit)
{
    return QStringLiteral("InitError! Limit: ") + suite::formatFixed(limit, 0) + QStringLiteral("W");
}

QString SimulationMonthLine(const SimulationMonth &month)
{
    QString name;
    // A shorter key, or one that decodes to 0, leaves the name empty; the line then starts with
    // the blank and the year.
    if (month.key.size() > 6) {
        const DateTime first = DecodeDateKey(month.key);
        if (first != 0)
            name = suite::formatDateTime(u"mmm", first);
    }
    return name + QLatin1Char(' ') + month.key.left(4) + QLatin1Char(';') + valueColumns(month.measured, month.capped);
}

// Gives the share that was kept, while the file lists the share lost: 8 of 10 kWh read 80.00 here
// and 20.00 there.
QString SimulationResultText(const QString &limitItem, const SimulationPass &pass)
{
    // Without any energy nothing was lost: all of it was kept.
    const double kept = pass.measured != 0 ? pass.capped / pass.measured * 100.0 : 100.0;
    return QStringLiteral("Ertrag bei") + limitItem + QStringLiteral("-Regel: ") + kWh(pass.capped)
           + QStringLiteral("kWh statt ") + kWh(pass.measured) + QStringLiteral("kWh (") + percent(kept)
           + QStringLiteral("%)");
}

QStringList SimulationClosingLines(const SimulationPass &pass)
{
    // The total has the same four columns as the month lines above it.
    return {QStringLiteral("Total;") + valueColumns(pass.measured, pass.capped), QString(),
            res::rsmaxdelta + kWh(pass.maxDailyLoss) + QStringLiteral("kWh")};
}

QStringList SimulationFileLines(const SimulationTexts &heading, const SimulationPass &pass)
{
    QStringList lines = heading.header;
    for (const SimulationMonth &month : pass.months)
        lines.append(SimulationMonthLine(month));
    lines += SimulationClosingLines(pass);
    return lines;
}

QString SimulationFileName(const QString &directory, const QString &limitItem, const QDate &today)
{
    // Without a data directory the name would point into the program's
    // working folder.
    if (directory.trimmed().isEmpty())
        return QString();
    // On 5 March 2024 the item " 70%" gives a name that starts with "20240305_" and ends with
    // "70.csv"; a second run with the same limit on that day gets the same name.
    return QDir(directory).filePath(today.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + res::rsanalyse
                                    + limitDigits(limitItem) + QStringLiteral(".csv"));
}

SimulationRun RunSimulation(const SampleList &rawData, const SimulationInput &input)
{
    SimulationRun run;
    try {
        run.limit = SimulationLimit(input.peakText, input.limitIndex);
    } catch (const suite::ConversionError &) {
        // Capping at a limit nobody chose would write a result file of
        // made-up losses: the run ends with the message.
        run.initError = SimulationInitError(run.limit);
        return run;
    }
    run.heading = SimulationHeading(input.limitItem, run.limit, input.today);
    run.pass = RunSimulationPass(rawData, run.limit);
    // The caller still finds the heading and the error text of the pass.
    if (!run.pass.complete)
        return run;
    run.resultText = SimulationResultText(input.limitItem, run.pass);
    run.fileLines = SimulationFileLines(run.heading, run.pass);
    run.fileName = SimulationFileName(input.directory, input.limitItem, input.today);
    return run;
}

} // namespace lumora
