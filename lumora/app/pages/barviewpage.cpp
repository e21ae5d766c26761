/*
 * Holds the redraw steps shared by pages with a bar chart of a selectable period. A derived page's
 * refresh() hides the lines, computes its figures, fills its own bars and passes the rest to
 * show(), which sets the texts and lines and finally the visible range. Stepping through the
 * selector comes back to that same virtual refresh().
 */
#include "barviewpage.h"

#include "chartkit.h"
#include "colorpalette.h"
#include "dayview.h"
#include "model.h"
#include "plantsettings.h"
#include "viewchart.h"
#include "windowservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace lumora;

BarViewPage::BarViewPage(WindowServices &window, const DataModel &model, const PlantSettings &settings,
                         const ColorPalette &colors, const Controls &controls)
    : m_window(window), m_model(model), m_settings(settings), m_colors(colors), m_controls(controls)
{
    QCustomPlot *plot = controls.plot;
    m_kit = new ChartKit(plot);
    m_average = m_kit->addConstantLine(Qt::Horizontal, QColor(Qt::red));
    m_target = m_kit->addConstantLine(Qt::Horizontal, QColor(Qt::green));
    // A selector that is not editable has no line edit and so gets no double-click redraw.
    plot->xAxis->grid()->setVisible(false);
    // The selector also redraws on a double click into its text.
    if (QLineEdit *edit = controls.selector->lineEdit())
        edit->installEventFilter(this);
}

BarViewPage::~BarViewPage() = default;

bool BarViewPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_controls.selector->lineEdit()
        && m_controls.selectorChange)
        m_controls.selectorChange();
    // The event is passed on rather than consumed, so the double click still selects text in the
    // edit.
    return QObject::eventFilter(watched, event);
}

ViewSettings BarViewPage::gatherSettings() const
{
    ViewSettings s;
    s.plantPeak = m_settings.peakText();
    s.specificYield = m_settings.specificYieldText();
    s.monthWeights = m_settings.monthWeightCells();
    s.correction = m_settings.correctionText();
    s.tariff = m_settings.tariffText();
    s.currency = m_settings.currencyText();
    s.normalised = m_controls.normalised->isChecked();
    return s;
}

void BarViewPage::step(int direction)
{
    if (stepSelector(m_controls.selector, direction))
        refresh();
    updateNavigation();
}

void BarViewPage::updateNavigation()
{
    const DayNavigation n = DayNavigationState(selectedItem(m_controls.selector), m_controls.selector->count());
    m_controls.back->setEnabled(n.back);
    m_controls.forward->setEnabled(n.forward);
}

// Called before the computation, so a redraw that fails leaves no line belonging to the previous
// period.
void BarViewPage::hideLines()
{
    m_average->setActive(false);
    m_average->setColor(m_colors.colorOf(ColorRole::TargetMissed));
    m_target->setActive(false);
    m_target->setColor(m_colors.colorOf(ColorRole::TargetLine));
}

// The range is set last, after the lines are in place. The month page passes 0.5 and the bar count
// plus 0.5, so 30 bars show 0.5 to 30.5, one unit per day.
void BarViewPage::show(const Shown &shown)
{
    for (const QString &warning : shown.warnings)
        m_window.reportError(warning);
    setBlueTitle(m_kit, shown.title);
    m_window.setStatusText(2, shown.statusText);
    m_window.protocol(shown.statusText);
    for (const auto &[label, text] : shown.figures)
        label->setText(text);
    showViewLine(m_colors, m_average, shown.average);
    showViewLine(m_colors, m_target, shown.target);
    updateNavigation();
    showWholeChart(m_kit, shown.leftEdge, shown.rightEdge);
}

void BarViewPage::clearPage(const QList<QLabel *> &figures)
{
    m_kit->clearData();
    m_kit->setTitle(QString());
    for (QLabel *l : figures)
        l->clear();
    // QCustomPlot does not repaint by itself when its data change.
    m_controls.plot->replot();
}
