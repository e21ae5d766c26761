#include "statisticspage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "colorpalette.h"
#include "errors.h"
#include "model.h"
#include "plantsettings.h"
#include "radiogroup.h"
#include "schemecolor.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "windowservices.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>

using namespace lumora;

namespace {

constexpr int kMonthComparisonView = int(StatView::MonthComparison);
constexpr double kSecondsPerDay = 86400.0;
// Room kept for the marks of labelled bars: above the highest bar (share of
// the value range) and beside the outer bars (share of the bar distance).
constexpr double kMarkHeadroom = 0.08;
constexpr double kMarkedBarSideRoom = 0.75;
// The mark above a bar: its label, a colon, two blanks and the value with up
// to six significant digits ("2020:  1012.35").
QString barMark(const ColoredBars::Bar &b)
{
    return b.label + QStringLiteral(":  ") + QString::number(b.value, 'g', 6);
}

void setTickSpacing(QCPAxis *axis, int widthPixels, int intervalPixels)
{
    axis->ticker()->setTickCount(std::max(2, widthPixels / std::max(1, intervalPixels)));
}

} // namespace

StatisticsPage::StatisticsPage(WindowServices &window, const DataModel &model, suite::SettingsStore &store,
                               const PlantSettings &settings, const ColorPalette &colors, const Controls &controls)
    : m_window(window), m_model(model), m_store(store), m_settings(settings), m_colors(colors), m_c(controls)
{
    QCustomPlot *plot = m_c.chStat;
    m_kit = new ChartKit(plot);
    chStatBarSeries1 = m_kit->addBars(roleColor(ColorRole::StatHistogram));
    chStatBarSeries1->setBarMarkText(barMark);
    chStatBarSeries2 = m_kit->addBars(roleColor(ColorRole::StatHistogram));
    chStatLineSeries1 = m_kit->addLine(roleColor(ColorRole::StatStart), 2);
    chStatLineSeries2 = m_kit->addLine(roleColor(ColorRole::StatEnd), 2);
    chStatConstantLine1 = m_kit->addConstantLine(Qt::Horizontal, roleColor(ColorRole::Average));
    chStatConstantLine2 = m_kit->addConstantLine(Qt::Horizontal, roleColor(ColorRole::TargetLine));
    // The simulation finds the series on the chart by these names.
    chStatBarSeries1->setObjectName(QStringLiteral("chStatBarSeries1"));
    chStatBarSeries2->setObjectName(QStringLiteral("chStatBarSeries2"));
    chStatLineSeries1->setObjectName(QStringLiteral("chStatLineSeries1"));
    chStatLineSeries2->setObjectName(QStringLiteral("chStatLineSeries2"));
    chStatConstantLine1->item()->setObjectName(QStringLiteral("chStatConstantLine1"));
    chStatConstantLine2->item()->setObjectName(QStringLiteral("chStatConstantLine2"));
    m_kit->setNumberAxis(plot->xAxis);
    m_kit->setNumberAxis(plot->yAxis);
    m_kit->setTitle(res::rsstat);
    if (auto *title = qobject_cast<QCPTextElement *>(plot->plotLayout()->element(0, 0)))
        title->setTextColor(Qt::blue);
    m_kit->enableZoomAndPan();
    m_kit->enableZoomResetOnRelease();
}

StatisticsPage::~StatisticsPage() = default;

QColor StatisticsPage::roleColor(ColorRole role) const
{
    return m_colors.colorOf(role);
}

StatisticsInput StatisticsPage::gatherInput() const
{
    const Controls &ui = m_c;
    StatisticsInput in;
    in.peakText = m_settings.peakText();
    in.minPowerText = m_settings.minPowerText();
    in.noDST = m_settings.noDaylightSaving();
    in.korrEText = m_settings.correctionText();
    in.specificYieldText = m_settings.specificYieldText();
    in.monthKey = ui.shownMonth ? ui.shownMonth() : QString();
    in.histogramStep = m_settings.histogramStep();
    return in;
}

