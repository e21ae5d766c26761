#include "chartkit.h"

#include "errors.h"
#include "textfile.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace lumora {

namespace {

// Seconds between the suite's day 0 (1899-12-30) and 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;
constexpr double kSecondsPerDay = 86400.0;
// One wheel notch of the zoom tool.
constexpr double kWheelZoomFactor = 1.1;

QCPRange widened(QCPRange r)
{
    if (r.size() == 0) {
        const double pad = r.lower != 0 ? std::abs(r.lower) * 0.05 : 0.5;
        r.lower -= pad;
        r.upper += pad;
    }
    return r;
}

void include(QCPRange &range, bool &known, const QCPRange &more)
{
    if (!known) {
        range = more;
        known = true;
    } else {
        range.expand(more);
    }
}

} // namespace

// --- ColoredBars -------------------------------------------------------------

ColoredBars::ColoredBars(QCPAxis *keyAxis, QCPAxis *valueAxis)
    : QCPBars(keyAxis, valueAxis), m_markText([](double v) { return QString::number(v, 'g', 9); })
{
}

void ColoredBars::setBars(QList<Bar> bars)
{
    std::stable_sort(bars.begin(), bars.end(), [](const Bar &a, const Bar &b) { return a.key < b.key; });
    m_bars = std::move(bars);
    rebuild();
}

void ColoredBars::addBar(double key, double value, const QColor &color, const QString &label)
{
    const bool inOrder = m_bars.isEmpty() || m_bars.last().key <= key;
    m_bars.append(Bar{key, value, color, label});
    if (inOrder) {
        mDataContainer->add(QCPBarsData(key, value));
        if (m_labelAxis && !label.isEmpty())
            rebuild();
    } else {
        setBars(m_bars);
    }
}

void ColoredBars::clearBars()
{
    m_bars.clear();
    rebuild();
}

void ColoredBars::rebuild()
{
    QVector<QCPBarsData> data;
    data.reserve(m_bars.size());
    for (const Bar &b : m_bars)
        data.append(QCPBarsData(b.key, b.value));
    mDataContainer->set(data, true);
    if (m_labelAxis) {
        auto ticker = QSharedPointer<QCPAxisTickerText>::create();
        for (const Bar &b : m_bars)
            if (!b.label.isEmpty())
                ticker->addTick(b.key, b.label);
        m_labelAxis->setTicker(ticker);
    }
}

void ColoredBars::setLabelAxis(QCPAxis *axis)
{
    m_labelAxis = axis;
    rebuild();
}

void ColoredBars::setMarksVisible(bool visible)
{
    m_marksVisible = visible;
}

QString ColoredBars::markText(int index) const
{
    const Bar &b = m_bars.at(index);
    return m_barMarkText ? m_barMarkText(b) : m_markText(b.value);
}

void ColoredBars::draw(QCPPainter *painter)
{
    if (!mKeyAxis || !mValueAxis || mDataContainer->isEmpty())
        return;
    QCPBarsDataContainer::const_iterator begin, end;
    getVisibleDataBounds(begin, end);
    if (begin == end)
        return;
    const auto first = mDataContainer->constBegin();
    if (!drawColumns(painter, begin, end)) {
        applyDefaultAntialiasingHint(painter);
        // One brush for a run of bars of one colour: the painter takes the
        // brush it already holds at no cost, while a new brush, even of the
        // same colour, has it prepare its filling anew for every bar.
        QBrush brush;
        for (auto it = begin; it != end; ++it) {
            const qsizetype i = it - first;
            painter->setPen(mPen);
            const QColor fill = fillColor(i);
            if (brush.style() != Qt::SolidPattern || brush.color() != fill)
                brush = QBrush(fill);
            painter->setBrush(brush);
            painter->drawRect(getBarRect(it->key, it->value));
        }
    }
    if (!m_marksVisible)
        return;
    const QFontMetrics fm(painter->font());
    painter->setPen(QPen(Qt::darkGray));
    painter->setBrush(QColor(255, 255, 225));
    for (auto it = begin; it != end; ++it) {
        const qsizetype i = it - first;
        if (i >= m_bars.size())
            break;
        const QString text = markText(int(i));
        const QRectF box =
            markBox(getBarRect(it->key, it->value), QSizeF(fm.horizontalAdvance(text) + 6, fm.height() + 2),
                    it->value >= 0, mKeyAxis->axisRect()->rect());
        painter->drawRect(box);
        painter->drawText(box, Qt::AlignCenter, text);
    }
}

