#include "steps.h"

#include "errors.h"
#include "evaluation.h"
#include "monthview.h"
#include "yearview.h"

#include <algorithm>

namespace bench {

namespace {

// Redraws are short; the figure is the mean of a few runs, after one run
// that warms the caches.
constexpr int kRuns = 10;

template <typename Compute>
double meanMilliseconds(Compute compute)
{
    compute();
    Stopwatch watch;
    for (int i = 0; i < kRuns; ++i)
        compute();
    return watch.seconds() * 1000.0 / kRuns;
}

} // namespace

void stepMonthYearViews(BenchContext &ctx)
{
    lumora::DataModel &model = ctx.model;
    if (model.RawData.isEmpty())
        throw suite::Error(QStringLiteral("the month and year views need the reader's samples"));
    // The evaluation builds the day index through which the views find
    // their first sample.
    lumora::EvaluationSettings settings;
    settings.peakText = QStringLiteral("4231");
    settings.minPowerText = QStringLiteral("100");
    const lumora::EvaluationResult evaluated = lumora::EvaluateAndPublish(model, settings, ctx.sink);

    const QStringList weights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');
    lumora::MonthViewInput month;
    month.month = evaluated.shownMonth;
    month.plantPeak = settings.peakText;
    month.specificYield = QStringLiteral("850");
    month.monthWeights = weights;
    month.correction = QStringLiteral("0");
    month.tariff = QStringLiteral("0,1836");

    lumora::YearViewInput year;
    static_cast<lumora::ViewSettings &>(year) = month;
    year.monthItems = evaluated.monthKeys;

    qsizetype bars = 0;
    const double newestMonth = meanMilliseconds([&] { bars = lumora::ComputeMonthView(model, month).bars.size(); });
    figure(QStringLiteral("month redraw, newest"), newestMonth, 3, QStringLiteral("ms"));
    figure(QStringLiteral("  its day bars"), qint64(bars));
    month.month = evaluated.monthKeys.isEmpty() ? QString() : evaluated.monthKeys.first();
    figure(QStringLiteral("month redraw, oldest"), meanMilliseconds([&] { lumora::ComputeMonthView(model, month); }), 3,
           QStringLiteral("ms"));

    year.year = evaluated.shownYear;
    figure(QStringLiteral("year redraw, newest"), meanMilliseconds([&] { lumora::ComputeYearView(model, year); }), 3,
           QStringLiteral("ms"));
    // A full year in the middle of the samples, so that the scan starts
    // through the day index and ends at the next year.
    const QStringList &years = evaluated.yearKeys;
    year.year = years.isEmpty() ? QString() : years[years.size() / 2];
    figure(QStringLiteral("year redraw, ") + year.year,
           meanMilliseconds([&] { bars = lumora::ComputeYearView(model, year).monthBars.size(); }), 3,
           QStringLiteral("ms"));
    figure(QStringLiteral("  its month bars"), qint64(bars));
}

} // namespace bench
