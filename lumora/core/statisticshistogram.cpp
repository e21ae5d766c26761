#include "statistics.h"

#include "convert.h"
#include "evaluation.h"
#include "helpers.h"
#include "numfmt.h"
#include "statisticsdays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace lumora {

using namespace record;
using stat::StatFields;

namespace {

// Progress positions of the phases of a histogram.
constexpr int kProgressStarted = 1;
constexpr int kProgressCollected = 3;
constexpr int kProgressDaysCollected = 4;
constexpr int kProgressSorted = 8;

// A day counts as good from this specific day yield on (kWh/kWp).
constexpr double kGoodDaySpecificYield = 6.0;

void step(ReportSink &sink, int position)
{
    sink.setProgress(position);
    sink.processEvents();
}

void startHistogram(StatisticsChart &out, const QString &title, const QString &bottomTitle, ReportSink &sink)
{
    out.barDepth = 5;
    out.title = title;
    out.bottomAxisTitle = bottomTitle;
    out.bottomGrid = false;
    step(sink, kProgressStarted);
}

// How often a value occurs, in ascending order of the values.
struct ValueCount {
    int32_t value;
    qsizetype count;
};

// Counts values without keeping them. The values of one measured quantity
// lie close together: those near the first value are counted in an array,
// the rare others in a map.
class ValueCounter {
public:
    void add(int32_t v)
    {
        if (m_near.empty()) {
            m_base = qint64(v) - kNearSpan / 2;
            m_near.assign(size_t(kNearSpan), 0);
        }
        const qint64 offset = qint64(v) - m_base;
        if (offset >= 0 && offset < kNearSpan)
            ++m_near[size_t(offset)];
        else
            ++m_far[v];
    }

    std::vector<ValueCount> counts() const
    {
        std::vector<ValueCount> out;
        auto far = m_far.cbegin();
        for (qint64 offset = 0; offset < qint64(m_near.size()); ++offset) {
            if (m_near[size_t(offset)] == 0)
                continue;
            const auto v = int32_t(m_base + offset);
            for (; far != m_far.cend() && far->first < v; ++far)
                out.push_back(ValueCount{far->first, far->second});
            out.push_back(ValueCount{v, m_near[size_t(offset)]});
        }
        for (; far != m_far.cend(); ++far)
            out.push_back(ValueCount{far->first, far->second});
        return out;
    }

private:
    static constexpr qint64 kNearSpan = 4096;
    qint64 m_base = 0;
    std::vector<qsizetype> m_near;
    std::map<int32_t, qsizetype> m_far;
};

std::vector<ValueCount> countRuns(const int32_t *sorted, qsizetype count)
{
    std::vector<ValueCount> counts;
    qsizetype i = 0;
    while (i < count) {
        const int32_t v = sorted[i];
        qsizetype j = i + 1;
        while (j < count && sorted[j] == v)
            ++j;
        counts.push_back(ValueCount{v, j - i});
        i = j;
    }
    return counts;
}

// The counts of several parts of one list as one: the counts of equal values
// added.
std::vector<ValueCount> joinCounts(const std::vector<std::vector<ValueCount>> &parts)
{
    std::vector<ValueCount> all;
    for (const std::vector<ValueCount> &part : parts)
        all.insert(all.end(), part.cbegin(), part.cend());
    std::sort(all.begin(), all.end(), [](const ValueCount &a, const ValueCount &b) { return a.value < b.value; });
    std::vector<ValueCount> joined;
    for (const ValueCount &c : all) {
        if (!joined.empty() && joined.back().value == c.value)
            joined.back().count += c.count;
        else
            joined.push_back(c);
    }
    return joined;
}

// One bar per value other than 0, as high as the value's count.
QList<StatBar> barsOfCounts(const std::vector<ValueCount> &counts, int divisor)
{
    QList<StatBar> bars;
    for (const ValueCount &c : counts) {
        if (c.value != 0)
            bars.append(StatBar{divisor == 1 ? double(c.value) : double(c.value) / divisor, double(c.count), {}, {}});
    }
    return bars;
}

void finishHistogram(StatisticsChart &out, std::vector<int32_t> &values, int divisor, ReportSink &sink)
{
    if (!values.empty())
        QuickSortInt(values.data(), 0, int(values.size()) - 1);
    step(sink, kProgressSorted);
    out.bars = HistogramBars(values.data(), qsizetype(values.size()), divisor);
    sink.setProgress(kStatProgressMax);
}

struct SampleHistogram {
    int field;
    std::optional<int> above; // only values above it count
    int divisor;
    QString name;
    QString unit;
    std::optional<int> intervalPixels;
};

// Views 7 to 9: every N-th sample, N from the histogram step, as the step
// trades exactness for speed over years of samples.
void sampleHistogram(const DataModel &model, const StatisticsInput &input, StatisticsChart &out, ReportSink &sink,
                     const SampleHistogram &h)
{
    const QString title = res::rshisto + h.name;
    startHistogram(out, title, h.name + h.unit, sink);
    if (h.intervalPixels)
        out.bottomIntervalPixels = *h.intervalPixels;

    // Each thread counts the values of its range of lines; the counts of
    // equal values are added up: the bars do not depend on the order in
    // which the values were found.
    const qsizetype every = std::max(1, input.histogramStep);
    const auto &raw = model.RawData;
    const int workers = suite::coreCount();
    std::vector<std::vector<ValueCount>> parts(static_cast<size_t>(workers));
    const int partCount = suite::parallelRanges(
        raw.size(), ViewPartSize(),
        [&](int p, qsizetype begin, qsizetype end) {
            ValueCounter values;
            StatFields fields;
            // The lines at positions 0, N, 2N, ... of the whole list.
            for (qsizetype i = (begin + every - 1) / every * every; i < end; i += every) {
                fields.split(raw[i], h.field + 1);
                const int v = fields.number(h.field);
                if (!h.above || v > *h.above)
                    values.add(v);
            }
            parts[size_t(p)] = values.counts();
        },
        workers);
    parts.resize(size_t(partCount));
    step(sink, kProgressCollected);
    const std::vector<ValueCount> counts = joinCounts(parts);
    step(sink, kProgressSorted);
    out.bars = barsOfCounts(counts, h.divisor);
    sink.setProgress(kStatProgressMax);
    // The title is the result; it is not written to the protocol.
    out.resultLine = title;
    out.logResult = false;
}

} // namespace

