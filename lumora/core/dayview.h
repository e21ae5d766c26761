#pragma once

#include "datetime.h"
#include "model.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace lumora {

using suite::DateTime;

// The display modes of the day chart, in the order of the mode radio group.
enum class DayMode { Yield = 0, Power = 1, StringPercent = 2, Voltage = 3, Current = 4, Sweep = 5 };

constexpr int kDayModeCount = 6;
// Largest position of the progress bar while the sweep collects its samples.
constexpr int kSweepProgressMax = 11;
// Height of the mark drawn at a sample whose inverter code is "115".
constexpr double kErrorMarkHeight = 0.5;
// The inverter code the day chart marks.
inline const QString kMarkedErrorCode = QStringLiteral("115");

// What the day chart reads from the window at every redraw; texts are taken
// as the controls hold them and converted here.
struct DayChartInput {
    QString day;                        // the day selector's text, a key YYYY-MM-DD
    int mode = int(DayMode::Power);     // 0..5, see DayMode
    QString plantPeak;                  // plant peak power W; must be an integer
    bool showStrings = false;           // string curves in modes 0 and 1
    int smoothing = 1;                  // group size N of the total power in mode 1
    std::array<QString, 3> stringPeak;  // peak power of strings 1..3, W
    std::array<bool, 3> stringActive{}; // the string's marker is coloured
    QString correction;                 // yield correction in percent
    QString tariff;                     // feed-in tariff per kWh
    QString currency;                   // currency symbol after the money value
    QString powerThreshold;             // W; the sweep takes samples above it
};

// Everything one redraw shows. When a sample line stops the redraw with a
// conversion error, `error` holds the message, `complete` is false and only
// the title, axis titles and the points gathered up to that line are valid.
struct DayChartResult {
    bool drawn = false; // false: the selector holds no day key; nothing changes
    bool complete = false;
    QString error;

    DayMode mode = DayMode::Power;
    QString title; // the chart's one title line
    QString leftAxisTitle;
    QString bottomAxisTitle; // empty except in the sweep
    bool leftAxisForcedVisible = false;

    // Points: X is the time of day as a fraction of a day, or volts in the
    // sweep; Y in the mode's unit.
    std::array<QList<QPointF>, 3> strings;
    QList<QPointF> total;
    QList<double> errorMarks; // X values of the "115" samples

    bool dayFound = false;
    qint64 peakPower = 0; // W
    qint64 maxEnergy = 0; // Wh, before correction
    qint64 dayYield = 0;  // Wh, corrected
    QString yieldText;
    QString statusText;
    QString peakLabel;
    QString yieldLabel;
    QString specificLabel;
    QString moneyLabel;

    // Sweep: the scanned voltage range in 0.1 V (from > to when nothing is
    // plotted) and the position the progress bar reached while collecting.
    qint64 sweepFrom = 0;
    qint64 sweepTo = -1;
    int sweepProgress = 0;
};

// Redraws the day view's content from the samples. Throws ConversionError
// before anything is computed when the selector holds a day key and the plant
// peak power is not an integer.
DayChartResult ComputeDayChart(const DataModel &model, const DayChartInput &input);

// The X value of a sample: its time "hh:mm" as a fraction of a day; 0 for a
// text shorter than 5 characters or one that does not convert.
double SampleTimeOfDay(QStringView time);

// Mode 1's total curve: groups of n consecutive samples (x, P_AC in W) give
// one point (mean / 1000 kW) at the group's last X; a short final group gives
// none. n <= 1 gives every sample.
QList<QPointF> SmoothPower(const QList<QPointF> &samples, int n);

// One string reading of a sample collected by the sweep.
struct SweepSample {
    std::array<int, 3> voltage{}; // 0.1 V
    std::array<int, 3> current{}; // mA
};

// The voltage range the sweep scans, in 0.1 V: whole 10 V steps around the
// observed range; from > to when no voltage exceeds 200.0 V. The bounds are
// 64-bit: the step above the largest voltage a sample can hold (2^31 - 1)
// lies beyond the 32-bit range.
struct SweepRange {
    qint64 from = 0;
    qint64 to = -1;
};
SweepRange SweepBounds(int smallestAbove200V, int largest);

// Power over voltage per string (X in V, Y in W), sorted by voltage, samples
// in collection order within one voltage; voltages outside the range are left
// out.
std::array<QList<QPointF>, 3> SweepPoints(const QList<SweepSample> &samples, SweepRange range);

// The chart title of a day: "Tagesauswertung <weekday, dd. month yyyy>".
QString DayTitle(const QString &dayKey);

// The left axis title of a mode.
QString DayModeAxisTitle(DayMode mode);

// Whether the back and forward buttons are enabled for the selector's index
// among count items.
struct DayNavigation {
    bool back = false;
    bool forward = false;
};
DayNavigation DayNavigationState(int index, int count);

// The selector text after a date was picked: the day itself when listed, the
// last day for a date after it, the first for a date before it, otherwise the
// current text (a date in a gap between days).
QString PickedDay(const QStringList &days, DateTime picked, const QString &current);

} // namespace lumora
