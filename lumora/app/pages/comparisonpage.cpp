#include "comparisonpage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "comparisonoverview.h"
#include "colorpalette.h"
#include "model.h"
#include "plantsettings.h"
#include "radiogroup.h"
#include "schemecolor.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "windowservices.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

using namespace lumora;

namespace {

// Zooming never shows more than 20 days at once (keys are seconds).
constexpr double kMaxZoomSeconds = 20 * 86400.0;
// A drawing of all samples of about five years and more (at one sample in
// five minutes) keeps only its overview.
constexpr qsizetype kOverviewFromLines = qsizetype(1) << 18;

// The day of a chart key of a date-time.
qint64 dayOfKey(double key)
{
    return qint64(std::floor(ChartKit::keyDateTime(key)));
}

QColor leftColour(const ColorPalette &colors)
{
    return colors.colorOf(ColorRole::ComparisonLeft);
}
QColor rightColour(const ColorPalette &colors)
{
    return colors.colorOf(ColorRole::ComparisonRight);
}

// The selector's text colour; an invalid colour gives back the default.
void setTextColour(QComboBox *box, const QColor &colour)
{
    if (!colour.isValid()) {
        box->setPalette(QPalette());
        return;
    }
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colour);
    box->setPalette(p);
}

// Shows a text in a selector as the user's choice of it would, without
// running its handler: its item when it has one.
void showText(QComboBox *box, const QString &text)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    box->setEditText(text);
}

// The time of day of a date-time: its fraction of a day in whole
// milliseconds, as the fraction carries the rounding of the date's sum.
double timeOfDayKey(double dayFraction)
{
    return std::round(ChartKit::timeOfDayKey(dayFraction) * 1000.0) / 1000.0;
}

} // namespace

// A line's points as the chart keeps them, open to be filled in place: a
// drawing writes into the list that the drawing before it left. Memory the
// process already uses is filled far faster than fresh memory, which the
// system hands out a page at a time on first touch.
class ComparisonPage::GraphData : public QCPGraphDataContainer {
public:
    QVector<QCPGraphData> &points() { return mData; }
};

namespace {

// Puts the points of a drawing straight into the two lines' own lists, with
// their keys as the chart counts them; the points come from several threads
// at once.
class GraphPoints : public ComparisonPointSink {
public:
    GraphPoints(QCPGraphDataContainer &left, QCPGraphDataContainer &right, QVector<QCPGraphData> &leftPoints,
                QVector<QCPGraphData> &rightPoints, bool timeOfDay)
        : m_containers{&left, &right}, m_lists{&leftPoints, &rightPoints}, m_timeOfDay(timeOfDay)
    {
    }

    void resize(qsizetype left, qsizetype right) override
    {
        m_points[0] = take(0, left);
        m_points[1] = take(1, right);
    }
    void point(CompareSide side, qsizetype index, double x, double value) override
    {
        m_points[int(side)][index] = QCPGraphData(m_timeOfDay ? timeOfDayKey(x) : ChartKit::dateTimeKey(x), value);
    }
    void moveDown(CompareSide side, qsizetype from, qsizetype to, qsizetype count) override
    {
        QCPGraphData *points = m_points[int(side)];
        std::copy(points + from, points + from + count, points + to);
    }
    void keep(qsizetype left, qsizetype right) override
    {
        // Cutting a list short keeps its points and its memory.
        m_lists[0]->resize(left);
        m_lists[1]->resize(right);
        m_points[0] = m_lists[0]->data();
        m_points[1] = m_lists[1]->data();
    }

    // Points come in the order of the samples, which is the time order but
    // for day files read out of order; only then are they sorted, as the
    // chart sorts the points it is given.
    void sortByKey()
    {
        for (QVector<QCPGraphData> *points : m_lists) {
            const auto byKey = qcpLessThanSortKey<QCPGraphData>;
            if (!std::is_sorted(points->cbegin(), points->cend(), byKey))
                std::sort(points->begin(), points->end(), byKey);
        }
    }

private:
    QCPGraphData *take(int side, qsizetype count)
    {
        m_containers[side]->clear();
        QVector<QCPGraphData> &points = *m_lists[side];
        // A list far larger than the drawing needs is given back.
        if (count < points.capacity() / 2)
            points = QVector<QCPGraphData>();
        points.resize(count);
        return points.data();
    }

    QCPGraphDataContainer *m_containers[2];
    QVector<QCPGraphData> *m_lists[2];
    bool m_timeOfDay;
    QCPGraphData *m_points[2] = {nullptr, nullptr};
};

} // namespace

