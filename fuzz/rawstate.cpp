// The raw state ("rawdata.csv" and "arch_days_hist.csv") loaded, evaluated
// and shown in every view. A load either takes every line as a sample record
// of 16 fields or fails and leaves the lists as they were; the evaluation and
// the views report bad lines and go on, they never crash.

#include "rawstate.h"
#include "comparison.h"
#include "dayview.h"
#include "errors.h"
#include "evaluation.h"
#include "fuzzsupport.h"
#include "monthview.h"
#include "statistics.h"
#include "yearview.h"

namespace {

const QStringList kWeights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');

template <typename View>
void show(View view)
{
    try {
        view();
    } catch (const suite::Error &) {
    }
}

void showEveryView(lumora::DataModel &model, const lumora::EvaluationResult &evaluated)
{
    for (int mode = 0; mode < lumora::kDayModeCount; ++mode) {
        lumora::DayChartInput day;
        day.day = evaluated.shownDay;
        day.mode = mode;
        day.plantPeak = QStringLiteral("4231");
        day.showStrings = true;
        day.smoothing = 3;
        day.stringPeak = {QStringLiteral("2000"), QStringLiteral("2231"), QStringLiteral("0")};
        day.stringActive = {true, true, false};
        day.correction = QStringLiteral("1,5");
        day.tariff = QStringLiteral("0,1836");
        day.currency = QStringLiteral("EUR");
        day.powerThreshold = QStringLiteral("100");
        show([&] { lumora::ComputeDayChart(model, day); });
    }
    lumora::MonthViewInput month;
    month.month = evaluated.shownMonth;
    month.plantPeak = QStringLiteral("4231");
    month.specificYield = QStringLiteral("850");
    month.monthWeights = kWeights;
    month.correction = QStringLiteral("-2");
    month.tariff = QStringLiteral("0,1836");
    month.currency = QStringLiteral("EUR");
    show([&] { lumora::ComputeMonthView(model, month); });
    lumora::YearViewInput year;
    static_cast<lumora::ViewSettings &>(year) = month;
    year.year = evaluated.shownYear;
    year.monthItems = evaluated.monthKeys;
    show([&] { lumora::ComputeYearView(model, year); });
    lumora::StatisticsInput stats;
    stats.peakText = QStringLiteral("4231");
    stats.minPowerText = QStringLiteral("100");
    stats.korrEText = QStringLiteral("3");
    stats.specificYieldText = QStringLiteral("850,000");
    stats.monthKey = evaluated.shownMonth;
    stats.histogramStep = 1;
    fuzz::QuietSink sink;
    for (int view = 0; view < lumora::kStatViewCount; ++view)
        show([&] { lumora::ComputeStatistics(model, view, stats, sink); });
    lumora::ComparisonInput compare;
    compare.powerThreshold = QStringLiteral("100");
    const struct {
        lumora::ComparePeriod period;
        QString first, second;
    } periods[] = {
        {lumora::ComparePeriod::Day, evaluated.dayKeys.value(0), evaluated.shownDay},
        {lumora::ComparePeriod::Month, evaluated.monthKeys.value(0), evaluated.shownMonth},
        {lumora::ComparePeriod::Year, evaluated.yearKeys.value(0), evaluated.shownYear},
        {lumora::ComparePeriod::All, QString(), QString()},
    };
    for (const auto &p : periods) {
        compare.period = int(p.period);
        compare.first = p.first;
        compare.second = p.second;
        for (int quantity = 0; quantity < lumora::kCompareQuantityCount; quantity += 4) {
            compare.left = quantity;
            compare.right = lumora::kCompareQuantityCount - 1 - quantity;
            show([&] { lumora::ComputeComparisonChart(model, compare); });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = fuzz::freshFolder();
    fuzz::writeFiles(folder, fuzz::splitFiles(data, size, lumora::kRawDataFileName, 3));

    lumora::DataModel model;
    const QStringList before{QStringLiteral("2024-06-14;12:00;1000;5000;30;3000;1500;0;0;0;0;230;5000;300;0;0")};
    model.RawData = before;
    model.DaysHist = {QStringLiteral("2023-01-01;900;4000;09:00;16:00")};
    const QStringList histBefore = model.DaysHist;
    try {
        lumora::LoadRawData(model, folder);
    } catch (const suite::Error &) {
        fuzz::require(model.RawData == before && model.DaysHist == histBefore,
                      "a failed raw-state load changed the lists");
        return 0;
    }
    fuzz::requireSampleRecords(model.RawData, "raw-state load");

    lumora::EvaluationSettings settings;
    settings.peakText = QStringLiteral("4231");
    settings.monthWeights = kWeights;
    settings.specificYieldText = QStringLiteral("850,000");
    settings.korrEText = QStringLiteral("0");
    settings.tariffText = QStringLiteral("0,1836");
    settings.currencyText = QStringLiteral("EUR");
    fuzz::QuietSink sink;
    lumora::EvaluationResult evaluated;
    try {
        evaluated = lumora::EvaluateAndPublish(model, settings, sink);
    } catch (const suite::Error &) {
        return 0;
    }
    if (evaluated.ran)
        showEveryView(model, evaluated);
    return 0;
}
