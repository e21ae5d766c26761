#pragma once

#include "model.h"
#include "monthview.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

// What the year view reads from the window at every redraw.
struct YearViewInput : ViewSettings {
    QString year;           // the year selector's text, a key YYYY
    QStringList monthItems; // the month selector's items (keys YYYY-MM)
};

struct YearViewResult {
    QString axisTitle; // set on every call
    // False when the selector holds no year key: only the axis title
    // changes.
    bool drawn = false;
    // The chart starts with October of the year before (the newest sample
    // lies in the first quarter of the year shown).
    bool firstQuarter = false;

    QString title;
    QString statusText;     // status panel 2 and a protocol line
    QString peakLabel;      // Label15
    QString energyLabel;    // Label17
    QString specificLabel;  // Label22
    QString moneyLabel;     // Label19
    QString projectedLabel; // Label24

    QList<ViewBar> monthBars;  // each opens its month when clicked
    QList<ViewBar> targetBars; // one beside each month bar, opening the same month
    ViewLine average;
    ViewLine target;

    QStringList warnings; // lines left out because they did not convert

    qint64 energy = 0;  // E_Y, Wh, corrected, the year shown only
    int dayCount = 0;   // N_Y
    int monthCount = 0; // month selector items of the year
};

// Computes the year view. Throws suite::ConversionError when the plant peak
// power is not an integer (before anything else is computed).
YearViewResult ComputeYearView(const DataModel &model, const YearViewInput &input);

// Whether the chart of a year starts with October of the year before: the
// newest sample lies in January to March of that year.
bool YearStartsInOctober(const SampleList &rawData, const QString &year);

} // namespace lumora