void StatisticsPage::DrawStatistics()
{
    m_simulationShown = 0;
    if (m_drawing) {
        // A histogram lets events run: a view chosen meanwhile, or a reading
        // pass that brought new samples, is drawn when it is done.
        m_redrawPending = true;
        return;
    }
    m_drawing = true;
    const auto done = qScopeGuard([this] {
        m_drawing = false;
        m_redrawPending = false;
    });
    do {
        m_redrawPending = false;
        drawOnce();
    } while (m_redrawPending);
}

void StatisticsPage::drawOnce()
{
    if (m_model.RawData.size() < 2)
        return;
    suite::BusyCursor busy;
    resetChart();
    const int view = m_c.rgAuswertung->itemIndex();
    if (view < 0 || view >= kStatViewCount) {
        // No view chosen (after a simulation): an empty chart must not keep
        // the title and axes of what it showed before.
        showNoView();
        return;
    }
    const StatisticsChart c = ComputeStatistics(m_model, view, gatherInput(), m_window);
    applyResult(c);
    if (!c.error.isEmpty())
        throw suite::ConversionError(c.error);
}

void StatisticsPage::resetChart()
{
    const Controls &ui = m_c;
    QCustomPlot *plot = ui.chStat;

    chStatConstantLine1->setActive(false);
    chStatConstantLine2->setActive(false);
    chStatConstantLine1->setColor(roleColor(ColorRole::Average));
    chStatConstantLine2->setColor(roleColor(ColorRole::TargetLine));

    chStatBarSeries1->clearBars();
    chStatBarSeries2->clearBars();
    chStatBarSeries1->setWidth(1.0);
    chStatBarSeries1->setMarksVisible(false);
    chStatBarSeries1->setPen(QPen(Qt::black, 1));
    chStatBarSeries1->setBrush(roleColor(ColorRole::StatHistogram));
    chStatLineSeries1->data()->clear();
    chStatLineSeries2->data()->clear();

    m_kit->clearFixedKeyRange();
    m_kit->setValueHeadroom(0);
    plot->yAxis->setRangeReversed(false);
    plot->yAxis->setLabel(res::rshfkeit);
    m_kit->setNumberAxis(plot->yAxis);
    plot->xAxis->setLabel(res::rsgeszeit);
    m_kit->setNumberAxis(plot->xAxis);
    plot->xAxis->setTickLabels(true);
    plot->xAxis->grid()->setVisible(true);
    // Values in general notation with up to nine significant digits.
    for (QCPAxis *axis : {plot->xAxis, plot->yAxis}) {
        axis->setNumberFormat(QStringLiteral("g"));
        axis->setNumberPrecision(9);
    }

    m_window.setProgressRange(0, kStatProgressMax);
    m_window.setProgress(0);
}

