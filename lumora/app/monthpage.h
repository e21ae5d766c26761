#pragma once

#include "barviewpage.h"
#include "monthview.h"

#include <QStringList>

namespace lumora {
class ColoredBars;
}

// The month page: the month chart chMonat with a bar per day, the error
// marks, the average and target lines, the month's figures beside it and
// the month navigation (back, forward, selector). It keeps no state of its
// own between redraws but the days its bars open; everything is read from
// the form at each redraw.
class MonthPage : public BarViewPage {
    Q_OBJECT
public:
    explicit MonthPage(TForm1 &form);
    ~MonthPage() override;

    // Redraws the month in cbMonat. Throws ConversionError when the plant
    // peak power is not an integer; the lines are hidden then and the rest
    // keeps what it showed.
    void refresh() override;
    void DrawMonthChart() { refresh(); }
    // Empties the chart and the month's figures.
    void clear();

    void SpeedButton3Click() { step(+1); } // next month
    void SpeedButton4Click() { step(-1); } // previous month
    void cbMonatChange() { refresh(); }
    // A click on the bar (or error mark) at index: opens its day on the day
    // page.
    void ChartToolset2DataPointClickTool1PointClick(lumora::ColoredBars *bars, int index);

    lumora::ColoredBars *dayBars() const { return m_bars; }
    lumora::ColoredBars *errorMarks() const { return m_marks; }

private:
    lumora::ColoredBars *m_bars = nullptr;  // bsMonat
    lumora::ColoredBars *m_marks = nullptr; // bsM115
    // The day each shown bar and error mark opens when clicked.
    QStringList m_barDays;
    QStringList m_markDays;
};
