#include "monthpage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "dayview.h"
#include "daypage.h"
#include "mainwindow.h"
#include "radiogroup.h"
#include "ui_mainwindow.h"
#include "viewchart.h"

#include <QLineEdit>

using namespace lumora;

namespace {

constexpr int kDayPage = 0;
constexpr double kDayBarWidth = 0.7;
// The error marks: narrow bars standing just right of their day's bar.
constexpr double kMarkWidth = 0.25;
constexpr double kMarkOffset = 0.3;

} // namespace

MonthPage::MonthPage(TForm1 &form)
    : m_form(form)
{
    QCustomPlot *plot = m_form.ui->chMonat;
    m_kit = new ChartKit(plot);
    m_bars = m_kit->addBars(QColor(0xA6, 0xCA, 0xF0));
    m_bars->setWidth(kDayBarWidth);
    m_bars->setLabelAxis(plot->xAxis);
    m_bars->setMarksVisible(false);
    m_marks = m_kit->addBars(QColor(Qt::red));
    m_marks->setWidth(kMarkWidth);
    m_marks->setPen(QPen(Qt::NoPen));
    m_average = m_kit->addConstantLine(Qt::Horizontal, QColor(Qt::red));
    m_target = m_kit->addConstantLine(Qt::Horizontal, QColor(Qt::green));
    plot->xAxis->grid()->setVisible(false);
    plot->yAxis->setNumberFormat(QStringLiteral("g"));
    plot->yAxis->setNumberPrecision(4);

    // The selector also redraws on a double click into its text.
    if (QLineEdit *edit = m_form.ui->cbMonat->lineEdit())
        edit->installEventFilter(this);
}

MonthPage::~MonthPage() = default;

bool MonthPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_form.ui->cbMonat->lineEdit())
        m_form.cbMonatChange();
    return QObject::eventFilter(watched, event);
}

MonthViewInput MonthPage::gatherInput() const
{
    const Ui::TForm1 &ui = *m_form.ui;
    MonthViewInput in;
    in.month = ui.cbMonat->currentText();
    in.plantPeak = ui.edPeak->text();
    in.specificYield = ui.edSpezJE->text();
    in.monthWeights = monthWeightCells(ui);
    in.correction = ui.edKorrFak->text();
    in.tariff = ui.edVerg->text();
    in.currency = ui.edEuro->text();
    in.normalised = ui.CheckBox10->isChecked();
    return in;
}

void MonthPage::refresh()
{
    QCustomPlot *plot = m_form.ui->chMonat;
    // The lines go first: a plant peak power that does not convert leaves
    // the page with its old bars but without lines that may no longer fit.
    m_average->setActive(false);
    m_average->setColor(roleColor(m_form, ColorRole::TargetMissed));
    m_target->setActive(false);
    m_target->setColor(roleColor(m_form, ColorRole::TargetLine));
    MonthViewResult r;
    try {
        r = ComputeMonthView(m_form.Model, gatherInput());
    } catch (...) {
        plot->replot();
        throw;
    }
    plot->yAxis->setLabel(r.axisTitle);
    if (!r.drawn) {
        plot->replot();
        return;
    }
    suite::BusyCursor busy;
    applyResult(r);
    // The month comparison on the statistics page follows this month.
    m_form.MonthComparisonStale = 1;
}

void MonthPage::applyResult(const MonthViewResult &r)
{
    Ui::TForm1 &ui = *m_form.ui;
    for (const QString &warning : r.warnings)
        m_form.Sink.reportError(warning);
    setBlueTitle(m_kit, r.title);
    showViewBars(m_form, m_bars, r.bars);
    showViewBars(m_form, m_marks, r.errorMarks, kMarkOffset);
    m_barDays.clear();
    for (const ViewBar &b : r.bars)
        m_barDays.append(b.opens);
    m_markDays.clear();
    for (const ViewBar &b : r.errorMarks)
        m_markDays.append(b.opens);

    m_form.setStatusText(2, r.statusText);
    m_form.protocol(r.statusText);
    ui.Label9->setText(r.peakLabel);
    ui.Label42->setText(r.targetLabel);
    ui.Label11->setText(r.energyLabel);
    ui.Label21->setText(r.specificLabel);
    ui.Label13->setText(r.moneyLabel);
    showViewLine(m_form, m_average, r.average);
    showViewLine(m_form, m_target, r.target);
    updateNavigation();
    // Each day's slot is one wide, its bar and mark inside it.
    showWholeChart(m_kit, 0.5, r.bars.size() + 0.5);
}

void MonthPage::clear()
{
    m_kit->clearData();
    m_barDays.clear();
    m_markDays.clear();
    m_kit->setTitle(QString());
    Ui::TForm1 &ui = *m_form.ui;
    for (QLabel *l : {ui.Label9, ui.Label42, ui.Label11, ui.Label21, ui.Label13})
        l->clear();
    ui.chMonat->replot();
}

int MonthPage::selectedIndex() const
{
    return selectedItem(m_form.ui->cbMonat);
}

void MonthPage::updateNavigation()
{
    const DayNavigation n = DayNavigationState(selectedIndex(), m_form.ui->cbMonat->count());
    m_form.ui->SpeedButton4->setEnabled(n.back);
    m_form.ui->SpeedButton3->setEnabled(n.forward);
}

void MonthPage::SpeedButton3Click()
{
    if (stepSelector(m_form.ui->cbMonat, +1))
        refresh();
    updateNavigation();
}

void MonthPage::SpeedButton4Click()
{
    if (stepSelector(m_form.ui->cbMonat, -1))
        refresh();
    updateNavigation();
}

void MonthPage::cbMonatChange()
{
    refresh();
}

void MonthPage::ChartToolset2DataPointClickTool1PointClick(ColoredBars *bars, int index)
{
    const QStringList *days = bars == m_bars ? &m_barDays : bars == m_marks ? &m_markDays : nullptr;
    if (!days || index < 0)
        return;
    Ui::TForm1 &ui = *m_form.ui;
    const QString opens = index < days->size() ? days->at(index) : QString();
    const DayToOpen d = MonthBarDay(ui.cbMonat->currentText(), index, opens, itemTexts(ui.cbAuswerteTag));
    if (!d.found) {
        m_form.setStatusText(2, d.statusText);
        return;
    }
    setSelectorText(ui.cbAuswerteTag, d.day);
    // The comparison page starts from the day opened here.
    ui.cbxTagrot->setCurrentText(d.day);
    ui.cbxTagblau->setCurrentText(d.day);
    ui.pcMain->setCurrentIndex(kDayPage);
    m_form.LastMainPage = kDayPage;
    // The sweep shows no single day's course; the day opens as its power.
    if (ui.RadioGroup2->itemIndex() == int(DayMode::Sweep))
        ui.RadioGroup2->setItemIndex(int(DayMode::Power));
    m_form.dayPage->refresh();
}