void StatisticsPage::applyResult(const StatisticsChart &c)
{
    const Controls &ui = m_c;
    QCustomPlot *plot = ui.chStat;
    if (c.monthComparisonDrawn)
        m_monthComparisonStale = 0;

    if (c.title)
        m_kit->setTitle(*c.title);

    // Times of day and durations are fractions of a day; the time axis
    // counts seconds.
    const bool timeAxis = c.leftMarks == StatAxisMarks::TimeOfDay;
    const double yScale = timeAxis ? kSecondsPerDay : 1.0;
    plot->yAxis->setLabel(c.leftAxisTitle);
    plot->yAxis->setRangeReversed(c.leftInverted);
    if (timeAxis)
        m_kit->setTimeOfDayAxis(plot->yAxis);
    plot->xAxis->setLabel(c.bottomAxisTitle);
    plot->xAxis->setTickLabels(c.bottomMarks != StatAxisMarks::None);
    plot->xAxis->grid()->setVisible(c.bottomGrid);
    setTickSpacing(plot->xAxis, plot->width(), c.bottomIntervalPixels);

    // Bars as wide as the stated share of the smallest distance between two
    // neighbours.
    const QColor fill = roleColor(c.barColor);
    chStatBarSeries1->setBrush(fill);
    chStatBarSeries1->setPen(QPen(c.barOutline ? roleColor(*c.barOutline) : QColor(Qt::black), 1));
    double spacing = 0;
    for (qsizetype i = 1; i < c.bars.size(); ++i) {
        const double d = std::abs(c.bars[i].x - c.bars[i - 1].x);
        if (d > 0 && (spacing == 0 || d < spacing))
            spacing = d;
    }
    if (spacing == 0)
        spacing = 1.0;
    chStatBarSeries1->setWidth(spacing * c.barWidthPercent / 100.0);
    chStatBarSeries1->setMarksVisible(c.barMarks);
    if (c.barMarks && !c.bars.isEmpty()) {
        // Room for the marks above the bars and beside the outer bars.
        const auto [lowest, highest] = std::minmax_element(
            c.bars.cbegin(), c.bars.cend(), [](const StatBar &a, const StatBar &b) { return a.x < b.x; });
        m_kit->setFixedKeyRange(lowest->x - spacing * kMarkedBarSideRoom, highest->x + spacing * kMarkedBarSideRoom);
        m_kit->setValueHeadroom(kMarkHeadroom);
    }
    std::array<QColor, kColorRoleCount> colors;
    QList<ColoredBars::Bar> bars;
    bars.reserve(c.bars.size());
    for (const StatBar &b : c.bars) {
        QColor color;
        if (b.color) {
            QColor &known = colors[size_t(*b.color)];
            if (!known.isValid())
                known = roleColor(*b.color);
            color = known;
        }
        bars.append(ColoredBars::Bar{b.x, b.y * yScale, color, b.label});
    }
    chStatBarSeries1->setBars(std::move(bars));

    if (c.startColor)
        chStatLineSeries1->setPen(QPen(roleColor(*c.startColor), 2));
    if (c.endColor)
        chStatLineSeries2->setPen(QPen(roleColor(*c.endColor), 2));
    const auto fillLine = [yScale](QCPGraph *graph, const QList<QPointF> &points) {
        QVector<double> xs, ys;
        xs.reserve(points.size());
        ys.reserve(points.size());
        for (const QPointF &p : points) {
            xs.append(p.x());
            ys.append(p.y() * yScale);
        }
        graph->setData(xs, ys, true);
    };
    fillLine(chStatLineSeries1, c.startLine);
    fillLine(chStatLineSeries2, c.endLine);
    // Lines of four and more points to a pixel (a point per day over
    // decades) are drawn a segment at a time: the same picture at a small
    // share of the cost of stroking thousands of points as one wide path.
    plot->setPlottingHint(QCP::phFastPolylines,
                          std::max(c.startLine.size(), c.endLine.size()) > 4 * qsizetype(plot->width()));

    if (c.averageLine) {
        chStatConstantLine1->setValue(*c.averageLine);
        chStatConstantLine1->setActive(true);
    }
    if (c.targetLine) {
        chStatConstantLine2->setValue(*c.targetLine);
        chStatConstantLine2->setActive(true);
    }

    if (!c.resultLine.isEmpty()) {
        m_window.setStatusText(2, c.resultLine);
        if (c.logResult)
            m_window.protocol(c.resultLine);
    }
    m_kit->resetZoom();
}

void StatisticsPage::showNoView()
{
    QCustomPlot *plot = m_c.chStat;
    m_kit->setTitle(res::rsstat);
    plot->yAxis->setLabel(QString());
    plot->xAxis->setLabel(QString());
    m_kit->resetZoom();
}

void StatisticsPage::clear()
{
    m_kit->clearData();
    chStatBarSeries1->clearBars();
    chStatBarSeries2->clearBars();
    m_c.chStat->replot();
}

void StatisticsPage::rgAuswertungClick()
{
    m_kit->resetZoom();
    // The simulation chose no view to leave its bars on the chart; the
    // first choice after it only ends that.
    if (m_simulationShown) {
        m_simulationShown = 0;
        return;
    }
    m_store.setValue(key::LastEval, QString::number(m_c.rgAuswertung->itemIndex()));
    DrawStatistics();
}

void StatisticsPage::redrawStaleMonthComparison()
{
    if (m_monthComparisonStale == 1 && m_c.rgAuswertung->itemIndex() == kMonthComparisonView)
        DrawStatistics();
}

void StatisticsPage::leaveViewChoice()
{
    m_c.rgAuswertung->setItemIndex(-1);
    m_simulationShown = 1;
}
