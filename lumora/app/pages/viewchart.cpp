/*
 * Turns the bars and lines computed for a view into chart series, resolving colours through the
 * palette, and reads or moves the selectors. Bars and their opened keys come from the same list in
 * separate passes, so an index means the same bar in both.
 */
#include "viewchart.h"

#include "chartkit.h"
#include "colorpalette.h"
#include "radiogroup.h"
#include "schemecolor.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace lumora {

namespace {
// Share of the value range left free above the bars for the value marks.
constexpr double kMarkHeadroom = 0.08;
} // namespace

QColor viewBarColor(const ColorPalette &colors, const ViewBar &bar)
{
    switch (bar.paint) {
    case ViewBar::Paint::Role:
        return colors.colorOf(bar.role);
    case ViewBar::Paint::Fixed:
        return toQColor(bar.fixed);
    case ViewBar::Paint::Background:
        break;
    }
    // Background bars get here by leaving the switch and blend into the button face colour.
    return colors.buttonFace();
}

void showViewBars(const ColorPalette &colors, ColoredBars *series, const QList<ViewBar> &bars, double offset)
{
    QList<ColoredBars::Bar> shown;
    shown.reserve(bars.size());
    for (const ViewBar &b : bars)
        shown.append(ColoredBars::Bar{b.slot + offset, b.value, viewBarColor(colors, b), b.label});
    series->setBars(std::move(shown));
}

QStringList openedKeys(const QList<ViewBar> &bars)
{
    QStringList keys;
    keys.reserve(bars.size());
    for (const ViewBar &b : bars)
        keys.append(b.opens);
    return keys;
}

void showViewLine(const ColorPalette &colors, ConstantLine *line, const ViewLine &view)
{
    line->setColor(colors.colorOf(view.role));
    if (view.active)
        line->setValue(view.position);
    // A line switched off keeps its earlier position, since only an active view supplies one.
    line->setActive(view.active);
}

int selectedItem(const QComboBox *box)
{
    return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList items;
    items.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

bool stepSelector(QComboBox *box, int step)
{
    // The step starts from the item matching the text, not from the current index; a negative
    // result leaves the box untouched.
    const int next = SteppedSelectorIndex(selectedItem(box), box->count(), step);
    if (next < 0)
        return false;
    box->setCurrentIndex(next);
    return true;
}

void setSelectorText(QComboBox *box, const QString &text)
{
    const QSignalBlocker block(box);
    // Unknown text gives index -1, which deselects; an editable box then gets the text back below,
    // so that order matters.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (box->isEditable())
        box->setEditText(text);
}

void showWholeChart(ChartKit *kit, double leftEdge, double rightEdge)
{
    kit->setFixedKeyRange(leftEdge, rightEdge);
    kit->resetZoom();
    QCPAxis *values = kit->plot()->yAxis;
    const QCPRange range = values->range();
    // Added after the zoom reset, on top of its range: 0 to 500 becomes 0 to 540.
    values->setRangeUpper(range.upper + range.size() * kMarkHeadroom);
    kit->plot()->replot();
}

void setBlueTitle(ChartKit *kit, const QString &text)
{
    kit->setTitle(text);
    QCustomPlot *plot = kit->plot();
    if (auto *title = qobject_cast<QCPTextElement *>(plot->plotLayout()->element(0, 0)))
        title->setTextColor(Qt::blue);
}

} // namespace lumora
