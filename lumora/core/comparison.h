#pragma once

#include "datetime.h"
#include "model.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace suite {
class FieldSplitter;
}

namespace lumora {

// The period choices of the comparison page, as the item index of its
// period group; no item is chosen until the first evaluation.
enum class ComparePeriod { None = -1, Day = 0, Month = 1, Year = 2, All = 3 };

// The quantities that can be drawn on either axis, in the order of the two
// quantity groups' items.
enum class CompareQuantity {
    P_AC = 0,
    P_DC,
    P_DC_minus_P_AC,
    E_DAY,
    U_AC,
    F_AC,
    T_WR,
    U_DC1,
    I_DC1,
    U_DC2,
    I_DC2,
    U_DC3,
    I_DC3,
    P_DC1,
    P_DC2,
    P_DC3,
    R_DC
};
constexpr int kCompareQuantityCount = 17;

// The prefix that reports a sample line the comparison could not draw.
inline const QString kComparisonLineError = QStringLiteral("Fehler in SpezAnalysis: ");

// Length of the date key that selects a sample of the period: 10 (a day)
// for the day and for no choice, 7 for a month, 4 for a year; 0 for all
// samples, which selects every line.
int ComparePeriodKeyLength(int period);

// Whether a drawing of the period puts its points at their time of day
// (the day mode), so that two days share one axis, rather than at their
// date-time.
bool CompareDrawsTimeOfDay(int period);

// The distinct date keys of the given length that start the sample lines,
// ascending, each once.
QStringList ComparePeriods(const SampleList &rawData, int keyLength);

// The axis title of a quantity; empty for an index outside the list.
QString CompareAxisTitle(int quantity);

// Whether the quantity is a power, whose lower bound is the power threshold.
bool CompareUsesThreshold(int quantity);

// A sample is drawn only when its value is strictly greater than this bound.
// threshold: the power threshold in W.
double CompareLowerBound(int quantity, int threshold);

// The quantity's value from a split sample line. Throws FieldError for a
// field the line does not have and ConversionError for one that is not an
// integer; only the fields the quantity needs are read.
double CompareValue(int quantity, const suite::FieldSplitter &fields);

// What one drawing reads from the page.
struct ComparisonInput {
    int period = -1;        // ComparePeriod as the group's item index
    int left = 0;           // quantity of the left axis (-1: none chosen)
    int right = 3;          // quantity of the right axis
    QString first;          // first selector's text: a date key of the period
    QString second;         // second selector's text
    bool noDst = false;     // show summer-time samples in standard time
    QString powerThreshold; // W, as typed; read only when a power is chosen
};

// One drawing. X of a point is a date-time (days since 1899-12-30), in the
// day mode only its time of day (the fraction of a day), so that both days
// share one axis.
struct ComparisonResult {
    QString leftTitle;
    QString rightTitle;
    bool sharedScale = false; // both sides show one quantity on one scale
    bool timeOfDay = false;   // X holds times of day
    QString statusText;
    QList<QPointF> left;
    QList<QPointF> right;
    // One message per sample line that could not be drawn, in line order.
    QStringList errors;
    int firstLine = 0; // the sample line the pass started at
};

// Draws the two quantities of the chosen periods from the samples. Throws
// ConversionError before any point is computed when a power is chosen and
// the power threshold is not an integer. A line that cannot be drawn is
// reported in `errors`, and the pass goes on.
ComparisonResult ComputeComparisonChart(const DataModel &model, const ComparisonInput &input);

// The two lines of a drawing.
enum class CompareSide { Left, Right };

// Where a drawing puts its points, so that they can go straight into the
// chart's own lists. First comes resize() with the number of points of each
// line, or room for at most that many; then point() hands every point with
// its place in its line, in any order and from several threads at once,
// each place once. Where only room was made, moveDown() then closes the gaps
// between the points (on one thread) and keep() cuts each line to its
// points.
class ComparisonPointSink {
public:
    virtual ~ComparisonPointSink() = default;
    virtual void resize(qsizetype left, qsizetype right) = 0;
    virtual void point(CompareSide side, qsizetype index, double x, double value) = 0;
    // Moves `count` points of a line from `from` to the earlier place `to`.
    virtual void moveDown(CompareSide side, qsizetype from, qsizetype to, qsizetype count) = 0;
    // Keeps the first points of each line and drops the rest.
    virtual void keep(qsizetype left, qsizetype right) = 0;
};

// The drawing of ComputeComparisonChart, with the points handed to `sink`
// instead of the result's lists (which stay empty). The samples are read on
// all cores; the points and the errors are those, and in the order, that
// one pass over the lines gives.
ComparisonResult ComputeComparisonPoints(const DataModel &model, const ComparisonInput &input,
                                         ComparisonPointSink &sink);

} // namespace lumora
