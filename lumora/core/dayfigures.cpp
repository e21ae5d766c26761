#include "dayfigures.h"

#include "helpers.h"
#include "linefields.h"
#include "model.h"
#include "parallel.h"
#include "viewparts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumora {

namespace {

using namespace record;

// The latest time of day a sample can have, 23:59.
constexpr double kLastMinute = (23 * 60 + 59) / 1440.0;

// A sample's time of day in standard time, as the start/end view takes it:
// the date and time with summer time removed, its date dropped. Whether a
// time lies in summer time is the same for a whole day but the two days of
// the change, so the question is asked once per date.
class StandardTime {
public:
    double of(double date, double time)
    {
        if (date != m_date) {
            m_date = date;
            const bool first = RemoveDST(date) != date;
            const bool last = RemoveDST(date + kLastMinute) != date + kLastMinute;
            // Summer time is one stretch of the year: a day whose first and
            // last minute lie in it lies in it whole, one whose first and
            // last minute lie outside lies outside. Before 1900 (and at
            // date 0) the dates of a day's minutes are not one.
            m_whole = date >= 1 && first == last ? (first ? Whole::Summer : Whole::Standard) : Whole::Neither;
        }
        const double v = date + time;
        const double standard = m_whole == Whole::Standard ? v
                                : m_whole == Whole::Summer ? v - 1.0 / 24.0
                                                           : RemoveDST(v);
        return standard - std::floor(standard);
    }

private:
    enum class Whole { Standard, Summer, Neither };
    double m_date = std::numeric_limits<double>::quiet_NaN();
    Whole m_whole = Whole::Neither;
};

void takeStartEnd(StartEndFigures &f, double t)
{
    if (f.start == 0)
        f.start = t;
    if (t > f.end)
        f.end = t;
    if (!f.produced || f.start < f.earliest)
        f.earliest = f.start;
    if (!f.produced || f.end > f.latest)
        f.latest = f.end;
    f.produced = true;
}

// Takes line `index` into its day's figures.
void takeLine(DayFigures &day, SampleText line, qsizetype index, LineFields &fields, std::optional<int> threshold,
              StandardTime &standard)
{
    const qsizetype count = fields.split(line, RawFieldCount);

    int power = 0;
    const bool powerRead = count > P_AC && TryFieldToInt(fields[P_AC], power);
    int energy = 0;
    const bool energyRead = count > E_DAY && TryFieldToInt(fields[E_DAY], energy);
    day.powerRead = day.powerRead && powerRead;
    day.energyRead = day.energyRead && energyRead;
    if (powerRead) {
        if (power > day.peak) {
            day.peak = power;
            day.peakTime = FieldTimeOfDay(line.mid(11, 5));
        }
        if (threshold && power > *threshold) {
            const double t = FieldTimeOfDay(fields[Time]);
            takeStartEnd(day.clock, t);
            if (day.clock.end - day.clock.start > day.longest) {
                day.longest = day.clock.end - day.clock.start;
                day.longestEnd = day.clock.end;
            }
            takeStartEnd(day.standard, standard.of(FieldDate(fields[Date]), t));
        }
    }
    if (energyRead && energy > day.energy)
        day.energy = energy;

    qint64 viewEnergy = 0;
    if (count > E_DAY && TryFieldToInt(fields[P_AC], power) && TryFieldToInt64(fields[E_DAY], viewEnergy)) {
        day.viewPeak = std::max(day.viewPeak, power);
        if (viewEnergy > day.viewEnergy) {
            day.viewEnergy = viewEnergy;
            day.viewEnergyLine = index;
        }
        if (count > E_WR && fields[E_WR] == u"115")
            day.marked = true;
    } else {
        day.viewRead = false;
    }
}

// Two lines of one day: their first ten characters are the same.
bool sameDay(SampleText a, SampleText b)
{
    return a.left(10) == b.left(10);
}

// The first index from i on where a new day begins.
qsizetype dayStartFrom(const SampleList &rawData, qsizetype i)
{
    while (i > 0 && i < rawData.size() && sameDay(rawData[i], rawData[i - 1]))
        ++i;
    return i;
}

// The figures of the days in lines [begin, end), which start a day.
std::vector<DayFigures> figuresOf(const SampleList &rawData, qsizetype begin, qsizetype end,
                                  std::optional<int> threshold)
{
    std::vector<DayFigures> days;
    LineFields fields;
    StandardTime standard;
    for (qsizetype i = begin; i < end; ++i) {
        const SampleText line = rawData[i];
        if (days.empty() || !sameDay(line, rawData[i - 1])) {
            if (!days.empty())
                days.back().end = i;
            DayFigures day;
            day.first = i;
            day.date = DateText(line.left(10));
            day.viewEnergyLine = i;
            days.push_back(day);
        }
        takeLine(days.back(), line, i, fields, threshold, standard);
    }
    if (!days.empty())
        days.back().end = end;
    return days;
}

} // namespace

const std::vector<DayFigures> &SampleDayFigures::days() const
{
    static const std::vector<DayFigures> none;
    return m_table ? m_table->days : none;
}

qsizetype SampleDayFigures::dayOfLine(qsizetype line) const
{
    const std::vector<DayFigures> &all = days();
    const auto after =
        std::upper_bound(all.cbegin(), all.cend(), line, [](qsizetype l, const DayFigures &d) { return l < d.first; });
    if (after == all.cbegin())
        return -1;
    const auto day = after - 1;
    return line < day->end ? qsizetype(day - all.cbegin()) : -1;
}

SampleDayFigures MakeDayFigures(const SampleList &rawData, std::optional<int> threshold,
                                const SampleDayFigures &earlier)
{
    auto table = std::make_shared<SampleDayFigures::Table>();
    table->stamp = rawData.stamp();
    table->threshold = threshold;

    // The days of an earlier state of the list that only grew since stand,
    // but its last day, which the new lines may continue.
    qsizetype from = 0;
    if (earlier.m_table && earlier.m_table->threshold == threshold) {
        const SampleList::Stamp before = earlier.m_table->stamp;
        const SampleList::Stamp now = table->stamp;
        const std::vector<DayFigures> &kept = earlier.m_table->days;
        if (before.identity == now.identity && before.edits == now.edits && before.lines <= now.lines
            && !kept.empty()) {
            table->days.assign(kept.cbegin(), kept.cend() - 1);
            from = kept.back().first;
        }
    }

    const int workers = suite::coreCount();
    std::vector<std::vector<DayFigures>> parts(static_cast<size_t>(workers));
    const qsizetype count = rawData.size() - from;
    const int partCount = suite::parallelRanges(
        count, ViewPartSize(),
        [&](int part, qsizetype begin, qsizetype end) {
            parts[size_t(part)] =
                figuresOf(rawData, dayStartFrom(rawData, from + begin), dayStartFrom(rawData, from + end), threshold);
        },
        workers);
    for (int part = 0; part < partCount; ++part)
        table->days.insert(table->days.end(), parts[size_t(part)].cbegin(), parts[size_t(part)].cend());
    for (const DayFigures &day : table->days) {
        table->allPowerRead = table->allPowerRead && day.powerRead;
        table->allEnergyRead = table->allEnergyRead && day.energyRead;
    }

    SampleDayFigures figures;
    figures.m_table = std::move(table);
    return figures;
}

} // namespace lumora
