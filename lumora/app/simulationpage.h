#pragma once

#include "simulation.h"

class TForm1;
class QCustomPlot;

namespace lumora {
class ChartKit;
class ColoredBars;
} // namespace lumora

// The power-limit analysis on the window: runs it over the samples with the
// limit chosen in RadioGroup7, draws one pair of bars per month (measured,
// capped) on the statistics chart, reports the totals and writes the result
// file into the data directory.
class SimulationPage {
public:
    explicit SimulationPage(TForm1 &form) : m_form(form) {}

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

    lumora::ChartKit *chartKit();
    lumora::ColoredBars *barSeries(const QString &name);

    TForm1 &m_form;
};
