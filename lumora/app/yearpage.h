#pragma once

#include "yearview.h"

#include <QObject>
#include <QStringList>

class TForm1;

namespace lumora {
class ChartKit;
class ColoredBars;
class ConstantLine;
} // namespace lumora

// The year page: the year chart chJahr with a yield bar and a target bar per
// month, the average and target lines, the year's figures beside it and the
// year navigation (back, forward, selector). Everything is read from the
// form at each redraw.
class YearPage : public QObject {
    Q_OBJECT
public:
    explicit YearPage(TForm1 &form);
    ~YearPage() override;

    // Redraws the year in cbJahr. Throws ConversionError when the plant peak
    // power is not an integer; the page then keeps what it showed.
    void refresh();
    void DrawYearChart() { refresh(); }
    // Empties the chart and the year's figures.
    void clear();

    void SpeedButton5Click();  // next year
    void SpeedButton6Click();  // previous year
    void cbJahrChange();
    // A click on a month bar or a target bar: opens its month on the month
    // page.
    void ChartToolset3DataPointClickTool1PointClick(lumora::ColoredBars *bars, int index);

    lumora::ChartKit *chart() const { return m_kit; }
    lumora::ColoredBars *monthBars() const { return m_months; }
    lumora::ColoredBars *targetBars() const { return m_targets; }
    lumora::ConstantLine *averageLine() const { return m_average; }
    lumora::ConstantLine *targetLine() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    lumora::YearViewInput gatherInput() const;
    void applyResult(const lumora::YearViewResult &r);
    void updateNavigation();

    TForm1 &m_form;
    lumora::ChartKit *m_kit = nullptr;
    lumora::ColoredBars *m_targets = nullptr;  // chJahrBarSeries2, drawn behind
    lumora::ColoredBars *m_months = nullptr;   // chJahrBarSeries1
    lumora::ConstantLine *m_average = nullptr; // chJahrConstantLine1
    lumora::ConstantLine *m_target = nullptr;  // chJahrConstantLine2
    // The month each shown bar opens when clicked; target bars stand beside
    // their month's bar and share its index.
    QStringList m_barMonths;
};
