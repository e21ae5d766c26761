#include "simulationpage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "charttools.h"
#include "errors.h"
#include "mainwindow.h"
#include "schemecolor.h"
#include "textfile.h"
#include "texts.h"
#include "ui_mainwindow.h"

#include <QPointer>
#include <QScopeGuard>

using namespace lumora;

namespace {

constexpr int kStatisticsPage = 3;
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
    m_form.RestoreMode = 0;
    // The restore mode's colour of the day selector goes with it.
    m_form.ui->cbAuswerteTag->setStyleSheet(QString());
    if (m_form.Model.RawData.size() <= kSimulationMinimumSamples)
        return;

    const suite::BusyCursor busy;
    // Whatever happens, the run's protocol ends with an empty line.
    const auto closeProtocol = qScopeGuard([this] { m_form.protocol(QString()); });

    const SimulationRun run = RunSimulation(m_form.Model.RawData, gatherInput());
    if (!run.initError.isEmpty()) {
        m_form.protocol(run.initError);
        return;
    }
    showStatisticsPage();
    m_form.protocol(run.heading.protocol);

    prepareChart(run.heading.title);
    addMonthBars(run.pass.months);
    chartKit()->resetZoom();
    if (!run.pass.complete)
        throw suite::Error(run.pass.error);

    m_form.setStatusText(2, run.resultText);
    m_form.protocol(run.resultText);
    m_form.protocol(run.fileLines.last());
    saveResultFile(run);
}

SimulationInput SimulationPage::gatherInput() const
{
    const Ui::TForm1 &ui = *m_form.ui;
    SimulationInput in;
    in.peakText = ui.edPeak->text();
    in.limitIndex = ui.RadioGroup7->itemIndex();
    in.limitItem = ui.RadioGroup7->itemText(in.limitIndex);
    in.directory = ui.deLocal->text();
    in.today = m_form.Sink.now().date();
    return in;
}

void SimulationPage::showStatisticsPage()
{
    m_form.ui->pcMain->setCurrentIndex(kStatisticsPage);
    // Leaving the view choice runs the statistics page's click handler
    // while the flag is still clear: it resets the chart and draws nothing.
    // The flag then makes the next choice of a view leave the analysis on
    // the chart once.
    m_form.ui->rgAuswertung->setItemIndex(-1);
    m_form.SimulationShown = 1;
}

ChartKit *SimulationPage::chartKit()
{
    // The statistics page sets the chart up; the analysis only draws on it.
    QCustomPlot *plot = m_form.ui->chStat;
    ChartKit *kit = m_form.chartTools->chart(kStatisticsPage);
    if (!kit)
        kit = plot->findChild<ChartKit *>(QString(), Qt::FindDirectChildrenOnly);
    if (!kit) {
        kit = new ChartKit(plot);
        kit->enableZoomAndPan();
        kit->enableZoomResetOnRelease();
        kit->setContextMenu(m_form.PopupMenu1);
    }
    if (!m_form.chartTools->chart(kStatisticsPage))
        m_form.chartTools->setChart(kStatisticsPage, kit);
    return kit;
}

ColoredBars *SimulationPage::barSeries(const QString &name)
{
    QCustomPlot *plot = m_form.ui->chStat;
    auto *bars = plot->findChild<ColoredBars *>(name, Qt::FindDirectChildrenOnly);
    if (!bars) {
        bars = chartKit()->addBars(Qt::gray);
        bars->setObjectName(name);
    }
    return bars;
}

void SimulationPage::prepareChart(const QString &title)
{
    QCustomPlot *plot = m_form.ui->chStat;
    ChartKit *kit = chartKit();
    ColoredBars *measured = barSeries(QStringLiteral("chStatBarSeries1"));
    ColoredBars *capped = barSeries(QStringLiteral("chStatBarSeries2"));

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

    for (const char *name : {"chStatConstantLine1", "chStatConstantLine2"})
        if (auto *line = plot->findChild<QCPItemStraightLine *>(QString::fromLatin1(name)))
            line->setVisible(false);
    for (ColoredBars *bars : {measured, capped}) {
        bars->clearBars();
        bars->setWidthType(QCPBars::wtPlotCoords);
        bars->setWidth(kBarWidth);
        bars->setPen(QPen(Qt::black));
    }
    for (const char *name : {"chStatLineSeries1", "chStatLineSeries2"})
        if (auto *line = plot->findChild<QCPGraph *>(QString::fromLatin1(name)))
            line->data()->clear();
}

void SimulationPage::addMonthBars(const QList<SimulationMonth> &months)
{
    ColoredBars *measured = barSeries(QStringLiteral("chStatBarSeries1"));
    ColoredBars *capped = barSeries(QStringLiteral("chStatBarSeries2"));
    const QColor full = buttonColor(m_form.ui->ColorButton12);
    const QColor incomplete = buttonColor(m_form.ui->ColorButton13);
    for (const SimulationMonth &month : months) {
        measured->addBar(measured->barCount() + 1, month.measured / 1000.0, full, month.key);
        capped->addBar(capped->barCount() + 1, month.capped / 1000.0, incomplete, month.key);
    }
}

void SimulationPage::saveResultFile(const SimulationRun &run)
{
    if (run.fileName.isEmpty()) {
        m_form.setStatusText(2, res::msgnosave);
        m_form.protocol(res::msgnosave);
        return;
    }
    try {
        suite::writeTextLines(run.fileName, run.fileLines);
    } catch (const suite::FileError &) {
        m_form.setStatusText(2, res::msgnosave);
        m_form.protocol(run.fileName + QStringLiteral("  ") + res::msgnosave);
    }
}
