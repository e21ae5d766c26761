#include "statistics.h"

#include "convert.h"
#include "evaluation.h"
#include "helpers.h"
#include "numfmt.h"
#include "statisticsdays.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

    const qsizetype every = std::max(1, input.histogramStep);
    const SampleList &raw = model.RawData;
    std::vector<int32_t> values;
    values.reserve(size_t(raw.size() / every + 1));
    StatFields fields;
    for (qsizetype i = 0; i < raw.size(); i += every) {
        fields.split(raw.at(i));
        const int v = fields.number(h.field);
        if (!h.above || v > *h.above)
            values.push_back(v);
    }
    step(sink, kProgressCollected);
    finishHistogram(out, values, h.divisor, sink);
    // The title is the result; it is not written to the protocol.
    out.resultLine = title;
    out.logResult = false;
}

} // namespace

QList<StatBar> HistogramBars(const int32_t *sorted, qsizetype count, int divisor)
{
    QList<StatBar> bars;
    qsizetype i = 0;
    while (i < count) {
        const int32_t v = sorted[i];
        qsizetype j = i + 1;
        while (j < count && sorted[j] == v)
            ++j;
        if (v != 0)
            bars.append(StatBar{divisor == 1 ? double(v) : double(v) / divisor, double(j - i), {}, {}});
        i = j;
    }
    return bars;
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
    qint64 dayMax = 0;
    StatFields f;
    stat::walkDays(
        model, f,
        [&](const StatFields &fields, QStringView) { addDay(CorrectedDayYield(fields.number(HistYield), korrE)); },
        [&](const StatFields &fields, QStringView) {
            const int energy = fields.number(E_DAY);
            if (energy > dayMax)
                dayMax = energy;
        },
        [&](QStringView) {
            addDay(CorrectedDayYield(dayMax, korrE));
            dayMax = 0;
        });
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
