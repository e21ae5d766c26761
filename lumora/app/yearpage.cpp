#include "yearpage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "dayview.h"
#include "mainwindow.h"
#include "monthpage.h"
#include "ui_mainwindow.h"
#include "viewchart.h"

#include <QLineEdit>

using namespace lumora;

namespace {

constexpr int kMonthPage = 1;
// Target bar and month bar side by side, the month bar a little to the right
// and in front.
constexpr double kBarWidth = 0.6;
constexpr double kMonthBarOffset = 0.2;

} // namespace

YearPage::YearPage(TForm1 &form)
    : m_form(form)
{
    QCustomPlot *plot = m_form.ui->chJahr;
    m_kit = new ChartKit(plot);
    m_targets = m_kit->addBars(QColor(0xC0, 0xDC, 0xC0));
    m_targets->setWidth(kBarWidth);
    m_months = m_kit->addBars(QColor(0xA6, 0xCA, 0xF0));
    m_months->setWidth(kBarWidth);
    m_months->setLabelAxis(plot->xAxis);
    m_months->setMarksVisible(true);
    m_average = m_kit->addConstantLine(Qt::Horizontal, QColor(Qt::red));
    m_target = m_kit->addConstantLine(Qt::Horizontal, QColor(Qt::green));
    plot->xAxis->grid()->setVisible(false);
    // The projected yield needs the width of the side panel's value column;
    // its caption breaks into two lines instead.
    m_form.ui->Label23->setWordWrap(true);

    if (QLineEdit *edit = m_form.ui->cbJahr->lineEdit())
        edit->installEventFilter(this);
}

YearPage::~YearPage() = default;

bool YearPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_form.ui->cbJahr->lineEdit())
        m_form.cbJahrChange();
    return QObject::eventFilter(watched, event);
}

YearViewInput YearPage::gatherInput() const
{
    const Ui::TForm1 &ui = *m_form.ui;
    YearViewInput in;
    in.year = ui.cbJahr->currentText();
    in.monthItems = itemTexts(ui.cbMonat);
    in.plantPeak = ui.edPeak->text();
    in.specificYield = ui.edSpezJE->text();
    in.monthWeights = monthWeightCells(ui);
    in.correction = ui.edKorrFak->text();
    in.tariff = ui.edVerg->text();
    in.currency = ui.edEuro->text();
    in.normalised = ui.CheckBox7->isChecked();
    return in;
}

void YearPage::refresh()
{
    const YearViewResult r = ComputeYearView(m_form.Model, gatherInput());
    QCustomPlot *plot = m_form.ui->chJahr;
    plot->yAxis->setLabel(r.axisTitle);
    if (!r.drawn) {
        plot->replot();
        return;
    }
    suite::BusyCursor busy;
    applyResult(r);
}

void YearPage::applyResult(const YearViewResult &r)
{
    Ui::TForm1 &ui = *m_form.ui;
    for (const QString &warning : r.warnings)
        m_form.Sink.reportError(warning);
    setBlueTitle(m_kit, r.title);
    showViewBars(m_form, m_targets, r.targetBars);
    showViewBars(m_form, m_months, r.monthBars, kMonthBarOffset);
    m_barMonths.clear();
    for (const ViewBar &b : r.monthBars)
        m_barMonths.append(b.opens);

    m_form.setStatusText(2, r.statusText);
    m_form.protocol(r.statusText);
    ui.Label15->setText(r.peakLabel);
    ui.Label17->setText(r.energyLabel);
    ui.Label22->setText(r.specificLabel);
    ui.Label19->setText(r.moneyLabel);
    ui.Label24->setText(r.projectedLabel);
    showViewLine(m_form, m_average, r.average);
    showViewLine(m_form, m_target, r.target);
    updateNavigation();
    // A month's pair of bars spans its slot from -0.3 to +0.5.
    showWholeChart(m_kit, 0.6, r.monthBars.size() + 0.6);
}

void YearPage::clear()
{
    m_kit->clearData();
    m_barMonths.clear();
    m_kit->setTitle(QString());
    Ui::TForm1 &ui = *m_form.ui;
    for (QLabel *l : {ui.Label15, ui.Label17, ui.Label22, ui.Label19, ui.Label24})
        l->clear();
    ui.chJahr->replot();
}

void YearPage::updateNavigation()
{
    const DayNavigation n = DayNavigationState(selectedItem(m_form.ui->cbJahr), m_form.ui->cbJahr->count());
    m_form.ui->SpeedButton6->setEnabled(n.back);
    m_form.ui->SpeedButton5->setEnabled(n.forward);
}

void YearPage::SpeedButton5Click()
{
    if (stepSelector(m_form.ui->cbJahr, +1))
        refresh();
    updateNavigation();
}

void YearPage::SpeedButton6Click()
{
    if (stepSelector(m_form.ui->cbJahr, -1))
        refresh();
    updateNavigation();
}

void YearPage::cbJahrChange()
{
    refresh();
}

void YearPage::ChartToolset3DataPointClickTool1PointClick(ColoredBars *bars, int index)
{
    if ((bars != m_months && bars != m_targets) || index < 0 || index >= m_barMonths.size())
        return;
    Ui::TForm1 &ui = *m_form.ui;
    setSelectorText(ui.cbMonat, m_barMonths.at(index));
    ui.pcMain->setCurrentIndex(kMonthPage);
    m_form.LastMainPage = kMonthPage;
    m_form.monthPage->refresh();
}
