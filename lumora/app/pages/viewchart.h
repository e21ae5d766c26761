#pragma once

#include "monthview.h"

#include <QColor>
#include <QList>
#include <QStringList>

class ColorPalette;
class QComboBox;

namespace lumora {

class ChartKit;
class ColoredBars;
class ConstantLine;

// What the month and the year page share on the window's side: bars and
// lines from the views' results in the colours of the colour buttons, and the
// controls both read.

// The colour a bar of a view is painted in.
QColor viewBarColor(const ColorPalette &colors, const ViewBar &bar);

// Replaces the bars of a series; each bar stands at its slot plus offset.
void showViewBars(const ColorPalette &colors, ColoredBars *series, const QList<ViewBar> &bars, double offset = 0);
// The day or month each bar opens when clicked, in the bars' order.
QStringList openedKeys(const QList<ViewBar> &bars);
// Position, colour and visibility of a line.
void showViewLine(const ColorPalette &colors, ConstantLine *line, const ViewLine &view);

// The index of the selector's item that its text names exactly; -1 when the
// text is no item (typed, or set by code).
int selectedItem(const QComboBox *box);
QStringList itemTexts(const QComboBox *box);
// Moves the selector to the item before (-1) or after (+1) its own, as the
// step buttons do; false when it stays.
bool stepSelector(QComboBox *box, int step);
// Sets a selector's text from code: its item when it has one; runs no handler.
void setSelectorText(QComboBox *box, const QString &text);

// Shows the whole chart: the bottom axis from the left edge of the first bar
// to the right edge of the last, and room above the tallest bar for its
// value mark.
void showWholeChart(ChartKit *kit, double leftEdge, double rightEdge);

// The chart's title in the one blue line the month and year charts show.
void setBlueTitle(ChartKit *kit, const QString &text);

} // namespace lumora
