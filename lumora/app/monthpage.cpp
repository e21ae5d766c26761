#include "monthpage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "daypage.h"
#include "dayview.h"
#include "mainwindow.h"
#include "radiogroup.h"
#include "ui_mainwindow.h"
#include "viewchart.h"

using namespace lumora;

namespace {

constexpr int kDayPage = 0;
constexpr double kDayBarWidth = 0.7;
// The error marks: narrow bars standing just right of their day's bar.
constexpr double kMarkWidth = 0.25;
constexpr double kMarkOffset = 0.3;

} // namespace

MonthPage::MonthPage(TForm1 &form)
    : BarViewPage(form, Controls{form.ui->chMonat, form.ui->cbMonat, form.ui->SpeedButton4, form.ui->SpeedButton3,
                                 form.ui->CheckBox10, [&form] { form.cbMonatChange(); }})
{
    QCustomPlot *plot = m_form.ui->chMonat;
    m_bars = m_kit->addBars(QColor(0xA6, 0xCA, 0xF0));
    m_bars->setWidth(kDayBarWidth);
    m_bars->setLabelAxis(plot->xAxis);
    m_bars->setMarksVisible(false);
    m_marks = m_kit->addBars(QColor(Qt::red));
    m_marks->setWidth(kMarkWidth);
    m_marks->setPen(QPen(Qt::NoPen));
    plot->yAxis->setNumberFormat(QStringLiteral("g"));
    plot->yAxis->setNumberPrecision(4);
}

MonthPage::~MonthPage() = default;

void MonthPage::refresh()
{
    QCustomPlot *plot = m_form.ui->chMonat;
    // The lines go first: a plant peak power that does not convert leaves
    // the page with its old bars but without lines that may no longer fit.
    hideLines();
    MonthViewInput in;
    static_cast<ViewSettings &>(in) = gatherSettings();
    in.month = m_form.ui->cbMonat->currentText();
    MonthViewResult r;
    try {
        r = ComputeMonthView(m_form.Model, in);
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
    showViewBars(m_form, m_bars, r.bars);
    showViewBars(m_form, m_marks, r.errorMarks, kMarkOffset);
    m_barDays = openedKeys(r.bars);
    m_markDays = openedKeys(r.errorMarks);
    Ui::TForm1 &ui = *m_form.ui;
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
    m_form.MonthComparisonStale = 1;
}

void MonthPage::clear()
{
    m_barDays.clear();
    m_markDays.clear();
    Ui::TForm1 &ui = *m_form.ui;
    clearPage({ui.Label9, ui.Label42, ui.Label11, ui.Label21, ui.Label13});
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
