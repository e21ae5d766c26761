#include "yearpage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "mainwindow.h"
#include "monthpage.h"
#include "ui_mainwindow.h"
#include "viewchart.h"

using namespace lumora;

namespace {

constexpr int kMonthPage = 1;
// Target bar and month bar side by side, the month bar a little to the right
// and in front.
constexpr double kBarWidth = 0.6;
constexpr double kMonthBarOffset = 0.2;

} // namespace

YearPage::YearPage(TForm1 &form)
    : BarViewPage(form, Controls{form.ui->chJahr, form.ui->cbJahr, form.ui->SpeedButton6, form.ui->SpeedButton5,
                                 form.ui->CheckBox7, [&form] { form.cbJahrChange(); }})
{
    QCustomPlot *plot = m_form.ui->chJahr;
    m_targets = m_kit->addBars(QColor(0xC0, 0xDC, 0xC0));
    m_targets->setWidth(kBarWidth);
    m_months = m_kit->addBars(QColor(0xA6, 0xCA, 0xF0));
    m_months->setWidth(kBarWidth);
    m_months->setLabelAxis(plot->xAxis);
    m_months->setMarksVisible(true);
    // The projected yield needs the width of the side panel's value column;
    // its caption breaks into two lines instead.
    m_form.ui->Label23->setWordWrap(true);
}

YearPage::~YearPage() = default;

void YearPage::refresh()
{
    Ui::TForm1 &ui = *m_form.ui;
    YearViewInput in;
    static_cast<ViewSettings &>(in) = gatherSettings();
    in.year = ui.cbJahr->currentText();
    in.monthItems = itemTexts(ui.cbMonat);
    const YearViewResult r = ComputeYearView(m_form.Model, in);
    QCustomPlot *plot = ui.chJahr;
    plot->yAxis->setLabel(r.axisTitle);
    if (!r.drawn) {
        plot->replot();
        return;
    }
    suite::BusyCursor busy;
    showViewBars(m_form, m_targets, r.targetBars);
    showViewBars(m_form, m_months, r.monthBars, kMonthBarOffset);
    m_barMonths = openedKeys(r.monthBars);
    // A month's pair of bars spans its slot from -0.3 to +0.5.
    show({r.warnings,
          r.title,
          r.statusText,
          {{ui.Label15, r.peakLabel},
           {ui.Label17, r.energyLabel},
           {ui.Label22, r.specificLabel},
           {ui.Label19, r.moneyLabel},
           {ui.Label24, r.projectedLabel}},
          r.average,
          r.target,
          0.6,
          r.monthBars.size() + 0.6});
}

void YearPage::clear()
{
    m_barMonths.clear();
    Ui::TForm1 &ui = *m_form.ui;
    clearPage({ui.Label15, ui.Label17, ui.Label22, ui.Label19, ui.Label24});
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
