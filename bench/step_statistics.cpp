/*
 * Times each statistics view by itself over samples that are evaluated once beforehand. An outer
 * loop sets the histogram step and an inner one walks the view numbers, giving every computation a
 * fresh stopwatch. The first round covers all views, the second only those from the voltage
 * histogram on. An error reported by a chart ends the step with an exception.
 */
#include "steps.h"

#include "errors.h"
#include "evaluation.h"
#include "statistics.h"

namespace bench {

namespace {

// Indexed by view number, so the order must match the numbering of the views. A new view needs its
// name here at the same position; a missing one at the end would leave a null pointer.
const char *const kViewNames[lumora::kStatViewCount] = {"peak power",
                                                        "start/end",
                                                        "yield duration",
                                                        "daily yields",
                                                        "specific yield",
                                                        "month comparison",
                                                        "relative yield histogram",
                                                        "voltage histogram",
                                                        "frequency histogram",
                                                        "temperature histogram"};

} // namespace

void stepStatistics(BenchContext &ctx)
{
    if (ctx.model.RawData.size() < 2)
        throw suite::Error(QStringLiteral("the statistics need the reader's samples"));
    // The evaluation makes the day figures the views read, as in the window.
    lumora::EvaluationSettings settings;
    settings.peakText = QStringLiteral("4231");
    settings.minPowerText = QStringLiteral("100");
    lumora::EvaluateAndPublish(ctx.model, settings, ctx.sink);

    lumora::StatisticsInput input;
    input.peakText = QStringLiteral("4231");
    input.minPowerText = QStringLiteral("100");
    input.korrEText = QStringLiteral("0");
    input.specificYieldText = QStringLiteral("850,000");
    // The first seven characters of the last sample, such as 2024-06, select the newest month.
    input.monthKey = std::as_const(ctx.model.RawData).last().left(7).toString();
    // The histogram step as the settings' default has it, then every sample.
    for (int histogramStep : {2, 1}) {
        input.histogramStep = histogramStep;
        for (int view = 0; view < lumora::kStatViewCount; ++view) {
            // Views numbered below the voltage histogram are timed once, with step 2. This test
            // and the label below rely on the views that are repeated having the highest numbers.
            if (histogramStep == 1 && view < int(lumora::StatView::VoltageHistogram))
                continue;
            Stopwatch watch;
            const lumora::StatisticsChart chart = lumora::ComputeStatistics(ctx.model, view, input, ctx.sink);
            // Both times are taken before the error check and the label, which therefore stay out
            // of the figures.
            const double s = watch.seconds();
            const double cpu = watch.cpuSeconds();
            if (!chart.error.isEmpty())
                throw suite::Error(chart.error);
            QString label = QStringLiteral("statistics, ") + QLatin1String(kViewNames[view]);
            // Keeps the two rounds apart in the output, as in "voltage histogram, every 2. sample"
            // and "every 1. sample".
            if (view >= int(lumora::StatView::VoltageHistogram))
                label += QStringLiteral(", every %1. sample").arg(histogramStep);
            figure(label, s, 3, QStringLiteral("s"));
            figure(QStringLiteral("  cpu"), cpu, 3, QStringLiteral("s"));
        }
    }
}

} // namespace bench