QColor ColoredBars::fillColor(qsizetype index) const
{
    return index < m_bars.size() && m_bars[index].color.isValid() ? m_bars[index].color : mBrush.color();
}

// Below this many bars to a pixel column each bar is drawn on its own.
constexpr double kBarsPerColumn = 4;

bool ColoredBars::drawColumns(QCPPainter *painter, QCPBarsDataContainer::const_iterator begin,
                              QCPBarsDataContainer::const_iterator end)
{
    // Bars four and more to a pixel: decades of days on one chart. Several
    // bars share each pixel column, and what shows there is the column
    // filled up to the tallest bar that covers the column's middle with its
    // outline (the outline reaches half its width beyond the bar), in the
    // outline's colour, or in the tallest bar's own colour where the bars
    // have none. One rectangle per column paints that at a small share of
    // the cost of thousands of blended bars.
    const qsizetype count = end - begin;
    if (count < 2)
        return false;
    const double firstPixel = mKeyAxis->coordToPixel(begin->key);
    const double lastPixel = mKeyAxis->coordToPixel((end - 1)->key);
    if (std::abs(lastPixel - firstPixel) * kBarsPerColumn >= double(count - 1))
        return false;
    const bool horizontal = mKeyAxis->orientation() == Qt::Horizontal;
    const QRectF sample = getBarRect(begin->key, begin->value).normalized();
    if ((horizontal ? sample.width() : sample.height()) > 2)
        return false; // bars wider than their distance: drawn one by one
    const bool outlined = mPen.style() != Qt::NoPen && mPen.color().alpha() > 0;
    const double halfPen = outlined ? std::max(1.0, mPen.widthF()) / 2 : 0;
    const double base = mValueAxis->coordToPixel(mBaseValue);
    const auto first = mDataContainer->constBegin();

    // A pixel column: how far along the values the bars that cover it reach,
    // and the one that reaches furthest from the base.
    struct Column {
        double low = 0, high = 0;
        double reach = -1; // below 0: no bar covers the column
        qsizetype tallest = 0;
    };
    const qint64 lowest = qint64(std::floor(std::min(firstPixel, lastPixel))) - 3;
    std::vector<Column> columns(size_t(std::abs(lastPixel - firstPixel)) + 7);
    const auto cover = [&](qint64 pixel, double low, double high, double reach, qsizetype index) {
        const qint64 at = pixel - lowest;
        if (at < 0 || at >= qint64(columns.size()))
            return;
        Column &c = columns[size_t(at)];
        if (c.reach < 0) {
            c = Column{low, high, reach, index};
            return;
        }
        c.low = std::min(c.low, low);
        c.high = std::max(c.high, high);
        if (reach > c.reach) {
            c.reach = reach;
            c.tallest = index;
        }
    };
    for (auto it = begin; it != end; ++it) {
        const QRectF r = getBarRect(it->key, it->value).normalized();
        const double keyLow = (horizontal ? r.left() : r.top()) - halfPen;
        const double keyHigh = (horizontal ? r.right() : r.bottom()) + halfPen;
        const double low = horizontal ? r.top() : r.left();
        const double high = horizontal ? r.bottom() : r.right();
        const double reach = std::max(std::abs(low - base), std::abs(high - base));
        // The columns whose middle the bar covers; a bar too narrow to cover
        // a middle still shows in the column it stands in.
        qint64 from = qint64(std::ceil(keyLow - 0.5));
        qint64 to = qint64(std::ceil(keyHigh - 0.5)) - 1;
        if (to < from)
            from = to = qint64(std::floor((keyLow + keyHigh) / 2));
        for (qint64 pixel = from; pixel <= to; ++pixel)
            cover(pixel, low, high, reach, it - first);
    }

    painter->setAntialiasing(false);
    painter->setPen(Qt::NoPen);
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        if (c.reach < 0)
            continue;
        const double pixel = double(lowest + qint64(i));
        const double from = c.low - halfPen;
        const double length = c.high - c.low + 2 * halfPen;
        const QColor color = outlined ? mPen.color() : fillColor(c.tallest);
        painter->fillRect(horizontal ? QRectF(pixel, from, 1, length) : QRectF(from, pixel, length, 1), color);
    }
    return true;
}

