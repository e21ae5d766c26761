/*
 * Turns the stored samples of one day into what a redraw of the day chart shows: curves, error
 * marks, titles and labels. ComputeDayChart fixes the mode and titles first, walks the day's lines
 * once while gathering points and maxima, and derives yields, labels and the sweep curves only
 * after that walk. A conversion error inside the walk ends it early and returns what was gathered
 * so far. The other functions keep no state between calls and depend only on their arguments.
 */
#include "dayview.h"

#include "convert.h"
#include "errors.h"
#include "fields.h"
#include "helpers.h"
#include "numfmt.h"
#include "texts.h"

#include <algorithm>

namespace lumora {

using namespace record;

namespace {

// Exclusive limit: a reading of exactly 2000 does not count as the smallest sweep voltage.
constexpr int kSweepLowestVoltage = 2000; // 200.0 V in 0.1 V
// Start value of the running minimum. If no reading replaces it and the largest is at most 2000,
// SweepBounds gives from = 9900 and to = 2100 at most, an empty range.
constexpr int kNoVoltageAbove = 9999;

// Reports an unreadable text through ok and returns 0 for it, so the caller decides whether that
// matters.
double readReal(const QString &text, bool &ok)
{
    double v = 0;
    ok = suite::tryToDouble(FixDecimalSeparator(text), v);
    return ok ? v : 0.0;
}

// The fields of one string in a RawDataRecord.
constexpr RawField kVoltageField[3] = {U_DC_1, U_DC_2, U_DC_3};
// Same order as kVoltageField: index k must name the same string in both, because their values are
// multiplied.
constexpr RawField kCurrentField[3] = {I_DC_1, I_DC_2, I_DC_3};

} // namespace

// Reads the digits at positions 0-1 and 3-4 only; the separator is not checked and anything after
// the minutes is ignored. "12:30" gives 12.5 / 24, about 0.5208.
double SampleTimeOfDay(QStringView time)
{
    if (time.size() < 5)
        return 0;
    int h = 0, m = 0;
    DateTime t = 0;
    if (!suite::tryToInt(time.mid(0, 2), h) || !suite::tryToInt(time.mid(3, 2), m)
        || !suite::tryEncodeTime(h, m, 0, 0, t))
        return 0;
    return t;
}

// With n = 3, samples of 900, 1200 and 1500 W give one point of 1.2 kW at the third sample's X. If
// n exceeds the number of samples, the curve is empty.
QList<QPointF> SmoothPower(const QList<QPointF> &samples, int n)
{
    QList<QPointF> out;
    if (n <= 1) {
        out.reserve(samples.size());
        for (const QPointF &s : samples)
            out.append(QPointF(s.x(), s.y() / 1000.0));
        return out;
    }
    out.reserve(samples.size() / n + 1);
    double sum = 0;
    int inGroup = 0;
    for (const QPointF &s : samples) {
        sum += s.y();
        if (++inGroup == n) {
            out.append(QPointF(s.x(), sum / n / 1000.0));
            sum = 0;
            inGroup = 0;
        }
    }
    return out;
}

// 2345 and 5120 give 2300 to 5200. The upper bound is above the largest reading even when that is
// a whole step: 5100 also gives 5200. Widening before the addition keeps the largest int from
// overflowing.
SweepRange SweepBounds(int smallestAbove200V, int largest)
{
    return SweepRange{qint64(smallestAbove200V / 100) * 100, (qint64(largest) / 100 + 1) * 100};
}

std::array<QList<QPointF>, 3> SweepPoints(const QList<SweepSample> &samples, SweepRange range)
{
    // Walking every 0.1 V step over every sample gives the points ordered by
    // voltage, samples in collection order and strings in order within one
    // voltage. A stable sort of the readings in that collection order gives
    // the same sequence without the step loop.
    struct Reading {
        int voltage;
        int string;
        double power;
    };
    std::vector<Reading> readings;
    readings.reserve(size_t(samples.size()) * 3);
    for (const SweepSample &s : samples)
        for (int k = 0; k < 3; ++k) {
            // Tenths of a volt times milliamperes are 1/10000 W, so 4000 and 5000 give 2000 W. The
            // factors become double first, as their int product could overflow.
            const int u = s.voltage[size_t(k)];
            if (u >= range.from && u <= range.to)
                readings.push_back({u, k, double(u) * double(s.current[size_t(k)]) / 10000.0});
        }
    // Compares voltage alone, so equal voltages rely on the sort's stability to keep their
    // collection order.
    std::stable_sort(readings.begin(), readings.end(),
                     [](const Reading &a, const Reading &b) { return a.voltage < b.voltage; });
    std::array<QList<QPointF>, 3> out;
    for (const Reading &r : readings)
        out[size_t(r.string)].append(QPointF(r.voltage / 10.0, r.power));
    return out;
}

QString DayTitle(const QString &dayKey)
{
    return res::rstagesaw + QLatin1Char(' ') + suite::formatDateTime(u"dddd, dd. mmmm yyyy", DecodeDateKey(dayKey));
}

QString DayModeAxisTitle(DayMode mode)
{
    switch (mode) {
    case DayMode::Yield:
        return res::rsertrag + QStringLiteral(" [kWh]");
    case DayMode::Power:
        return res::rslei + QStringLiteral(" [kW]");
    case DayMode::StringPercent:
        return res::rslei + QStringLiteral(" [%] per") + res::rsstring;
    case DayMode::Voltage:
        return res::rsspg + QStringLiteral(" [V]");
    case DayMode::Current:
        return res::rsstrom + QStringLiteral(" [A]");
    case DayMode::Sweep:
        return res::rslei + QStringLiteral(" [W]");
    }
    // Reached only by a value outside the enumeration; ComputeDayChart clamps its mode beforehand.
    return {};
}

// Of three days, index 0 allows forward only, index 1 both directions and index 2 back only.
DayNavigation DayNavigationState(int index, int count)
{
    return DayNavigation{index != 0, count != index + 1};
}

// Needs days in ascending order, since the first and last entries serve as the earliest and latest
// day.
QString PickedDay(const QStringList &days, DateTime picked, const QString &current)
{
    const QString key = suite::formatDateTime(u"yyyy-mm-dd", picked);
    if (days.contains(key))
        return key;
    // Must precede the comparisons below, because first() and last() require a non-empty list.
    if (days.isEmpty())
        return current;
    // Plain character order, which for keys of one length is the date order.
    if (QString::compare(key, days.last(), Qt::CaseSensitive) > 0)
        return days.last();
    if (QString::compare(key, days.first(), Qt::CaseSensitive) < 0)
        return days.first();
    return current;
}

DayChartResult ComputeDayChart(const DataModel &model, const DayChartInput &input)
{
    DayChartResult r;
    const QString &day = input.day;
    // Before any data are read the selector holds its caption, not a day:
    // nothing to draw, and nothing that needs the plant settings yet.
    if (day.isEmpty() || day.at(0) < u'0' || day.at(0) > u'9')
        return r;
    // The plant peak power is read before anything is computed, unguarded: a
    // bad value leaves the whole view as it was and is reported.
    const int plantPeak = suite::toInt(input.plantPeak);
    r.drawn = true;
    // Out-of-range modes move to the nearest end: -1 becomes Yield, 9 becomes Sweep.
    r.mode = DayMode(std::clamp(input.mode, 0, kDayModeCount - 1));
    const DayMode mode = r.mode;

    r.title = DayTitle(day);
    r.leftAxisTitle = DayModeAxisTitle(mode);
    r.leftAxisForcedVisible = mode == DayMode::Power || mode == DayMode::StringPercent;
    if (mode == DayMode::Sweep)
        r.bottomAxisTitle = res::rsspg + QStringLiteral(" [V]");

    // Percent of a string's peak power; one unreadable peak power switches all
    // three strings off, as their curves would not be comparable.
    std::array<qint64, 3> stringPeak{};
    if (mode == DayMode::StringPercent) {
        bool all = true;
        for (int k = 0; k < 3; ++k) {
            int v = 0;
            if (!suite::tryToInt(input.stringPeak[size_t(k)], v)) {
                all = false;
                break;
            }
            // The factor folds unit and percent scaling into one divisor: 4000 * 5000 / (4000 W *
            // 100) is 50 percent, matching 2000 W of 4000 W.
            stringPeak[size_t(k)] = qint64(v) * 100;
        }
        // Zero switches a string off through the >= 1 test in the walk, which also keeps the
        // division valid.
        if (!all)
            stringPeak = {0, 0, 0};
    }

    std::array<double, 3> stringEnergy{}; // kWh, mode 0
    QList<QPointF> rawPower;              // mode 1, before smoothing
    QList<SweepSample> sweepSamples;      // mode 5
    int largestVoltage = 0;
    int smallestVoltage = kNoVoltageAbove;
    bool thresholdRead = false;
    int threshold = 0;

    const SampleList &raw = model.RawData;
    const qsizetype lineCount = raw.size();
    suite::FieldSplitter fields(QLatin1Char(';'), suite::SplitRule::Loose);
    // Converts on demand and throws on a non-integer, so an unreadable string current stops only
    // the modes that use currents.
    const auto number = [&fields](RawField f) { return suite::toInt(fields.field(f)); };

    try {
        // Only a full day key can match a line; a partly typed key shows an
        // empty day without walking the whole sample list.
        const qsizetype start = day.size() == 10 ? FindDayIndex(model.DayIndex, day) : lineCount;
        for (qsizetype i = start; i < lineCount; ++i) {
            const QStringView line = raw.at(i);
            if (QStringView(line).left(10) != day) {
                // Relies on a day's lines standing together: the first foreign line after them
                // ends the walk.
                if (r.dayFound)
                    break;
                continue;
            }
            r.dayFound = true;
            fields.split(line);
            const int pac = number(P_AC);
            const int eday = number(E_DAY);
            const int interval = number(INTERVAL);
            const double x = SampleTimeOfDay(fields.field(Time));
            r.peakPower = std::max<qint64>(r.peakPower, pac);
            // The day's yield is the highest counter value seen, not the last one, so a later drop
            // does not reduce it.
            r.maxEnergy = std::max<qint64>(r.maxEnergy, eday);

            switch (mode) {
            case DayMode::Yield:
                // Samples with a zero counter add nothing to the string energies either.
                if (eday > 0) {
                    r.total.append(QPointF(x, eday / 1000.0));
                    if (input.showStrings)
                        for (int k = 0; k < 3; ++k) {
                            const double u = number(kVoltageField[k]);
                            const double c = number(kCurrentField[k]);
                            // Voltage times current / 10000000 is kW; seconds / 3600 makes it kWh.
                            // 4000, 5000 and an interval of 300 add 2 * 300 / 3600, about 0.167
                            // kWh.
                            stringEnergy[size_t(k)] += u * c / 10000000.0 * interval / 3600.0;
                            if (stringEnergy[size_t(k)] > 0)
                                r.strings[size_t(k)].append(QPointF(x, stringEnergy[size_t(k)]));
                        }
                }
                break;
            case DayMode::Power:
                // Kept in W, as SmoothPower does the conversion to kW.
                rawPower.append(QPointF(x, pac));
                if (input.showStrings)
                    for (int k = 0; k < 3; ++k) {
                        const double u = number(kVoltageField[k]);
                        const double c = number(kCurrentField[k]);
                        if (u > 0)
                            r.strings[size_t(k)].append(QPointF(x, u * c / 10000000.0));
                    }
                break;
            case DayMode::StringPercent:
                for (int k = 0; k < 3; ++k) {
                    const double u = number(kVoltageField[k]);
                    const double c = number(kCurrentField[k]);
                    if (u > 0 && stringPeak[size_t(k)] >= 1)
                        r.strings[size_t(k)].append(QPointF(x, u * c / double(stringPeak[size_t(k)])));
                }
                break;
            case DayMode::Voltage:
                // Inactive strings are skipped before their field is converted.
                for (int k = 0; k < 3; ++k)
                    if (input.stringActive[size_t(k)])
                        r.strings[size_t(k)].append(QPointF(x, number(kVoltageField[k]) / 10.0));
                break;
            case DayMode::Current:
                for (int k = 0; k < 3; ++k)
                    if (input.stringActive[size_t(k)])
                        r.strings[size_t(k)].append(QPointF(x, number(kCurrentField[k]) / 1000.0));
                break;
            case DayMode::Sweep: {
                // Read inside the try block at the day's first line, so an unreadable threshold
                // ends up in r.error instead of leaving the function as an exception.
                if (!thresholdRead) {
                    threshold = suite::toInt(input.powerThreshold);
                    thresholdRead = true;
                }
                if (pac > threshold) {
                    SweepSample s;
                    for (int k = 0; k < 3; ++k) {
                        const int u = number(kVoltageField[k]);
                        s.voltage[size_t(k)] = u;
                        s.current[size_t(k)] = number(kCurrentField[k]);
                        largestVoltage = std::max(largestVoltage, u);
                        if (u > kSweepLowestVoltage && u < smallestVoltage)
                            smallestVoltage = u;
                    }
                    sweepSamples.append(s);
                }
                // Measured against the whole sample list, not the day. Of 1000 lines, index 200
                // sets position 2, while index 250 leaves it unchanged.
                const qint64 percent = qint64(i) * 100 / lineCount;
                if (percent % 10 == 0)
                    r.sweepProgress = int(percent / 10);
                break;
            }
            }

            // Runs in every mode, but a line that failed conversion above gets no mark.
            if (fields.field(E_WR) == kMarkedErrorCode)
                r.errorMarks.append(x);
        }
    } catch (const suite::Error &e) {
        // The power curve is still built from the samples before the failing line; labels and
        // sweep curves stay empty.
        r.error = e.message();
        if (mode == DayMode::Power)
            r.total = SmoothPower(rawPower, input.smoothing);
        return r;
    }

    if (mode == DayMode::Power)
        r.total = SmoothPower(rawPower, input.smoothing);

    bool ok = false;
    const double correction = readReal(input.correction, ok);
    // 20000 Wh with a correction of 2.5 gives 20500 Wh. An unreadable correction leaves the yield
    // unchanged.
    r.dayYield = ok ? r.maxEnergy + suite::roundHalfEven(double(r.maxEnergy) * correction / 100.0) : r.maxEnergy;
    r.yieldText = suite::formatGeneral(double(r.dayYield) / 1000.0) + QStringLiteral("kWh");
    r.title += QStringLiteral("    [") + r.yieldText + QLatin1Char(']');

    const QString peakText = suite::formatGeneral(double(r.peakPower) / 1000.0) + QStringLiteral("kW");
    r.statusText = QStringLiteral("Maximale ") + res::rslei + res::rsam + day + QStringLiteral(":  ") + peakText;
    r.peakLabel = peakText;
    r.yieldLabel = r.yieldText;
    // A plant peak power of 0 means the plant is not configured yet: show no
    // specific yield rather than a division by zero.
    const double specific = plantPeak != 0 ? double(r.dayYield) / plantPeak : 0.0;
    // Wh per W equals kWh per kWp: 20500 Wh on 5000 W shows 4.100.
    r.specificLabel = suite::formatFixed(specific, 3) + QStringLiteral("kWh/kWp");
    // The ok flag is not consulted here: an unreadable tariff counts as 0 and the money label
    // shows 0.00.
    const double tariff = readReal(input.tariff, ok);
    r.moneyLabel = suite::formatFixed(double(r.dayYield) / 1000.0 * tariff, 2) + input.currency;

    // Has to wait for the end of the walk, since the range depends on the extremes of all
    // collected samples.
    if (mode == DayMode::Sweep) {
        const SweepRange range = SweepBounds(smallestVoltage, largestVoltage);
        r.sweepFrom = range.from;
        r.sweepTo = range.to;
        r.strings = SweepPoints(sweepSamples, range);
    }
    r.complete = true;
    return r;
}

} // namespace lumora
