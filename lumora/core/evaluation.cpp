#include "evaluation.h"

#include "convert.h"
#include "datetime.h"
#include "errors.h"
#include "fields.h"
#include "helpers.h"
#include "numfmt.h"
#include "texts.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr qsizetype kPrefetchAhead = 16;

// The number of ";" in a text, or -1 when it holds a blank or a quote (the
// loose rule then needs the general splitter). Eight characters at a time
// where the CPU allows: every sample is counted on every evaluation.
qsizetype countSeparators(const char16_t *p, qsizetype n)
{
    qsizetype count = 0;
    qsizetype k = 0;
#if defined(__SSE2__)
    const __m128i separator = _mm_set1_epi16(short(u';'));
    const __m128i quote = _mm_set1_epi16(short(u'"'));
    const __m128i blank = _mm_set1_epi16(short(u' '));
    const __m128i zero = _mm_setzero_si128();
    for (; k + 8 <= n; k += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k));
        // unsigned c - ' ' saturates to 0 exactly for c <= ' '
        const __m128i odd = _mm_or_si128(_mm_cmpeq_epi16(a, quote), _mm_cmpeq_epi16(_mm_subs_epu16(a, blank), zero));
        if (_mm_movemask_epi8(odd) != 0)
            return -1;
        count += __builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(a, separator)))) / 2;
    }
#endif
    for (; k < n; ++k) {
        if (p[k] <= u' ' || p[k] == u'"')
            return -1;
        if (p[k] == u';')
            ++count;
    }
    return count;
}

// The fields of a sample or summary line, split with the loose rule (a
// blank also ends a field). Lines the readers write hold neither blanks nor
// quotes; for them the loose rule is a plain cut at ";", done here without
// the general splitter, since the evaluation walks every sample on every read.
class LineFields {
public:
    // Splits a record so that fields 0 .. need-1 can be asked for, and checks
    // that it has exactly fieldCount fields (at most 16); throws
    // suite::FieldError otherwise.
    void splitRecord(QStringView line, int fieldCount, int need)
    {
        m_general = false;
        const qsizetype n = line.size();
        const char16_t *chars = line.utf16();
        int count = 0;
        qsizetype i = 0;
        if (n > 0) {
            qsizetype start = 0;
            for (;; ++i) {
                const char16_t c = i < n ? chars[i] : u';';
                if (c == u';') {
                    m_quick[count++] = QStringView(chars + start, i - start);
                    if (count >= need || i >= n)
                        break;
                    start = i + 1;
                } else if (c <= u' ' || c == u'"') {
                    count = -1;
                    break;
                }
            }
        }
        if (count == need && i < n) {
            // The fields after those asked for are only counted.
            const qsizetype separators = countSeparators(chars + i + 1, n - i - 1);
            count = separators < 0 ? -1 : int(qMin<qsizetype>(need + 1 + separators, fieldCount + 1));
        }
        if (count < 0) {
            m_general = true;
            // One field more than the record has tells a broken one; the rest
            // of a long line is never split.
            count = int(m_splitter.split(line, fieldCount + 1));
        }
        m_count = qMin(count, m_general ? kMaxFields : need);
        if (count != fieldCount)
            throw suite::FieldError(QStringLiteral("%1 fields where a record has %2").arg(count).arg(fieldCount));
    }

    QStringView operator[](int i) const
    {
        if (i >= m_count)
            throw suite::FieldError(QStringLiteral("List index (%1) out of bounds").arg(i));
        return m_general ? m_splitter.field(i) : m_quick[i];
    }

private:
    static constexpr int kMaxFields = 16;
    suite::FieldSplitter m_splitter{QLatin1Char(';'), suite::SplitRule::Loose};
    QStringView m_quick[kMaxFields];
    int m_count = 0;
    bool m_general = false;
};

// Characters 6 and 7 of a date, the month, as a number 1 to 12; throws
// suite::ConversionError otherwise.
int monthOf(QStringView date)
{
    const QStringView text = date.mid(5, 2);
    const int month = suite::toInt(text);
    if (month < 1 || month > 12)
        throw suite::ConversionError(QStringLiteral("\"%1\" is an invalid month").arg(text));
    return month;
}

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