QList<StatBar> HistogramBars(const int32_t *sorted, qsizetype count, int divisor)
{
    return barsOfCounts(countRuns(sorted, count), divisor);
}

void DrawRelativeYieldHistogram(const DataModel &model, const StatisticsInput &input, StatisticsChart &out,
                                ReportSink &sink)
{
    startHistogram(out, res::rshistotag, res::rstagertr + QStringLiteral(" [%]"), sink);

    const int peak = suite::toInt(input.peakText);
    const double specificTarget = suite::toDoubleDef(FixDecimalSeparator(input.specificYieldText), 0.0);
    // kWh/kWp times W gives Wh per year; the year is taken as 365 days.
    const double target = peak * specificTarget / 365.0;
    const std::optional<double> korrE = ReadYieldCorrection(input.korrEText);

    std::vector<int32_t> percents;
    percents.reserve(size_t(model.DaysHist.size() + model.RawData.size() / 100 + 1));
    int goodDays = 0;
    const auto addDay = [&](qint64 y) {
        // Without a daily target (no plant peak power or no planned yield)
        // there is no percentage to count: no bars rather than a division
        // by zero.
        if (target != 0) {
            const double percent = double(suite::roundHalfEven(double(y) / target * 10.0)) * 10.0;
            const double lowest = std::numeric_limits<int32_t>::min();
            const double highest = std::numeric_limits<int32_t>::max();
            percents.push_back(int32_t(std::clamp(percent, lowest, highest)));
        }
        if (peak > 0 && double(y) / peak >= kGoodDaySpecificYield)
            ++goodDays;
    };
    stat::walkDays<stat::EnergyDay>(
        model, stat::EnergyDay::kFields,
        [&](const StatFields &fields, QStringView) { addDay(CorrectedDayYield(fields.number(HistYield), korrE)); },
        stat::EnergyDay::take,
        [&](SampleText, const stat::EnergyDay &day) { addDay(CorrectedDayYield(day.max, korrE)); },
        stat::EnergyDay::kUse, stat::EnergyDay::fromFigures);
    step(sink, kProgressDaysCollected);
    finishHistogram(out, percents, 1, sink);
    out.resultLine = QString::number(goodDays) + QStringLiteral(" Tage mit >= 6kWh/kWp.");
}

void DrawVoltageHistogram(const DataModel &model, const StatisticsInput &input, StatisticsChart &out, ReportSink &sink)
{
    sampleHistogram(model, input, out, sink, {U_AC, 214, 1, res::rsuac, QStringLiteral(" [V]"), 100});
}

void DrawFrequencyHistogram(const DataModel &model, const StatisticsInput &input, StatisticsChart &out,
                            ReportSink &sink)
{
    // Frequencies are kept in 0.01 Hz; only those above 49.60 Hz count.
    sampleHistogram(model, input, out, sink, {F_AC, 4960, 100, res::rsfrequ, QStringLiteral(" [Hz]"), 80});
}

void DrawTemperatureHistogram(const DataModel &model, const StatisticsInput &input, StatisticsChart &out,
                              ReportSink &sink)
{
    sampleHistogram(model, input, out, sink,
                    {T_WR, std::nullopt, 1, res::rswrtemp, QStringLiteral(" [°C]"), std::nullopt});
}

} // namespace lumora
