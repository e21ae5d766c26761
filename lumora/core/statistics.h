#pragma once

#include "colorscheme.h"
#include "datetime.h"
#include "model.h"
#include "reportsink.h"
#include "texts.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

using suite::DateTime;

// The ten views of the statistics page, in the order of its radio group.
enum class StatView {
    PeakPower = 0,
    StartEnd,
    YieldDuration,
    DailyYields,
    SpecificYield,
    MonthComparison,
    RelativeYieldHistogram,
    VoltageHistogram,
    FrequencyHistogram,
    TemperatureHistogram,
};
constexpr int kStatViewCount = 10;
// The progress bar runs from 0 to this while a histogram is built.
constexpr int kStatProgressMax = 10;

// What the statistics views read from the window, as the controls hold it.
struct StatisticsInput {
    QString peakText;          // plant peak power W, must be an integer
    QString minPowerText;      // power threshold W, must be an integer (views 1, 2)
    bool noDST = false;        // show start and end in standard time
    QString korrEText;         // yield correction in percent; no correction when no number
    QString specificYieldText; // planned specific annual yield kWh/kWp; 0 when no number
    QString monthKey;          // the month selector's text "YYYY-MM" (view 5)
    int histogramStep = 1;     // every N-th sample enters views 7 to 9
};

// One bar of the statistics chart. Without a colour of its own it takes the
// series colour.
struct StatBar {
    double x = 0;
    double y = 0;
    QString label;
    std::optional<ColorRole> color;
};

// How the marks of an axis are labelled.
enum class StatAxisMarks {
    Values,    // the values as numbers
    TimeOfDay, // values are fractions of a day, shown as hh:mm
    None,      // the bars' labels would be the marks, but the axis has no
               // source for them: the marks carry no text
};

// What one view puts on the chart, starting from the page's reset. Members
// left at their defaults are the reset's values.
struct StatisticsChart {
    std::optional<QString> title; // line 0 of the chart title; unset: unchanged

    QString leftAxisTitle = res::rshfkeit;
    StatAxisMarks leftMarks = StatAxisMarks::Values;
    bool leftInverted = false;
    QString bottomAxisTitle = res::rsgeszeit;
    StatAxisMarks bottomMarks = StatAxisMarks::Values;
    bool bottomGrid = true;
    int bottomIntervalPixels = 50; // largest distance between two marks

    // The bar series.
    QList<StatBar> bars;
    ColorRole barColor = ColorRole::StatHistogram; // the series colour
    std::optional<ColorRole> barOutline;           // unset: black
    int barWidthPercent = 100;                     // of the smallest distance between bars
    bool barMarks = false;                         // "label:  value" above every bar
    int barDepth = 0;

    // The two line series (start and end of production).
    QList<QPointF> startLine, endLine;
    std::optional<ColorRole> startColor, endColor; // unset: as they were

    // Constant lines; unset ones stay inactive.
    std::optional<double> averageLine;
    std::optional<double> targetLine;

    // The view's result text for status panel 2; empty when the view did not
    // get that far. Written to the protocol as well when logResult is set.
    QString resultLine;
    bool logResult = true;

    // The month comparison was drawn for the month key it was given.
    bool monthComparisonDrawn = false;

    // Set when a line or a setting did not convert: what was gathered up to
    // that point is valid, the rest of the view did not run.
    QString error;
};

// Runs the view `view` (0..9) over the archived days and the samples and
// returns what it draws. Views 6 to 9 report their phases through the sink's
// progress and let it process pending events between them. Any other index
// draws nothing (an empty chart with the reset's titles). A conversion or
// field error ends the view and is returned in `error`.
StatisticsChart ComputeStatistics(const DataModel &model, int view, const StatisticsInput &input, ReportSink &sink);

// The views. They throw suite::Error for a line or a setting that does not
// convert; `out` then holds what the view had gathered before.
void DrawPeakPower(const DataModel &model, const StatisticsInput &input, StatisticsChart &out);
void DrawStartEnd(const DataModel &model, const StatisticsInput &input, StatisticsChart &out);
void DrawYieldDuration(const DataModel &model, const StatisticsInput &input, StatisticsChart &out);
void DrawDailyYields(const DataModel &model, const StatisticsInput &input, StatisticsChart &out);
void DrawSpecificYield(const DataModel &model, const StatisticsInput &input, StatisticsChart &out);
void DrawMonthComparison(const DataModel &model, const StatisticsInput &input, StatisticsChart &out);
void DrawRelativeYieldHistogram(const DataModel &model, const StatisticsInput &input, StatisticsChart &out,
                                ReportSink &sink);
void DrawVoltageHistogram(const DataModel &model, const StatisticsInput &input, StatisticsChart &out, ReportSink &sink);
void DrawFrequencyHistogram(const DataModel &model, const StatisticsInput &input, StatisticsChart &out,
                            ReportSink &sink);
void DrawTemperatureHistogram(const DataModel &model, const StatisticsInput &input, StatisticsChart &out,
                              ReportSink &sink);

// The month comparison's running best: the largest month sum and its key.
struct MonthComparisonBest {
    qint64 sum = 0;
    QString key;
};

// Closes a year of the month comparison: a bar for a positive sum at the
// next x, coloured as a complete month when exactly 30 days were counted,
// and the running best kept.
void AddMonthBar(StatisticsChart &out, MonthComparisonBest &best, const QString &year, const QString &month, qint64 sum,
                 int dayCount);

// Bars of a histogram over the sorted values: one per distinct value other
// than 0, its height the number of equal values; x is the value / divisor.
QList<StatBar> HistogramBars(const int32_t *sorted, qsizetype count, int divisor = 1);

// The date of a best value in the result lines: "dddd, dd. mmm. yyyy".
QString StatDayText(DateTime value);

} // namespace lumora
