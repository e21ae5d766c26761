#include "yearpage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "colorpalette.h"
#include "model.h"
#include "viewchart.h"
#include "windowservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using namespace lumora;

namespace {

// Target bar and month bar side by side, the month bar a little to the right
// and in front.
constexpr double kBarWidth = 0.6;
constexpr double kMonthBarOffset = 0.2;

} // namespace

YearPage::YearPage(WindowServices &window, const DataModel &model, const PlantSettings &settings,
                   const ColorPalette &colors, const PageControls &controls)
    : BarViewPage(window, model, settings, colors, controls.view), m_page(controls)
{
    QCustomPlot *plot = m_controls.plot;
    m_targets = m_kit->addBars(QColor(0xC0, 0xDC, 0xC0));
    m_targets->setWidth(kBarWidth);
    m_months = m_kit->addBars(QColor(0xA6, 0xCA, 0xF0));
    m_months->setWidth(kBarWidth);
    m_months->setLabelAxis(plot->xAxis);
    m_months->setMarksVisible(true);
    // The projected yield needs the width of the side panel's value column;
    // its caption breaks into two lines instead.
    m_page.Label23->setWordWrap(true);
}

YearPage::~YearPage() = default;

void YearPage::refresh()
{
    const PageControls &ui = m_page;
    YearViewInput in;
    static_cast<ViewSettings &>(in) = gatherSettings();
    in.year = m_controls.selector->currentText();
    in.monthItems = m_page.monthItems();
    const YearViewResult r = ComputeYearView(m_model, in);
    QCustomPlot *plot = m_controls.plot;
    plot->yAxis->setLabel(r.axisTitle);
    if (!r.drawn) {
        plot->replot();
        return;
    }
    suite::BusyCursor busy;
    showViewBars(m_colors, m_targets, r.targetBars);
    showViewBars(m_colors, m_months, r.monthBars, kMonthBarOffset);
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
    const PageControls &ui = m_page;
    clearPage({ui.Label15, ui.Label17, ui.Label22, ui.Label19, ui.Label24});
}

void YearPage::ChartToolset3DataPointClickTool1PointClick(ColoredBars *bars, int index)
{
    if ((bars != m_months && bars != m_targets) || index < 0 || index >= m_barMonths.size())
        return;
    m_page.openMonth(m_barMonths.at(index));
}