ComparisonPage::ComparisonPage(WindowServices &window, const DataModel &model, suite::SettingsStore &store,
                               const PlantSettings &settings, const ColorPalette &colors, const Controls &controls)
    : m_window(window), m_model(model), m_store(store), m_settings(settings), m_colors(colors), m_c(controls),
      m_overviewFrom(kOverviewFromLines)
{
    QCustomPlot *plot = m_c.chSplw;
    m_kit = new ChartKit(plot);
    m_left = m_kit->addLine(leftColour(m_colors), 1);
    m_right = m_kit->addLine(rightColour(m_colors), 1, plot->yAxis2);
    m_leftData = QSharedPointer<GraphData>::create();
    m_rightData = QSharedPointer<GraphData>::create();
    m_left->setData(m_leftData);
    m_right->setData(m_rightData);
    plot->yAxis2->setVisible(true);
    plot->yAxis2->setTickLabels(true);
    plot->yAxis2->grid()->setVisible(false);
    m_kit->setDateTimeSpanAxis(plot->xAxis);
    // Until the first drawing the chart spans no time: its time axis would
    // label every tick with the same instant.
    plot->xAxis->setTickLabels(false);
    m_kit->enableZoomAndPan();
    m_kit->enableZoomResetOnRelease();
    m_kit->setMaxZoomSpan(kMaxZoomSeconds);
    connect(plot->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, &ComparisonPage::followZoom);
}

ComparisonPage::~ComparisonPage() = default;

ComparisonInput ComparisonPage::gatherInput() const
{
    const Controls &ui = m_c;
    ComparisonInput in;
    in.period = ui.RadioGroup3->itemIndex();
    in.left = ui.RadioGroup4->itemIndex();
    in.right = ui.RadioGroup5->itemIndex();
    in.first = ui.cbxTagrot->currentText();
    in.second = ui.cbxTagblau->currentText();
    in.noDst = m_settings.noDaylightSaving();
    in.powerThreshold = m_settings.minPowerText();
    return in;
}

void ComparisonPage::refresh()
{
    const Controls &ui = m_c;
    const ComparisonInput in = gatherInput();
    m_store.setValue(key::PGlY, QString::number(in.left));
    m_store.setValue(key::PGrY, QString::number(in.right));
    suite::BusyCursor busy;

    // What the drawing sets before it reads any sample: an unreadable power
    // threshold ends it with the chart emptied and its axes set.
    forgetOverview();
    m_kit->clearData();
    QCustomPlot *plot = ui.chSplw;
    const QColor left = leftColour(m_colors);
    const QColor right = rightColour(m_colors);
    m_left->setPen(QPen(left, 1));
    m_right->setPen(QPen(right, 1));
    plot->yAxis->setLabelColor(left);
    plot->yAxis2->setLabelColor(right);
    // The same quantity on both sides is drawn on one scale; otherwise each
    // line fills the chart's height on its own axis.
    m_kit->setValueAxesLinked(in.left == in.right);
    plot->yAxis->setLabel(CompareAxisTitle(in.left));
    plot->yAxis2->setLabel(CompareAxisTitle(in.right));
    const auto showExtent = qScopeGuard([this] { m_kit->resetZoom(); });

    if (ComparePeriod(in.period) == ComparePeriod::All && m_model.RawData.size() >= m_overviewFrom) {
        OverviewDrawing drawing;
        drawing.input = in;
        drawing.samples = m_model.RawData.stamp();
        const ComparisonResult r =
            ComputeComparisonOverview(m_model, in, drawing.overview, ComparisonOverviewPieceLines(), &m_overviewMemory);
        m_overview = std::move(drawing);
        showOverview();
        applyResult(r);
        return;
    }

    GraphPoints points(*m_leftData, *m_rightData, m_leftData->points(), m_rightData->points(),
                       CompareDrawsTimeOfDay(in.period));
    // A drawing that ends in an error leaves no half-filled lines.
    auto emptyOnError = qScopeGuard([this] {
        m_leftData->clear();
        m_rightData->clear();
    });
    const ComparisonResult r = ComputeComparisonPoints(m_model, in, points);
    emptyOnError.dismiss();
    points.sortByKey();
    applyResult(r);
}

void ComparisonPage::applyResult(const ComparisonResult &r)
{
    QCustomPlot *plot = m_c.chSplw;
    if (r.timeOfDay)
        m_kit->setTimeOfDayAxis(plot->xAxis);
    else
        m_kit->setDateTimeSpanAxis(plot->xAxis);
    plot->xAxis->setTickLabels(true);
    m_window.setStatusText(2, r.statusText);
    for (const QString &error : r.errors) {
        m_window.setStatusText(2, error);
        m_window.protocol(error);
    }
}

void ComparisonPage::forgetOverview()
{
    m_overview.reset();
}

