#pragma once

#include "colorscheme.h"
#include "model.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

// One bar of the month or year chart as the window paints it.
struct ViewBar {
    // How the bar is coloured: by a colour button's role, with a fixed
    // colour, or in the window's background (a placeholder that only keeps
    // a few bars from filling the whole width).
    enum class Paint { Role, Fixed, Background };

    int slot = 1; // position on the bottom axis, 1 for the leftmost
    double value = 0;
    QString label; // shown on the bottom axis; empty for none
    Paint paint = Paint::Role;
    ColorRole role = ColorRole::MonthDayBars;
    LclColor fixed = color::clBlack;
    // The day (month chart) or month (year chart) a click on the bar opens;
    // empty for a placeholder.
    QString opens;
};

// A horizontal line of the month or year chart. Its position is undefined
// (the line stays hidden) where it would divide by zero: no day counted, no
// plant peak power, no target weights.
struct ViewLine {
    bool active = false;
    double position = 0;
    ColorRole role = ColorRole::TargetLine;
};

// The plant's settings the month and the year view read at every redraw;
// texts as the controls hold them.
struct ViewSettings {
    QString plantPeak;        // W; must be an integer
    QString specificYield;    // planned specific annual yield, kWh/kWp
    QStringList monthWeights; // the twelve target weight cells, January first
    QString correction;       // yield correction in percent
    QString tariff;           // feed-in tariff per kWh
    QString currency;         // currency symbol after the money value
    bool normalised = false;  // kWh/kWp instead of kWh
};

struct MonthViewInput : ViewSettings {
    QString month; // the month selector's text, a key YYYY-MM
};

struct MonthViewResult {
    QString axisTitle; // set on every call
    // False when the selector holds no month key: only the axis title and
    // the hidden lines change, bars and texts keep what they showed.
    bool drawn = false;

    QString title;
    QString statusText;    // status panel 2 and a protocol line
    QString peakLabel;     // Label9
    QString targetLabel;   // Label42
    QString energyLabel;   // Label11
    QString specificLabel; // Label21
    QString moneyLabel;    // Label13

    QList<ViewBar> bars;       // one per counted day, then the placeholders
    QList<ViewBar> errorMarks; // one per sampled day, in the slot of its day's bar
    ViewLine average;
    ViewLine target;

    // Summary lines or samples that did not convert; they were left out.
    QStringList warnings;

    qint64 energy = 0; // Wh, corrected
    int dayCount = 0;
};

// Computes the month view. Throws suite::ConversionError when the plant peak
// power is not an integer (before anything else is computed).
MonthViewResult ComputeMonthView(const DataModel &model, const MonthViewInput &input);

// The text of the left axis in the plain or the normalised view.
QString ViewAxisTitle(bool normalised);

// The index the day, month or year selector moves to with a step back (-1) or
// forward (+1), or -1 when it stays. With no item chosen (index -1) a step
// forward picks the first, oldest item.
int SteppedSelectorIndex(int index, int count, int step);

// A click on bar `index` of the month chart.
struct DayToOpen {
    bool found = false; // the day is among the day selector's items
    int item = -1;      // its index there
    QString day;        // the key YYYY-MM-DD
    QString statusText; // when not found: "Tag bereits archiviert!"
};
// The bar carries its day in `opens`; a bar without one stands, counted from
// the left, for day index + 1 of the month shown.
DayToOpen MonthBarDay(const QString &month, int index, const QString &opens, const QStringList &dayItems);

} // namespace lumora
