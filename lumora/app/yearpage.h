#pragma once

#include "barviewpage.h"
#include "yearview.h"

#include <QStringList>

namespace lumora {
class ColoredBars;
}

// The year page: the year chart chJahr with a yield bar and a target bar per
// month, the average and target lines, the year's figures beside it and the
// year navigation (back, forward, selector). Everything is read from the
// form at each redraw.
class YearPage : public BarViewPage {
    Q_OBJECT
public:
    explicit YearPage(TForm1 &form);
    ~YearPage() override;

    // Redraws the year in cbJahr. Throws ConversionError when the plant peak
    // power is not an integer; the page then keeps what it showed.
    void refresh() override;
    void DrawYearChart() { refresh(); }
    // Empties the chart and the year's figures.
    void clear();

    void SpeedButton5Click() { step(+1); } // next year
    void SpeedButton6Click() { step(-1); } // previous year
    void cbJahrChange() { refresh(); }
    // A click on a month bar or a target bar: opens its month on the month
    // page.
    void ChartToolset3DataPointClickTool1PointClick(lumora::ColoredBars *bars, int index);

    lumora::ColoredBars *monthBars() const { return m_months; }
    lumora::ColoredBars *targetBars() const { return m_targets; }

private:
    lumora::ColoredBars *m_targets = nullptr; // chJahrBarSeries2, drawn behind
    lumora::ColoredBars *m_months = nullptr;  // chJahrBarSeries1
    // The month each shown bar opens when clicked; target bars stand beside
    // their month's bar and share its index.
    QStringList m_barMonths;
};
