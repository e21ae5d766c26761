#pragma once

#include "statistics.h"

#include <QColor>
#include <QObject>

class TForm1;
class QCPGraph;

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
    explicit StatisticsPage(TForm1 &form);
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

    TForm1 &m_form;
    lumora::ChartKit *m_kit = nullptr;
    bool m_drawing = false;
    bool m_redrawPending = false;
};