QRectF ColoredBars::markBox(const QRectF &bar, const QSizeF &size, bool up, const QRectF &area)
{
    QRectF box(QPointF(0, 0), size);
    box.moveCenter(
        QPointF(bar.center().x(), up ? bar.top() - size.height() / 2 - 3 : bar.bottom() + size.height() / 2 + 3));
    // The box's outline is drawn on its edge: one pixel in, so the clip of
    // the plot area leaves it whole.
    if (box.right() > area.right() - 1)
        box.moveRight(area.right() - 1);
    if (box.left() < area.left())
        box.moveLeft(area.left());
    return box;
}

// --- ConstantLine ------------------------------------------------------------

ConstantLine::ConstantLine(QCustomPlot *plot, Qt::Orientation orientation, const QColor &color)
    : m_item(new QCPItemStraightLine(plot)), m_orientation(orientation)
{
    m_item->setPen(QPen(color, 1));
    m_item->setVisible(false);
    setValue(0);
}

void ConstantLine::setValue(double value)
{
    m_value = value;
    if (m_orientation == Qt::Horizontal) {
        m_item->point1->setCoords(0, value);
        m_item->point2->setCoords(1, value);
    } else {
        m_item->point1->setCoords(value, 0);
        m_item->point2->setCoords(value, 1);
    }
}

void ConstantLine::setActive(bool active)
{
    m_item->setVisible(active);
}
bool ConstantLine::isActive() const
{
    return m_item->visible();
}
void ConstantLine::setColor(const QColor &color)
{
    m_item->setPen(QPen(color, m_item->pen().widthF()));
}
QColor ConstantLine::color() const
{
    return m_item->pen().color();
}

// --- ChartKit ----------------------------------------------------------------

ChartKit::ChartKit(QCustomPlot *plot) : QObject(plot), m_plot(plot)
{
    m_plot->setNoAntialiasingOnDrag(true);
    // The chart draws nothing on its top layer; kept with the layers below
    // it, the layer needs no picture of the chart's size of its own.
    if (QCPLayer *overlay = m_plot->layer(QStringLiteral("overlay")))
        overlay->setMode(QCPLayer::lmLogical);
    connect(m_plot->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, &ChartKit::keepInsideExtent);
    connect(m_plot, &QCustomPlot::plottableClick, this,
            [this](QCPAbstractPlottable *plottable, int index, QMouseEvent *event) {
                if (event->button() != Qt::LeftButton)
                    return;
                if (auto *bars = qobject_cast<ColoredBars *>(plottable); bars && index >= 0 && index < bars->barCount())
                    Q_EMIT barClicked(bars, index);
            });
}

ChartKit::~ChartKit()
{
    qDeleteAll(m_lines);
}

QCPGraph *ChartKit::addLine(const QColor &color, int width, QCPAxis *valueAxis)
{
    QCPGraph *g = m_plot->addGraph(m_plot->xAxis, valueAxis ? valueAxis : m_plot->yAxis);
    g->setPen(QPen(color, width));
    return g;
}

ColoredBars *ChartKit::addBars(const QColor &defaultColor)
{
    auto *bars = new ColoredBars(m_plot->xAxis, m_plot->yAxis);
    bars->setBrush(defaultColor);
    bars->setPen(QPen(Qt::black, 1));
    return bars;
}

ConstantLine *ChartKit::addConstantLine(Qt::Orientation orientation, const QColor &color)
{
    m_lines.append(new ConstantLine(m_plot, orientation, color));
    return m_lines.last();
}

void ChartKit::clearData()
{
    for (int i = 0; i < m_plot->plottableCount(); ++i) {
        QCPAbstractPlottable *p = m_plot->plottable(i);
        if (auto *bars = qobject_cast<ColoredBars *>(p))
            bars->clearBars();
        else if (auto *graph = qobject_cast<QCPGraph *>(p))
            graph->data()->clear();
        else if (auto *plain = qobject_cast<QCPBars *>(p))
            plain->data()->clear();
    }
    for (ConstantLine *line : std::as_const(m_lines))
        line->setActive(false);
}

void ChartKit::setTitle(const QString &text)
{
    QCPTextElement *title = nullptr;
    if (m_plot->plotLayout()->rowCount() > 1)
        title = qobject_cast<QCPTextElement *>(m_plot->plotLayout()->element(0, 0));
    if (!title) {
        m_plot->plotLayout()->insertRow(0);
        QFont font = m_plot->font();
        font.setBold(true);
        title = new QCPTextElement(m_plot, text, font);
        m_plot->plotLayout()->addElement(0, 0, title);
    }
    title->setText(text);
}

QString ChartKit::title() const
{
    if (m_plot->plotLayout()->rowCount() > 1)
        if (auto *t = qobject_cast<QCPTextElement *>(m_plot->plotLayout()->element(0, 0)))
            return t->text();
    return {};
}

