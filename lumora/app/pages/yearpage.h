#pragma once

#include "barviewpage.h"
#include "yearview.h"

#include <QStringList>

class QLabel;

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
    struct PageControls {
        BarViewPage::Controls view; // chJahr, cbJahr, SpeedButton6, SpeedButton5, CheckBox7
        QLabel *Label15 = nullptr;  // the year's figures
        QLabel *Label17 = nullptr;
        QLabel *Label22 = nullptr;
        QLabel *Label19 = nullptr;
        QLabel *Label23 = nullptr; // caption of the projected yield
        QLabel *Label24 = nullptr;
        // The months the month page offers.
        std::function<QStringList()> monthItems;
        // Opens a month on the month page (a click on its bar); its error
        // ends the click.
        std::function<void(const QString &month)> openMonth;
    };

    YearPage(WindowServices &window, const lumora::DataModel &model, const PlantSettings &settings,
             const ColorPalette &colors, const PageControls &controls);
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
    PageControls m_page;
    lumora::ColoredBars *m_targets = nullptr; // chJahrBarSeries2, drawn behind
    lumora::ColoredBars *m_months = nullptr;  // chJahrBarSeries1
    // The month each shown bar opens when clicked; target bars stand beside
    // their month's bar and share its index.
    QStringList m_barMonths;
};
