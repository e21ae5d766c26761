/*
 * Draws a month as day bars with error marks and turns a click on either into the day to open. A
 * redraw collects the settings and the selected month, has ComputeMonthView work out the result,
 * then fills both bar series, the figures and the lines. The days behind the bars are stored in
 * the same pass, because the click handler finds them by bar index alone.
 */
#include "monthpage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "colorpalette.h"
#include "dayview.h"
#include "model.h"
#include "radiogroup.h"
#include "viewchart.h"
#include "windowservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using namespace lumora;

namespace {

// In a slot one wide this leaves a gap of 0.3 between neighbouring days.
constexpr double kDayBarWidth = 0.7;
// The error marks: narrow bars standing just right of their day's bar.
constexpr double kMarkWidth = 0.25;
constexpr double kMarkOffset = 0.3;

} // namespace

MonthPage::MonthPage(WindowServices &window, const DataModel &model, const PlantSettings &settings,
                     const ColorPalette &colors, const PageControls &controls)
    : BarViewPage(window, model, settings, colors, controls.view), m_page(controls)
{
    QCustomPlot *plot = m_controls.plot;
    m_bars = m_kit->addBars(QColor(0xA6, 0xCA, 0xF0));
    m_bars->setWidth(kDayBarWidth);
    m_bars->setLabelAxis(plot->xAxis);
    m_bars->setMarksVisible(false);
    m_marks = m_kit->addBars(QColor(Qt::red));
    m_marks->setWidth(kMarkWidth);
    m_marks->setPen(QPen(Qt::NoPen));
    plot->yAxis->setNumberFormat(QStringLiteral("g"));
    // With format "g" this means four significant digits: 1200 is written out, while 12000
    // switches to exponent form.
    plot->yAxis->setNumberPrecision(4);
}

MonthPage::~MonthPage() = default;

void MonthPage::refresh()
{
    QCustomPlot *plot = m_controls.plot;
    // The lines go first: a plant peak power that does not convert leaves
    // the page with its old bars but without lines that may no longer fit.
    hideLines();
    MonthViewInput in;
    // Fills only the inherited settings part of the input; the month is added separately.
    static_cast<ViewSettings &>(in) = gatherSettings();
    in.month = m_controls.selector->currentText();
    MonthViewResult r;
    try {
        r = ComputeMonthView(m_model, in);
    } catch (...) {
        // Without this replot the hidden lines would stay visible on screen until something else
        // redrew the chart.
        plot->replot();
        throw;
    }
    plot->yAxis->setLabel(r.axisTitle);
    // With nothing drawn, the old bars, their click days and the figures stay, and monthDrawn is
    // not emitted.
    if (!r.drawn) {
        plot->replot();
        return;
    }
    suite::BusyCursor busy;
    showViewBars(m_colors, m_bars, r.bars);
    showViewBars(m_colors, m_marks, r.errorMarks, kMarkOffset);
    // Both lists must be replaced together with the bars, or a click would open a day of the month
    // shown before.
    m_barDays = openedKeys(r.bars);
    m_markDays = openedKeys(r.errorMarks);
    // For 30 bars the range passed below runs from 0.5 to 30.5.
    const PageControls &ui = m_page;
    // Each day's slot is one wide, its bar and mark inside it.
    show({r.warnings,
          r.title,
          r.statusText,
          {{ui.Label9, r.peakLabel},
           {ui.Label42, r.targetLabel},
           {ui.Label11, r.energyLabel},
           {ui.Label21, r.specificLabel},
           {ui.Label13, r.moneyLabel}},
          r.average,
          r.target,
          0.5,
          r.bars.size() + 0.5});
    // The month comparison on the statistics page follows this month.
    Q_EMIT monthDrawn();
}

void MonthPage::clear()
{
    m_barDays.clear();
    m_markDays.clear();
    const PageControls &ui = m_page;
    clearPage({ui.Label9, ui.Label42, ui.Label11, ui.Label21, ui.Label13});
}

void MonthPage::ChartToolset2DataPointClickTool1PointClick(ColoredBars *bars, int index)
{
    // Bars of neither series give a null list and the click is ignored. An index past the list
    // passes an empty day to MonthBarDay, which still gets the month and index.
    const QStringList *days = bars == m_bars ? &m_barDays : bars == m_marks ? &m_markDays : nullptr;
    if (!days || index < 0)
        return;
    const QString opens = index < days->size() ? days->at(index) : QString();
    const DayToOpen d = MonthBarDay(m_controls.selector->currentText(), index, opens, m_page.dayItems());
    if (!d.found) {
        m_window.setStatusText(2, d.statusText);
        return;
    }
    m_page.openDay(d.day);
}

QString MonthPage::shownMonth() const
{
    // This is the selector's text, which can differ from the drawn month after a redraw that
    // failed.
    return m_controls.selector->currentText();
}

QStringList MonthPage::monthItems() const
{
    return itemTexts(m_controls.selector);
}

void MonthPage::openMonth(const QString &month)
{
    setSelectorText(m_controls.selector, month);
}