void ComparisonPage::showOverview()
{
    const OverviewDrawing &d = *m_overview;
    for (int side = 0; side < 2; ++side) {
        const QList<QPointF> &again = side == 0 ? d.left : d.right;
        QVector<QCPGraphData> points;
        bool readAgain = false;
        for (const ComparisonDay &day : d.overview.days) {
            if (day.day >= d.firstDay && day.day <= d.lastDay) {
                if (!readAgain)
                    for (const QPointF &p : again)
                        points.append(QCPGraphData(ChartKit::dateTimeKey(p.x()), p.y()));
                readAgain = true;
                continue;
            }
            for (int i = 0; i < day.count[size_t(side)]; ++i) {
                const QPointF &p = day.points[size_t(side)][size_t(i)];
                points.append(QCPGraphData(ChartKit::dateTimeKey(p.x()), p.y()));
            }
        }
        (side == 0 ? m_leftData : m_rightData)->set(points, true);
    }
}

void ComparisonPage::followZoom(const QCPRange &)
{
    if (!m_overview)
        return;
    // The range the chart shows: the kit may have moved the one asked for
    // back inside the extent before this is called.
    const QCPRange range = m_c.chSplw->xAxis->range();
    OverviewDrawing &d = *m_overview;
    if (range.size() > kMaxZoomSeconds) {
        // Wider than a zoom: the overview alone.
        if (d.firstDay <= d.lastDay) {
            d.firstDay = 0;
            d.lastDay = -1;
            d.left.clear();
            d.right.clear();
            showOverview();
        }
        return;
    }
    // The shown days and as many on either side, so that a pan goes on
    // without reading and the lines leave the chart's edges as drawn.
    if (d.firstDay <= dayOfKey(range.lower) && dayOfKey(range.upper) <= d.lastDay)
        return;
    const SampleList::Stamp now = m_model.RawData.stamp();
    if (now.identity != d.samples.identity || now.edits != d.samples.edits)
        return;
    const suite::BusyCursor busy;
    const qint64 firstDay = dayOfKey(range.lower - range.size()) - 1;
    const qint64 lastDay = dayOfKey(range.upper + range.size()) + 1;
    // The days read are taken only once all of them are read.
    ComparisonResult r = ComputeComparisonDays(m_model, d.input, d.overview, firstDay, lastDay);
    d.firstDay = firstDay;
    d.lastDay = lastDay;
    d.left = std::move(r.left);
    d.right = std::move(r.right);
    showOverview();
}

void ComparisonPage::clear()
{
    forgetOverview();
    m_kit->clearData();
    m_c.chSplw->replot();
}

void ComparisonPage::FillComparePeriods(int keyLength)
{
    const Controls &ui = m_c;
    const QStringList periods = ComparePeriods(m_model.RawData, keyLength);
    for (QComboBox *box : {ui.cbxTagrot, ui.cbxTagblau}) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(periods);
    }
    const QString newest = periods.isEmpty() ? QString() : periods.last();
    showText(ui.cbxTagrot, newest);
    showText(ui.cbxTagblau, ui.cbxTagrot->currentText());
}

void ComparisonPage::RadioGroup3Click()
{
    const Controls &ui = m_c;
    if (m_model.RawData.isEmpty())
        return;
    ui.cbxTagrot->setEnabled(true);
    setTextColour(ui.cbxTagrot, QColor());
    ui.cbxTagblau->setVisible(false);
    switch (ComparePeriod(ui.RadioGroup3->itemIndex())) {
    case ComparePeriod::Day:
        FillComparePeriods(ComparePeriodKeyLength(int(ComparePeriod::Day)));
        ui.cbxTagblau->setVisible(true);
        setTextColour(ui.cbxTagrot, leftColour(m_colors));
        setTextColour(ui.cbxTagblau, rightColour(m_colors));
        break;
    case ComparePeriod::Month:
    case ComparePeriod::Year:
        FillComparePeriods(ComparePeriodKeyLength(ui.RadioGroup3->itemIndex()));
        break;
    case ComparePeriod::All:
        ui.cbxTagrot->setEnabled(false);
        break;
    default:
        break;
    }
}

void ComparisonPage::btnStartenClick()
{
    refresh();
}

void ComparisonPage::cbxTagrotChange()
{
    const Controls &ui = m_c;
    showText(ui.cbxTagblau, ui.cbxTagrot->currentText());
    // In the day mode the second day is chosen next; its choice draws.
    if (ui.RadioGroup3->itemIndex() > 0)
        refresh();
}

void ComparisonPage::cbxTagblauChange()
{
    refresh();
}

void ComparisonPage::followDay(const QString &day)
{
    if (m_c.RadioGroup3->itemIndex() != 0)
        return;
    m_c.cbxTagrot->setCurrentText(day);
    m_c.cbxTagblau->setCurrentText(day);
}

void ComparisonPage::showDays(const QString &day)
{
    m_c.cbxTagrot->setCurrentText(day);
    m_c.cbxTagblau->setCurrentText(day);
}

void ComparisonPage::startFromDay()
{
    m_c.RadioGroup3->setItemIndex(0);
}
