#pragma once

#include "barviewpage.h"
#include "monthview.h"

#include <QStringList>

class QLabel;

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
    struct PageControls {
        BarViewPage::Controls view; // chMonat, cbMonat, SpeedButton4, SpeedButton3, CheckBox10
        QLabel *Label9 = nullptr;   // the month's figures
        QLabel *Label42 = nullptr;
        QLabel *Label11 = nullptr;
        QLabel *Label21 = nullptr;
        QLabel *Label13 = nullptr;
        // The days the day page offers.
        std::function<QStringList()> dayItems;
        // Opens a day on the day page (a click on its bar); its error ends
        // the click.
        std::function<void(const QString &day)> openDay;
    };

    MonthPage(WindowServices &window, const lumora::DataModel &model, const PlantSettings &settings,
              const ColorPalette &colors, const PageControls &controls);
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
    QString shownMonth() const;
    QStringList monthItems() const;
    // Shows a month opened from another view in the selector (no handler
    // runs).
    void openMonth(const QString &month);

Q_SIGNALS:
    // A month was drawn (the month comparison follows it).
    void monthDrawn();

private:
    PageControls m_page;
    lumora::ColoredBars *m_bars = nullptr;  // bsMonat
    lumora::ColoredBars *m_marks = nullptr; // bsM115
    // The day each shown bar and error mark opens when clicked.
    QStringList m_barDays;
    QStringList m_markDays;
};