// Two dates lie in the same calendar month. The year counts too: data that
// resume after a gap of a year or more start a month of their own.
bool sameMonth(QStringView a, QStringView b)
{
    return a.left(7) == b.left(7);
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

qint64 CorrectedDayYield(qint64 yield, std::optional<double> korrE)
{
    if (!korrE)
        return yield;
    return yield + suite::roundHalfEven(double(yield) * *korrE / 100.0);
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
    return date.mid(8, 2).toString() + u'.' + date.mid(5, 2).toString() + u'.' + date.mid(2, 2).toString();
}

QString PortalDayLine(QStringView date, qint64 yield, int peak)
{
    return QStringLiteral("da[dx++]=\"") + PortalDate(date) + u'|' + QString::number(yield) + u';'
           + QString::number(peak) + u'"';
}

QString PortalMonthLine(QStringView date, qint64 yield)
{
    return QStringLiteral("mo[mx++]=\"") + PortalDate(date) + u'|' + QString::number(yield) + u'"';
}

ActiveStrings FindActiveStrings(const SampleList &rawData, ReportSink &sink)
{
    ActiveStrings result;
    LineFields fields;
    for (qsizetype i = rawData.size() - 1; i >= 0; --i) {
        try {
            fields.splitRecord(rawData[i], record::RawFieldCount, record::U_DC_3 + 1);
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
        return MonthTargetKWh(t.SpecificYieldTarget, t.PlantPeakPower, settings.monthWeights, monthOf(date));
    };
    t.MonthTarget = targetOf(rawData.first());
    const std::optional<double> korrE = ReadYieldCorrection(settings.korrEText);

    QStringList portalDays;   // oldest first, turned round at the end
    QStringList portalMonths; // oldest first
    QString lastDate;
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
                if (!lastDate.isEmpty() && !sameMonth(lastDate, line)) {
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
                lastDate = line.left(10);
            } catch (const suite::Error &) {
                sink.reportError(kHistLineBroken + QString::number(i + 1));
            }
        }
    }
    if (lastDate.isEmpty())
        t.DayCount = 1;

    // Samples.
    model.DayIndex.clear();
    QStringList dates;
    qint64 dayEnergy = 0;
    int dayPeak = 0;
    int monthDays = 1;
    for (qsizetype i = 0; i < rawData.size(); ++i) {
        const QStringView line = rawData[i];
        // The lines lie scattered on the heap and the walk over each is too
        // long for the processor to reach the next line by itself.
        if (i + kPrefetchAhead < rawData.size()) {
            const QChar *ahead = rawData[i + kPrefetchAhead].constData();
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 32); // E_DAY may end in the next cache line
        }
        const QStringView date = QStringView(line).left(10);
        // The day selector offers the date even when the line is broken.
        if (dates.isEmpty() || dates.last() != date)
            dates.append(date.toString());
        try {
            fields.splitRecord(line, record::RawFieldCount, record::E_DAY + 1);
            const int power = suite::toInt(fields[record::P_AC]);
            const int energy = suite::toInt(fields[record::E_DAY]);
            t.PeakPowerMax = qMax(t.PeakPowerMax, power);
            if (date != lastDate) {
                if (!lastDate.isEmpty()) {
                    const bool newMonth = !sameMonth(lastDate, date);
                    // Taken before the day closes: a date whose month is no
                    // number then leaves the open day as it is.
                    const double target = newMonth ? targetOf(date) : 0.0;
                    const qint64 yield = CorrectedDayYield(dayEnergy, korrE);
                    monthSum += yield;
                    t.TotalYield += yield;
                    if (yield > 1)
                        portalDays.append(PortalDayLine(lastDate, yield, dayPeak));
                    if (newMonth) {
                        const int year = suite::toIntDef(QStringView(lastDate).left(4), 0);
                        const int month = suite::toIntDef(QStringView(lastDate).mid(5, 2), 0);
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
                lastDate = date.toString();
                model.DayIndex.append(lastDate + QString::number(i));
            }
            dayPeak = qMax(dayPeak, power);
            t.BestDayYield = qMax<qint64>(t.BestDayYield, energy);
            dayEnergy = qMax<qint64>(dayEnergy, energy);
        } catch (const suite::Error &) {
            sink.reportError(brokenSample(line, i));
        }
    }
    if (logTargets)
        sink.protocol(QString());

    // The last day stays open after the pass.
    const int lastYear = suite::toIntDef(QStringView(lastDate).left(4), 0);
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
    result.lastDate = lastDate;
    result.lastSampleTime = rawData.last().mid(11, 5).toString();

    // A plant without a peak power has no per-kWp figures.
    const double perPeak = t.PlantPeakPower != 0 ? double(t.TotalYield) / double(t.PlantPeakPower) : 0.0;
    t.ProjectedSpecificYield = perPeak / double(t.DayCount) * double(t.DaysInLastYear);
    if (hooks.afterPasses)
        hooks.afterPasses(result);

    result.dayKeys = sortedDistinct(dates);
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
