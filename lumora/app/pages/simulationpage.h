#pragma once

#include "simulation.h"

#include <functional>

class ColorPalette;
class PlantSettings;
class QCPGraph;
class RadioGroup;
class WindowServices;
namespace lumora {
class ChartKit;
class ColoredBars;
class ConstantLine;
struct DataModel;
} // namespace lumora

// The power-limit analysis on the window: runs it over the samples with the
// limit chosen in RadioGroup7, draws one pair of bars per month (measured,
// capped) on the statistics chart, reports the totals and writes the result
// file into the data directory.
class SimulationPage {
public:
    // The statistics chart the analysis draws on, as the statistics page
    // set it up.
    struct StatisticsChart {
        lumora::ChartKit *kit = nullptr;
        lumora::ColoredBars *measured = nullptr; // chStatBarSeries1
        lumora::ColoredBars *capped = nullptr;   // chStatBarSeries2
        QCPGraph *start = nullptr;               // chStatLineSeries1
        QCPGraph *end = nullptr;                 // chStatLineSeries2
        lumora::ConstantLine *average = nullptr; // chStatConstantLine1
        lumora::ConstantLine *target = nullptr;  // chStatConstantLine2
    };
    struct Controls {
        RadioGroup *RadioGroup7 = nullptr; // the limit
        StatisticsChart chart;
        // Ends the restore mode of the backup commands.
        std::function<void()> endRestoreMode;
        // Shows the statistics page.
        std::function<void()> showStatisticsPage;
        // Leaves the statistics page's view choice (no view) and marks the
        // chart as showing the analysis.
        std::function<void()> leaveViewChoice;
    };

    SimulationPage(WindowServices &window, const lumora::DataModel &model, const PlantSettings &settings,
                   const ColorPalette &colors, const Controls &controls)
        : m_window(window), m_model(model), m_settings(settings), m_colors(colors), m_c(controls)
    {
    }

    // The analysis button. Throws suite::Error when a sample does not
    // convert; the bars of the months before it stay on the chart and no
    // result file is written.
    void btnSimuClick();

private:
    lumora::SimulationInput gatherInput() const;
    void showStatisticsPage();
    void prepareChart(const QString &title);
    void addMonthBars(const QList<lumora::SimulationMonth> &months);
    void saveResultFile(const lumora::SimulationRun &run);

    WindowServices &m_window;
    const lumora::DataModel &m_model;
    const PlantSettings &m_settings;
    const ColorPalette &m_colors;
    Controls m_c;
};
