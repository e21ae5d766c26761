#pragma once

#include "statistics.h"

#include <QColor>
#include <QObject>

#include <functional>

class ColorPalette;
class PlantSettings;
class QCPGraph;
class QCustomPlot;
class RadioGroup;
class WindowServices;
namespace suite {
class SettingsStore;
}

namespace lumora {
class ChartKit;
class ColoredBars;
class ConstantLine;
} // namespace lumora

// The statistics page: the chart chStat with the ten views chosen by
// rgAuswertung. It keeps no state of its own between redraws; every redraw
// reads the lists and the settings from the form. The power-limit simulation
// draws on the same chart through the series below.
class StatisticsPage : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QCustomPlot *chStat = nullptr;
        RadioGroup *rgAuswertung = nullptr;
        // The month the month view shows (the month comparison's month).
        std::function<QString()> shownMonth;
    };

    StatisticsPage(WindowServices &window, const lumora::DataModel &model, suite::SettingsStore &store,
                   const PlantSettings &settings, const ColorPalette &colors, const Controls &controls);
    ~StatisticsPage() override;

    // Resets the chart and draws the view of rgAuswertung; with fewer than
    // two samples the chart keeps what it shows. Throws suite::Error when a
    // line or a setting does not convert; what the view drew up to that
    // point stays on the chart. A request that arrives while a histogram
    // lets events run is drawn once the running one is done.
    void DrawStatistics();
    void refresh() { DrawStatistics(); }
    // Empties the chart.
    void clear();

    // A view chosen by the user or by code: stores it and draws it; right
    // after a simulation it only clears the simulation's mark.
    void rgAuswertungClick();
    // When the page is shown: a month comparison drawn before the month
    // view last drew is drawn again, for the month chosen there.
    void redrawStaleMonthComparison();

    lumora::ChartKit *chart() const { return m_kit; }

    // 1 while the chart shows the simulation; the next choice of a view
    // only ends that.
    int simulationShown() const { return m_simulationShown; }
    void setSimulationShown(int shown) { m_simulationShown = shown; }
    // 1 when the month comparison must be drawn again: the month view drew
    // another month since.
    int monthComparisonStale() const { return m_monthComparisonStale; }
    void setMonthComparisonStale(int stale) { m_monthComparisonStale = stale; }
    // The simulation takes the chart: no view is chosen (the click handler
    // runs while the flag is still clear), then the flag is set.
    void leaveViewChoice();
    // The month view drew a month.
    void monthDrawn() { m_monthComparisonStale = 1; }

    // The chart's series, as the simulation uses them too.
    lumora::ColoredBars *chStatBarSeries1 = nullptr;
    lumora::ColoredBars *chStatBarSeries2 = nullptr;     // drawn only by the simulation
    QCPGraph *chStatLineSeries1 = nullptr;               // start of production
    QCPGraph *chStatLineSeries2 = nullptr;               // end of production
    lumora::ConstantLine *chStatConstantLine1 = nullptr; // average
    lumora::ConstantLine *chStatConstantLine2 = nullptr; // target

private:
    lumora::StatisticsInput gatherInput() const;
    void drawOnce();
    void resetChart();
    // The chart as it stands before any view: its own title, no axis titles.
    void showNoView();
    void applyResult(const lumora::StatisticsChart &c);
    QColor roleColor(lumora::ColorRole role) const;

    WindowServices &m_window;
    const lumora::DataModel &m_model;
    suite::SettingsStore &m_store;
    const PlantSettings &m_settings;
    const ColorPalette &m_colors;
    Controls m_c;
    int m_simulationShown = 0;
    int m_monthComparisonStale = 0;
    lumora::ChartKit *m_kit = nullptr;
    bool m_drawing = false;
    bool m_redrawPending = false;
};
