/*
 * Carries what a bar chart page needs around its bars: horizontal lines for average and target,
 * stepping through the selector, the settings for a calculation and the display of its result. The
 * selector holds the period, and the back and forward buttons follow its position. show spreads a
 * finished Shown over status bar, protocol, labels, lines and chart, while hideLines and clearPage
 * reset the page.
 */
#include "barviewpage.h"

#include "chartkit.h"
#include "dayview.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"
#include "viewchart.h"

#include <QLineEdit>

using namespace lumora;

BarViewPage::BarViewPage(TForm1 &form, const Controls &controls) : m_form(form), m_controls(controls)
{
    QCustomPlot *plot = controls.plot;
    m_kit = new ChartKit(plot);
    m_average = m_kit->addConstantLine(Qt::Horizontal, QColor(Qt::red));
    m_target = m_kit->addConstantLine(Qt::Horizontal, QColor(Qt::green));
    plot->xAxis->grid()->setVisible(false);
    // The selector also redraws on a double click into its text.
    if (QLineEdit *edit = controls.selector->lineEdit())
        edit->installEventFilter(this);
}

BarViewPage::~BarViewPage() = default;

// selectorChange runs before the edit handles the double click. The base filter returns false, so
// the edit still receives the event and selects its word as usual.
bool BarViewPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_controls.selector->lineEdit()
        && m_controls.selectorChange)
        m_controls.selectorChange();
    return QObject::eventFilter(watched, event);
}

ViewSettings BarViewPage::gatherSettings() const
{
    const Ui::TForm1 &ui = *m_form.ui;
    ViewSettings s;
    s.plantPeak = ui.edPeak->text();
    s.specificYield = ui.edSpezJE->text();
    s.monthWeights = monthWeightCells(ui);
    s.correction = ui.edKorrFak->text();
    s.tariff = ui.edVerg->text();
    s.currency = ui.edEuro->text();
    s.normalised = m_controls.normalised->isChecked();
    return s;
}

// Redraws only when stepSelector returns true. The buttons are set either way, so they also match
// a selector that stayed where it was.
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

// Besides switching the lines off, this puts back their starting colours, read from the colour
// roles at each call so that a changed role colour is picked up.
void BarViewPage::hideLines()
{
    m_average->setActive(false);
    m_average->setColor(roleColor(m_form, ColorRole::TargetMissed));
    m_target->setActive(false);
    m_target->setColor(roleColor(m_form, ColorRole::TargetLine));
}

void BarViewPage::show(const Shown &shown)
{
    for (const QString &warning : shown.warnings)
        m_form.Sink.reportError(warning);
    setBlueTitle(m_kit, shown.title);
    m_form.setStatusText(2, shown.statusText);
    m_form.protocol(shown.statusText);
    for (const auto &[label, text] : shown.figures)
        label->setText(text);
    showViewLine(m_form, m_average, shown.average);
    showViewLine(m_form, m_target, shown.target);
    updateNavigation();
    showWholeChart(m_kit, shown.leftEdge, shown.rightEdge);
}

// Leaves the two lines to hideLines. The replot is needed because QCustomPlot shows changed data
// only then.
void BarViewPage::clearPage(const QList<QLabel *> &figures)
{
    m_kit->clearData();
    m_kit->setTitle(QString());
    for (QLabel *l : figures)
        l->clear();
    m_controls.plot->replot();
}