void ChartKit::setTimeOfDayAxis(QCPAxis *axis)
{
    setDateTimeAxis(axis, QStringLiteral("hh:mm"));
}

void ChartKit::setDateTimeAxis(QCPAxis *axis, const QString &format)
{
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    ticker->setDateTimeFormat(format);
    // Keys are wall-clock values encoded as if they were UTC; showing them
    // in UTC gives back the wall clock with no zone or summer-time shift.
    ticker->setDateTimeSpec(Qt::UTC);
    axis->setTicker(ticker);
}

namespace {

// Date-time labels as fine as the ticks are apart.
class SpanDateTimeTicker : public QCPAxisTickerDateTime {
protected:
    double getTickStep(const QCPRange &range) override
    {
        m_step = QCPAxisTickerDateTime::getTickStep(range);
        return m_step;
    }

    QString getTickLabel(double tick, const QLocale &, QChar, int) override
    {
        const suite::DateTime value = ChartKit::keyDateTime(tick);
        const double stepDays = m_step / kSecondsPerDay;
        if (stepDays >= 360)
            return suite::formatDateTime(u"yyyy", value);
        if (stepDays >= 28)
            return suite::formatDateTime(u"mmm yyyy", value);
        if (stepDays >= 1)
            return suite::formatDateTime(u"dd.mm.yy", value);
        return suite::formatDateTime(u"dd.mm. hh:nn", value);
    }

private:
    double m_step = kSecondsPerDay;
};

} // namespace

void ChartKit::setDateTimeSpanAxis(QCPAxis *axis)
{
    auto ticker = QSharedPointer<SpanDateTimeTicker>::create();
    // Keys are wall-clock values encoded as if they were UTC (see above).
    ticker->setDateTimeSpec(Qt::UTC);
    axis->setTicker(ticker);
}

void ChartKit::setNumberAxis(QCPAxis *axis)
{
    axis->setTicker(QSharedPointer<QCPAxisTicker>::create());
}

double ChartKit::timeOfDayKey(double dayFraction)
{
    return dayFraction * kSecondsPerDay;
}

suite::DateTime ChartKit::keyDateTime(double key)
{
    return key / kSecondsPerDay + kUnixEpochDays;
}

double ChartKit::dateTimeKey(suite::DateTime value)
{
    // Whole milliseconds, so that 12:00 stays 12:00 after the scaling.
    return std::round((value - kUnixEpochDays) * kSecondsPerDay * 1000.0) / 1000.0;
}

void ChartKit::setFixedKeyRange(double lower, double upper)
{
    m_fixedKey = true;
    m_fixedKeyRange = QCPRange(lower, upper);
}

void ChartKit::clearFixedKeyRange()
{
    m_fixedKey = false;
}

void ChartKit::computeExtent()
{
    QCPRange key, value;
    bool keyKnown = false, valueKnown = false;
    struct Other {
        QCPAxis *axis;
        QCPRange range;
        bool known;
    };
    QList<Other> others;
    for (int i = 0; i < m_plot->plottableCount(); ++i) {
        QCPAbstractPlottable *p = m_plot->plottable(i);
        // An empty bar series still reports its base value: it would pull
        // every extent down to 0.
        const QCPPlottableInterface1D *points = p->interface1D();
        if (!p->visible() || (points && points->dataCount() == 0))
            continue;
        bool found = false;
        const QCPRange k = p->getKeyRange(found);
        if (found)
            include(key, keyKnown, k);
        const QCPRange v = p->getValueRange(found);
        QCPAxis *axis = p->valueAxis();
        if (axis == m_plot->yAxis || m_valueAxesLinked) {
            if (found)
                include(value, valueKnown, v);
            if (axis == m_plot->yAxis)
                continue;
        }
        auto other = std::find_if(others.begin(), others.end(), [axis](const Other &o) { return o.axis == axis; });
        if (other == others.end()) {
            others.append(Other{axis, QCPRange(), false});
            other = others.end() - 1;
        }
        if (found && !m_valueAxesLinked)
            include(other->range, other->known, v);
    }
    // Constant lines stay inside the extent, so that a reset zoom always
    // shows them.
    for (const ConstantLine *line : std::as_const(m_lines)) {
        if (!line->isActive())
            continue;
        if (line->orientation() == Qt::Horizontal)
            include(value, valueKnown, QCPRange(line->value(), line->value()));
        else
            include(key, keyKnown, QCPRange(line->value(), line->value()));
    }
    if (m_fixedKey) {
        key = m_fixedKeyRange;
        keyKnown = true;
    }
    m_extentKnown =
        keyKnown && (valueKnown || std::any_of(others.cbegin(), others.cend(), [](const Other &o) { return o.known; }));
    if (keyKnown)
        m_fullKey = widened(key);
    if (valueKnown) {
        m_fullValue = widened(value);
        m_fullValue.upper += m_fullValue.size() * m_valueHeadroom;
    }
    // A value axis without values keeps the range it shows.
    m_otherValue.clear();
    for (const Other &o : std::as_const(others)) {
        if (m_valueAxesLinked && valueKnown)
            m_otherValue.append({o.axis, m_fullValue});
        else if (o.known)
            m_otherValue.append({o.axis, widened(o.range)});
    }
}

