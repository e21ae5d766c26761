#pragma once

#include "monthview.h"

#include <QObject>
#include <QStringList>

class TForm1;

namespace lumora {
class ChartKit;
class ColoredBars;
class ConstantLine;
} // namespace lumora

// The month page: the month chart chMonat with a bar per day, the error
// marks, the average and target lines, the month's figures beside it and
// the month navigation (back, forward, selector). It keeps no state of its
// own between redraws; everything is read from the form at each redraw.
class MonthPage : public QObject {
    Q_OBJECT
public:
    explicit MonthPage(TForm1 &form);
    ~MonthPage() override;

    // Redraws the month in cbMonat. Throws ConversionError when the plant
    // peak power is not an integer; the lines are hidden then and the rest
    // keeps what it showed.
    void refresh();
    void DrawMonthChart() { refresh(); }
    // Empties the chart and the month's figures.
    void clear();

    void SpeedButton3Click();  // next month
    void SpeedButton4Click();  // previous month
    void cbMonatChange();
    // A click on the bar (or error mark) at index: opens its day on the day
    // page.
    void ChartToolset2DataPointClickTool1PointClick(lumora::ColoredBars *bars, int index);

    lumora::ChartKit *chart() const { return m_kit; }
    lumora::ColoredBars *dayBars() const { return m_bars; }
    lumora::ColoredBars *errorMarks() const { return m_marks; }
    lumora::ConstantLine *averageLine() const { return m_average; }
    lumora::ConstantLine *targetLine() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    lumora::MonthViewInput gatherInput() const;
    void applyResult(const lumora::MonthViewResult &r);
    void updateNavigation();
    int selectedIndex() const;

    TForm1 &m_form;
    lumora::ChartKit *m_kit = nullptr;
    lumora::ColoredBars *m_bars = nullptr;   // bsMonat
    lumora::ColoredBars *m_marks = nullptr;  // bsM115
    lumora::ConstantLine *m_average = nullptr; // chMonatConstantLine1
    lumora::ConstantLine *m_target = nullptr;  // chMonatConstantLine2
    // The day each shown bar and error mark opens when clicked.
    QStringList m_barDays;
    QStringList m_markDays;
};
