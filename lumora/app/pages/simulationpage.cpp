#include "simulationpage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "colorpalette.h"
#include "errors.h"
#include "model.h"
#include "plantsettings.h"
#include "radiogroup.h"
#include "schemecolor.h"
#include "textfile.h"
#include "texts.h"
#include "windowservices.h"

#include <QPointer>
#include <QScopeGuard>

using namespace lumora;

namespace {

// The two bars of a month stand on top of each other, 60 % of the month's
// width, so that the lost energy shows as the part of the measured bar above
// the capped one.
constexpr double kBarWidth = 0.6;
// Largest distance between two marks of the month axis.
constexpr int kMonthMarkPixels = 300;

// Marks of the month axis: whole months, as many as fit with at most
// kMonthMarkPixels between two marks at the axis' current length and zoom,
// and a small tick at every month between them.
class MonthTicker : public QCPAxisTicker {
public:
    explicit MonthTicker(QCPAxis *axis) : m_axis(axis) {}

protected:
    double getTickStep(const QCPRange &range) override
    {
        const double pixels = m_axis ? m_axis->axisRect()->width() : 0;
        if (pixels <= 0 || range.size() <= 0)
            return 1;
        const double monthsPerMark = kMonthMarkPixels * range.size() / pixels;
        double step = 1;
        for (double decade = 1; decade * 10 <= 1e9; decade *= 10) {
            for (const double nice : {1.0, 2.0, 5.0}) {
                if (nice * decade > monthsPerMark)
                    return step;
                step = nice * decade;
            }
        }
        return step;
    }

    int getSubTickCount(double tickStep) override { return qMax(0, int(tickStep) - 1); }

private:
    QPointer<QCPAxis> m_axis;
};

} // namespace

void SimulationPage::btnSimuClick()
{
    // The restore mode ends, and its colour of the day selector goes with it.
    m_c.endRestoreMode();
    if (m_model.RawData.size() <= kSimulationMinimumSamples)
        return;

    const suite::BusyCursor busy;
    // Whatever happens, the run's protocol ends with an empty line.
    const auto closeProtocol = qScopeGuard([this] { m_window.protocol(QString()); });

    const SimulationRun run = RunSimulation(m_model.RawData, gatherInput());
    if (!run.initError.isEmpty()) {
        m_window.protocol(run.initError);
        return;
    }
    showStatisticsPage();
    m_window.protocol(run.heading.protocol);

    prepareChart(run.heading.title);
    addMonthBars(run.pass.months);
    m_c.chart.kit->resetZoom();
    if (!run.pass.complete)
        throw suite::Error(run.pass.error);

    m_window.setStatusText(2, run.resultText);
    m_window.protocol(run.resultText);
    m_window.protocol(run.fileLines.last());
    saveResultFile(run);
}

SimulationInput SimulationPage::gatherInput() const
{
    const Controls &ui = m_c;
    SimulationInput in;
    in.peakText = m_settings.peakText();
    in.limitIndex = ui.RadioGroup7->itemIndex();
    in.limitItem = ui.RadioGroup7->itemText(in.limitIndex);
    in.directory = m_settings.dataDirectory();
    in.today = m_window.now().date();
    return in;
}

void SimulationPage::showStatisticsPage()
{
    m_c.showStatisticsPage();
    // Leaving the view choice runs the statistics page's click handler
    // while its flag is still clear: it resets the chart and draws nothing.
    // The flag then makes the next choice of a view leave the analysis on
    // the chart once.
    m_c.leaveViewChoice();
}

void SimulationPage::prepareChart(const QString &title)
{
    QCustomPlot *plot = m_c.chart.kit->plot();
    ChartKit *kit = m_c.chart.kit;
    ColoredBars *measured = m_c.chart.measured;
    ColoredBars *capped = m_c.chart.capped;

    QCPAxis *left = plot->yAxis;
    left->setRangeReversed(false);
    left->setLabel(res::rsertrag + QStringLiteral(" [kWh]"));
    kit->setNumberAxis(left);

    // Months are counted 1, 2, 3 ... along the bottom axis.
    QCPAxis *bottom = plot->xAxis;
    bottom->setLabel(res::rsmonatsaw);
    bottom->setTickLabels(true);
    bottom->grid()->setVisible(false);
    bottom->setTicker(QSharedPointer<MonthTicker>::create(bottom));
    // The extent is the months' bars, whatever a view fixed before.
    kit->clearFixedKeyRange();

    kit->setTitle(title);

    for (ConstantLine *line : {m_c.chart.average, m_c.chart.target})
        line->item()->setVisible(false);
    for (ColoredBars *bars : {measured, capped}) {
        bars->clearBars();
        bars->setWidthType(QCPBars::wtPlotCoords);
        bars->setWidth(kBarWidth);
        bars->setPen(QPen(Qt::black));
    }
    for (QCPGraph *line : {m_c.chart.start, m_c.chart.end})
        line->data()->clear();
}

void SimulationPage::addMonthBars(const QList<SimulationMonth> &months)
{
    ColoredBars *measured = m_c.chart.measured;
    ColoredBars *capped = m_c.chart.capped;
    const QColor full = m_colors.colorOf(ColorRole::YearFullMonth);
    const QColor incomplete = m_colors.colorOf(ColorRole::YearIncompleteMonth);
    for (const SimulationMonth &month : months) {
        measured->addBar(measured->barCount() + 1, month.measured / 1000.0, full, month.key);
        capped->addBar(capped->barCount() + 1, month.capped / 1000.0, incomplete, month.key);
    }
}

void SimulationPage::saveResultFile(const SimulationRun &run)
{
    if (run.fileName.isEmpty()) {
        m_window.setStatusText(2, res::msgnosave);
        m_window.protocol(res::msgnosave);
        return;
    }
    try {
        suite::writeTextLines(run.fileName, run.fileLines);
    } catch (const suite::FileError &) {
        m_window.setStatusText(2, res::msgnosave);
        m_window.protocol(run.fileName + QStringLiteral("  ") + res::msgnosave);
    }
}