void ChartKit::resetZoom()
{
    computeExtent();
    m_clamping = true;
    m_plot->xAxis->setRange(m_fullKey);
    m_plot->yAxis->setRange(m_fullValue);
    for (const auto &[axis, range] : std::as_const(m_otherValue))
        axis->setRange(range);
    m_clamping = false;
    m_plot->replot();
}

bool ChartKit::isZoomed() const
{
    const QCPRange r = m_plot->xAxis->range();
    const double eps = std::max(1e-9, m_fullKey.size() * 1e-9);
    return std::abs(r.lower - m_fullKey.lower) > eps || std::abs(r.upper - m_fullKey.upper) > eps;
}

void ChartKit::keepInsideExtent(const QCPRange &range)
{
    if (m_clamping || !m_extentKnown)
        return;
    QCPRange clamped = range;
    if (clamped.size() >= m_fullKey.size()) {
        clamped = m_fullKey;
    } else if (clamped.lower < m_fullKey.lower) {
        clamped += m_fullKey.lower - clamped.lower;
    } else if (clamped.upper > m_fullKey.upper) {
        clamped -= clamped.upper - m_fullKey.upper;
    }
    if (clamped == range)
        return;
    m_clamping = true;
    m_plot->xAxis->setRange(clamped);
    m_clamping = false;
}

void ChartKit::zoomSteps(double steps)
{
    const QCPRange r = m_plot->xAxis->range();
    double size = r.size() / std::pow(kWheelZoomFactor, steps);
    if (m_maxZoomSpan > 0 && size > m_maxZoomSpan && size > r.size()) {
        // Zooming out stops at the limit; a view wider than it (the full
        // extent) stays as it is.
        if (r.size() >= m_maxZoomSpan)
            return;
        size = m_maxZoomSpan;
    }
    const double centre = r.center();
    m_plot->xAxis->setRange(centre - size / 2, centre + size / 2);
    m_plot->replot();
}

void ChartKit::enableZoomAndPan()
{
    m_plot->setInteraction(QCP::iRangeDrag, true);
    m_plot->axisRect()->setRangeDrag(Qt::Horizontal);
    m_plot->axisRect()->setRangeDragAxes(m_plot->xAxis, nullptr);
    connect(m_plot, &QCustomPlot::mouseWheel, this, [this](QWheelEvent *event) {
        const double steps = event->angleDelta().y() / 120.0;
        if (steps != 0)
            zoomSteps(steps);
    });
}

bool ChartKit::isZoomResetRelease(Qt::KeyboardModifiers modifiers, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    return modifiers.testFlag(Qt::ControlModifier) || button == Qt::MiddleButton || buttons.testFlag(Qt::MiddleButton);
}

void ChartKit::enableZoomResetOnRelease()
{
    connect(m_plot, &QCustomPlot::mouseRelease, this, [this](QMouseEvent *event) {
        if (isZoomResetRelease(event->modifiers(), event->button(), event->buttons()))
            resetZoom();
    });
}

QPixmap ChartKit::image() const
{
    return m_plot->toPixmap();
}

void ChartKit::savePng(const QString &path) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image().save(&buffer, "PNG"))
        throw suite::FileError(
            QStringLiteral("Cannot write file \"%1\": the chart image could not be encoded").arg(path));
    suite::writeFileBytes(path, bytes);
}

void ChartKit::copyToClipboard() const
{
    QGuiApplication::clipboard()->setPixmap(image());
}

void ChartKit::setContextMenu(QMenu *menu)
{
    const bool first = m_menu.isNull();
    m_menu = menu;
    if (!first)
        return;
    m_plot->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_plot, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_menu)
            m_menu->popup(m_plot->mapToGlobal(pos));
    });
}

} // namespace lumora
