#include "evaluation.h"

#include "convert.h"
#include "datetime.h"
#include "errors.h"
#include "fields.h"
#include "helpers.h"
#include "linefields.h"
#include "numfmt.h"
#include "samplepass.h"
#include "texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lumora {

namespace {

// Messages of bad input lines. They are fixed German texts of the program,
// not resource texts.
const QString kFileBroken = QStringLiteral("Datei defekt");
const QString kHistLineBroken = QStringLiteral("(1) Eingabedatei defekt, Zeile ");
const QString kSampleLineBroken = QStringLiteral("(2) Eingabedatei defekt, ");
const QString kDaysRecordedBy = QStringLiteral(" Tage aufgezeichnet durch ");

// A string counts as producing above this AC power (W).
constexpr int kProductivePower = 100;

// A broken sample is named by its date and time, which the owner finds in
// the day view and in the day file it came from; its number in the sample
// list is a line of no file once several day files were read. Only a line
// without a date and time that exist is named by that number.
QString brokenSample(QStringView line, qsizetype index)
{
    if (StartsWithSampleDateAndTime(line))
        return kSampleLineBroken + QStringLiteral("Messwert vom ") + line.left(10).toString() + u' '
               + line.mid(11, 5).toString();
    return kSampleLineBroken + QStringLiteral("Messwert Nr. ") + QString::number(index + 1);
}

// Appends a number in decimal, as QString::number writes it, without a
// string of its own: the portal lines and the day index are built for every
// day of the data on every evaluation.
void appendNumber(QString &text, qint64 value)
{
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    text.append(QLatin1String(digits, written.ptr - digits));
}

// "dd.mm.yy" of a date "YYYY-MM-DD".
void appendPortalDate(QString &text, QStringView date)
{
    text.append(date.mid(8, 2));
    text.append(u'.');
    text.append(date.mid(5, 2));
    text.append(u'.');
    text.append(date.mid(2, 2));
}

// A portal line up to its yield: the entry into the file's array, the date
// and the yield.
QString portalLineStart(QStringView entry, QStringView date, qint64 yield)
{
    QString line;
    line.reserve(32);
    line.append(entry);
    appendPortalDate(line, date);
    line.append(u'|');
    appendNumber(line, yield);
    return line;
}

double readDecimal(const QString &text)
{
    double value = 0;
    return suite::tryToDouble(FixDecimalSeparator(text), value) ? value : 0.0;
}

QString sollLine(QStringView date, double target)
{
    return res::rssoll + u' ' + date.left(7).toString() + QStringLiteral(": ") + suite::formatFixed(target, 3)
           + QStringLiteral("kWh");
}

// The string voltage says the string delivers. A zero may come as "0" or as
// a run of zeros, so the field is read as a number; a field that is no
// number at all keeps the old rule of sorting after "0".
bool stringProduces(QStringView voltage)
{
    qint64 value = 0;
    if (suite::tryToInt64(voltage, value))
        return value > 0;
    return voltage.compare(u"0") > 0;
}

QStringList sortedDistinct(QStringList list)
{
    // The dates of the samples come in order as a rule, and a sorted list
    // keeps its order under the sort.
    if (!std::is_sorted(list.cbegin(), list.cend()))
        std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// The keys of the month and year selectors: the distinct prefixes of the
// summaries and of the days.
QStringList prefixKeys(const QStringList &daysHist, const QStringList &dayKeys, int length)
{
    QStringList keys;
    QString last;
    const auto add = [&](const QString &line) {
        const QStringView prefix = QStringView(line).left(length);
        if (prefix != last) {
            last = prefix.toString();
            keys.append(last);
        }
    };
    for (const QString &line : daysHist)
        add(line);
    for (const QString &day : dayKeys)
        add(day);
    return sortedDistinct(keys);
}

} // namespace

std::optional<double> ReadYieldCorrection(const QString &text)
{
    double value = 0;
    if (!suite::tryToDouble(FixDecimalSeparator(text), value))
        return std::nullopt;
    return value;
}

std::optional<qint64> TryCorrectedDayYield(qint64 yield, std::optional<double> korrE)
{
    if (!korrE)
        return yield;
    const double correction = double(yield) * *korrE / 100.0;
    // 2^63: beyond it (or not finite) the correction has no integer value.
    if (!(std::fabs(correction) < 9223372036854775808.0))
        return std::nullopt;
    qint64 corrected = 0;
    if (__builtin_add_overflow(yield, suite::roundHalfEven(correction), &corrected))
        return std::nullopt;
    return corrected;
}

qint64 CorrectedDayYield(qint64 yield, std::optional<double> korrE)
{
    if (const std::optional<qint64> corrected = TryCorrectedDayYield(yield, korrE))
        return *corrected;
    throw suite::ConversionError(
        QStringLiteral("%1 Wh corrected by %2 % is out of range").arg(yield).arg(suite::formatGeneral(*korrE)));
}

qint64 CorrectedDayYield(qint64 yield, const QString &korrEText)
{
    return CorrectedDayYield(yield, ReadYieldCorrection(korrEText));
}

double MonthTargetKWh(double specificYieldTarget, int plantPeakPower, const QStringList &monthWeights, int month)
{
    const int sum = SumSollertrag(monthWeights);
    // With no weights there is no share of the year to give a month.
    if (sum == 0 || month < 1 || month > 12)
        return 0;
    const int weight = month - 1 < monthWeights.size() ? suite::toIntDef(monthWeights[month - 1], 0) : 0;
    return specificYieldTarget * double(plantPeakPower) * double(weight) / double(sum) / 1000.0;
}

QString PortalDate(QStringView date)
{
    QString text;
    text.reserve(8);
    appendPortalDate(text, date);
    return text;
}

QString PortalDayLine(QStringView date, qint64 yield, int peak)
{
    QString line = portalLineStart(u"da[dx++]=\"", date, yield);
    line.append(u';');
    appendNumber(line, peak);
    line.append(u'"');
    return line;
}

QString PortalMonthLine(QStringView date, qint64 yield)
{
    QString line = portalLineStart(u"mo[mx++]=\"", date, yield);
    line.append(u'"');
    return line;
}

ActiveStrings FindActiveStrings(const SampleList &rawData, ReportSink &sink)
{
    ActiveStrings result;
    LineFields fields;
    for (qsizetype i = rawData.size() - 1; i >= 0; --i) {
        try {
            fields.splitRecord(QStringView(rawData[i]), record::RawFieldCount, record::U_DC_3 + 1);
            if (suite::toInt(fields[record::P_AC]) <= kProductivePower)
                continue;
            // All three voltages are taken before any is applied, so that a
            // line missing one of them changes nothing and the walk goes on.
            const std::array<QStringView, 3> voltages{fields[record::U_DC_1], fields[record::U_DC_2],
                                                      fields[record::U_DC_3]};
            result.productiveSampleFound = true;
            for (int s = 0; s < 3; ++s) {
                result.active[s] = stringProduces(voltages[s]);
                result.zeroPeak[s] = !result.active[s];
                if (result.active[s])
                    ++result.count;
            }
            break;
        } catch (const suite::Error &) {
            sink.reportError(kFileBroken);
        }
    }
    return result;
}

EvaluationResult EvaluateAndPublish(DataModel &model, const EvaluationSettings &settings, ReportSink &sink,
                                    const EvaluationHooks &hooks)
{
    EvaluationResult result;
    sink.processEvents();
    const SampleList &rawData = model.RawData;
    const QStringList &daysHist = model.DaysHist;
    if (rawData.size() < 2)
        return result;
    result.ran = true;
    EvaluationTotals &t = result.totals;
    t.PlantPeakPower = suite::toInt(settings.peakText);

    result.strings = FindActiveStrings(rawData, sink);
    result.labels.strings = res::rsstrings + QStringLiteral(": ") + QString::number(result.strings.count);
    result.storedNumStrings = QString::number(result.strings.count);
    if (hooks.afterActiveStrings)
        hooks.afterActiveStrings(result);

    const bool logTargets = settings.downloadRunCount < 2;
    if (logTargets)
        sink.protocol(QString());
    t.SpecificYieldTarget = readDecimal(settings.specificYieldText);
    const auto targetOf = [&](QStringView date) {
        return MonthTargetKWh(t.SpecificYieldTarget, t.PlantPeakPower, settings.monthWeights, MonthOfDate(date));
    };
    t.MonthTarget = targetOf(rawData.first());
    const std::optional<double> korrE = ReadYieldCorrection(settings.korrEText);

    QStringList portalDays;   // oldest first, turned round at the end
    QStringList portalMonths; // oldest first
    QStringView lastDate;     // into DaysHist or RawData, which stay unchanged here
    qint64 monthSum = 0;
    LineFields fields;

    // Archived days.
    t.DayCount = int(daysHist.size());
    if (!daysHist.isEmpty()) {
        t.MonthTarget = targetOf(daysHist.first());
        for (qsizetype i = 0; i < daysHist.size(); ++i) {
            const QString &line = daysHist[i];
            try {
                fields.splitRecord(line, record::HistFieldCount, record::HistYield + 1);
                t.PeakPowerMax = qMax(t.PeakPowerMax, suite::toInt(fields[record::HistPeak]));
                const qint64 yield = CorrectedDayYield(suite::toInt(fields[record::HistYield]), korrE);
                // The month closes only once the line is known to be good, so
                // a broken line cannot close the same month twice.
                if (!lastDate.isEmpty() && !SameMonth(lastDate, line)) {
                    const double target = targetOf(line);
                    portalMonths.append(PortalMonthLine(lastDate, monthSum));
                    t.MonthTarget = target;
                    if (logTargets)
                        sink.protocol(sollLine(line, t.MonthTarget));
                    monthSum = 0;
                }
                t.BestDayYield = qMax(t.BestDayYield, yield);
                t.TotalYield += yield;
                monthSum += yield;
                lastDate = QStringView(line).left(10);
            } catch (const suite::Error &) {
                sink.reportError(kHistLineBroken + QString::number(i + 1));
            }
        }
    }
    if (lastDate.isEmpty())
        t.DayCount = 1;

    // Samples: their scan runs on all cores; the days it found are closed
    // here in their order, and the messages go out in the order of the
    // samples that cause them.
    model.DayIndex.clear();
    const SampleScan scan = ScanSamples(rawData, lastDate);
    t.PeakPowerMax = qMax(t.PeakPowerMax, scan.peakPowerMax);
    t.BestDayYield = qMax(t.BestDayYield, scan.bestEnergy);
    qsizetype nextBroken = 0;
    const auto reportBrokenBefore = [&](qsizetype index) {
        for (; nextBroken < scan.broken.size() && scan.broken[nextBroken] < index; ++nextBroken) {
            const qsizetype i = scan.broken[nextBroken];
            sink.reportError(brokenSample(QStringView(rawData[i]), i));
        }
    };
    qint64 dayEnergy = 0;
    int dayPeak = 0;
    int monthDays = 1;
    for (const SampleDay &day : scan.days) {
        reportBrokenBefore(day.first);
        if (!day.continuesOpenDay) {
            const QStringView date = day.date.view();
            if (!lastDate.isEmpty()) {
                const bool newMonth = !SameMonth(lastDate, date);
                // The scan let no day of a month that is no number open.
                const double target = newMonth ? targetOf(date) : 0.0;
                const qint64 yield = CorrectedDayYield(dayEnergy, korrE);
                monthSum += yield;
                t.TotalYield += yield;
                if (yield > 1)
                    portalDays.append(PortalDayLine(lastDate, yield, dayPeak));
                if (newMonth) {
                    const int year = suite::toIntDef(lastDate.left(4), 0);
                    const int month = suite::toIntDef(lastDate.mid(5, 2), 0);
                    if (month >= 1 && month <= 12 && monthDays == suite::daysInMonth(year, month))
                        t.LastFullMonthYield = monthSum;
                    portalMonths.append(PortalMonthLine(lastDate, monthSum));
                    t.MonthTarget = target;
                    if (logTargets)
                        sink.protocol(sollLine(date, t.MonthTarget));
                    monthSum = 0;
                    monthDays = 0;
                }
                ++t.DayCount;
                ++monthDays;
                dayEnergy = 0;
                dayPeak = 0;
            }
            lastDate = date;
            QString entry;
            entry.reserve(date.size() + 10);
            entry.append(date);
            appendNumber(entry, day.first);
            model.DayIndex.append(entry);
        }
        dayPeak = qMax(dayPeak, day.peak);
        dayEnergy = qMax(dayEnergy, day.energy);
    }
    reportBrokenBefore(rawData.size());
    if (logTargets)
        sink.protocol(QString());

    // The last day stays open after the pass.
    const int lastYear = suite::toIntDef(lastDate.left(4), 0);
    t.DaysInLastYear = suite::isLeapYear(lastYear) ? 366 : 365;
    t.LastDayYield = CorrectedDayYield(dayEnergy, korrE);
    t.LastDayPeak = dayPeak;
    t.CurrentMonthYield = monthSum + t.LastDayYield;
    t.TotalYield += t.LastDayYield;
    portalDays.append(PortalDayLine(lastDate, t.LastDayYield, t.LastDayPeak));
    portalMonths.append(PortalMonthLine(lastDate, t.CurrentMonthYield));
    std::reverse(portalDays.begin(), portalDays.end());
    std::reverse(portalMonths.begin(), portalMonths.end());
    result.portalDayLines = std::move(portalDays);
    result.portalMonthLines = std::move(portalMonths);
    result.lastDate = lastDate.toString();
    result.lastSampleTime = rawData.last().mid(11, 5).toString();

    // A plant without a peak power has no per-kWp figures.
    const double perPeak = t.PlantPeakPower != 0 ? double(t.TotalYield) / double(t.PlantPeakPower) : 0.0;
    t.ProjectedSpecificYield = perPeak / double(t.DayCount) * double(t.DaysInLastYear);
    if (hooks.afterPasses)
        hooks.afterPasses(result);

    result.dayKeys = sortedDistinct(scan.dates);
    result.monthKeys = prefixKeys(daysHist, result.dayKeys, 7);
    result.yearKeys = prefixKeys(daysHist, result.dayKeys, 4);
    result.shownDay = result.dayKeys.isEmpty() ? QString() : result.dayKeys.last();
    result.shownMonth = result.monthKeys.isEmpty() ? QString() : result.monthKeys.last();
    result.shownYear = result.yearKeys.isEmpty() ? QString() : result.yearKeys.last();

    result.storedInverterName = settings.inverterName;
    result.storedInverterID = settings.inverterID;

    YieldLabels &labels = result.labels;
    labels.energy = suite::formatGeneral(double(t.TotalYield) / 1000.0) + QStringLiteral("kWh");
    labels.normalisedEnergy = suite::formatFixed(perPeak, 3) + QStringLiteral("kWh/kWp");
    labels.peakPower = suite::formatGeneral(double(t.PeakPowerMax) / 1000.0) + QStringLiteral(" kWp");
    labels.money =
        suite::formatFixed(double(t.TotalYield) / 1000.0 * readDecimal(settings.tariffText), 2) + settings.currencyText;
    labels.specificYield = suite::formatFixed(t.ProjectedSpecificYield, 3) + QStringLiteral("kWh/kWp");

    result.closingProtocol = {QString::number(t.DayCount) + kDaysRecordedBy + settings.inverterName, QString()};
    return result;
}

} // namespace lumora
