#pragma once

#include "datetime.h"

// The chart library's header is written with Qt's keyword macros, which this
// build switches off; lend them to it for the one include.
#if !defined(signals)
#define signals Q_SIGNALS
#define LUMORA_LENT_SIGNALS
#endif
#if !defined(foreach)
#define foreach Q_FOREACH
#define LUMORA_LENT_FOREACH
#endif
#include <qcustomplot.h>
#ifdef LUMORA_LENT_SIGNALS
#undef signals
#undef LUMORA_LENT_SIGNALS
#endif
#ifdef LUMORA_LENT_FOREACH
#undef foreach
#undef LUMORA_LENT_FOREACH
#endif

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;

namespace lumora {

// Bars that each carry their own colour and label, with value marks above
// them that can be shown or hidden. Clearing or refilling the bars keeps the
// marks' visibility, so a redraw does not undo the user's choice.
class ColoredBars : public QCPBars {
    Q_OBJECT
public:
    struct Bar {
        double key = 0;
        double value = 0;
        QColor color;
        QString label;
    };

    ColoredBars(QCPAxis *keyAxis, QCPAxis *valueAxis);

    // Replaces all bars; they are kept in key order.
    void setBars(QList<Bar> bars);
    void addBar(double key, double value, const QColor &color, const QString &label = QString());
    void clearBars();
    int barCount() const { return int(m_bars.size()); }
    const Bar &bar(int index) const { return m_bars.at(index); }

    void setMarksVisible(bool visible);
    bool marksVisible() const { return m_marksVisible; }
    // Text of a bar's value mark; by default the value with up to 9
    // significant digits.
    void setMarkText(std::function<QString(double)> format) { m_markText = std::move(format); }
    // Text of a bar's value mark made from the whole bar (its label and its
    // value); replaces the value-only text while set.
    void setBarMarkText(std::function<QString(const Bar &)> format) { m_barMarkText = std::move(format); }
    QString markText(int index) const;
    // Where a bar's value mark of the given size stands: centred above the
    // bar (below it for a negative value), moved sideways where it would
    // stick out of the plot area, so the first and last bars' marks stay
    // whole.
    static QRectF markBox(const QRectF &bar, const QSizeF &size, bool up, const QRectF &area);

    // An axis whose ticks are the bars' labels (one tick per labelled bar).
    void setLabelAxis(QCPAxis *axis);

protected:
    void draw(QCPPainter *painter) override;

private:
    void rebuild();
    QColor fillColor(qsizetype index) const;
    // Paints bars that stand four and more to a pixel one pixel column at a
    // time; false, painting nothing, for bars further apart.
    bool drawColumns(QCPPainter *painter, QCPBarsDataContainer::const_iterator begin,
                     QCPBarsDataContainer::const_iterator end);

    QList<Bar> m_bars;
    bool m_marksVisible = false;
    std::function<QString(double)> m_markText;
    std::function<QString(const Bar &)> m_barMarkText;
    QPointer<QCPAxis> m_labelAxis;
};

// A horizontal or vertical line at a constant value; inactive lines are
// hidden and leave the extent alone.
class ConstantLine {
public:
    ConstantLine(QCustomPlot *plot, Qt::Orientation orientation, const QColor &color);
    void setValue(double value);
    double value() const { return m_value; }
    void setActive(bool active);
    bool isActive() const;
    void setColor(const QColor &color);
    QColor color() const;
    Qt::Orientation orientation() const { return m_orientation; }
    QCPItemStraightLine *item() const { return m_item; }

private:
    QCPItemStraightLine *m_item;
    Qt::Orientation m_orientation;
    double m_value = 0;
};

// The one set of tools every chart of the program uses: series, axes with
// wall-clock time labels, the full extent with zoom and pan inside it, the
// zoom reset, value-mark toggling, bar clicks, the popup menu and the image
// output. It knows nothing of what a chart shows.
class ChartKit : public QObject {
    Q_OBJECT
public:
    explicit ChartKit(QCustomPlot *plot);
    ~ChartKit() override;

    QCustomPlot *plot() const { return m_plot; }

    // --- series -----------------------------------------------------------
    // A line on the left value axis, or on the given one (the right axis).
    QCPGraph *addLine(const QColor &color, int width = 1, QCPAxis *valueAxis = nullptr);
    ColoredBars *addBars(const QColor &defaultColor);
    ConstantLine *addConstantLine(Qt::Orientation orientation, const QColor &color);
    // Empties every series and deactivates the constant lines.
    void clearData();

    // --- title and axes ---------------------------------------------------
    void setTitle(const QString &text);
    QString title() const;
    // Keys are seconds of the day; labels "hh:mm".
    void setTimeOfDayAxis(QCPAxis *axis);
    // Keys are wall-clock date-times (see dateTimeKey); labels in the format.
    void setDateTimeAxis(QCPAxis *axis, const QString &format);
    // Keys are wall-clock date-times; the labels follow the distance of the
    // ticks: years, months, days, or days with the time.
    void setDateTimeSpanAxis(QCPAxis *axis);
    // Plain numbers.
    void setNumberAxis(QCPAxis *axis);
    // A time of day (fraction of a day) and a date-time as axis keys. The
    // values are wall-clock times and are shown as they are: no time zone or
    // summer time shift is applied in either direction.
    static double timeOfDayKey(double dayFraction);
    static double dateTimeKey(suite::DateTime value);
    // The date-time of a key (the other way round, up to the rounding).
    static suite::DateTime keyDateTime(double key);

    // --- extent and zoom --------------------------------------------------
    // The full extent: all visible series that hold data and the active constant lines,
    // unless a fixed key range is set for the bottom axis.
    void setFixedKeyRange(double lower, double upper);
    void clearFixedKeyRange();
    // Room above the highest value, as a share of the value range, for marks
    // drawn above the bars; 0 by default.
    void setValueHeadroom(double share) { m_valueHeadroom = share; }
    QCPRange fullKeyRange() const { return m_fullKey; }
    QCPRange fullValueRange() const { return m_fullValue; }
    // Every value axis besides the left one spans the values of its own
    // series, so that each line fills the chart's height; linked, all value
    // axes span the values of all series, which then share one scale.
    void setValueAxesLinked(bool linked) { m_valueAxesLinked = linked; }
    // A zoom never widens the shown keys beyond this span; the full extent
    // (zoom reset, a redraw) is always shown whole. 0: no limit.
    void setMaxZoomSpan(double keys) { m_maxZoomSpan = keys; }
    // Shows the full extent and replots.
    void resetZoom();
    bool isZoomed() const;
    // Wheel zoom of the bottom axis (factor 1.1 per step, around the middle
    // of the shown range) and left-drag pan left and right, both kept inside
    // the full extent.
    void enableZoomAndPan();
    // Releasing a mouse button with Ctrl held, or the middle button, shows
    // the full extent again; a plain release keeps the zoom.
    void enableZoomResetOnRelease();
    static bool isZoomResetRelease(Qt::KeyboardModifiers modifiers, Qt::MouseButton button, Qt::MouseButtons buttons);
    // Zooms the bottom axis by whole wheel steps (positive zooms in).
    void zoomSteps(double steps);

    // --- output -----------------------------------------------------------
    // The chart as a PNG file; throws FileError when it cannot be written.
    void savePng(const QString &path) const;
    QPixmap image() const;
    void copyToClipboard() const;
    // Opens this menu on a right click on the chart.
    void setContextMenu(QMenu *menu);
    QMenu *contextMenu() const { return m_menu; }

Q_SIGNALS:
    // A left click on a bar.
    void barClicked(lumora::ColoredBars *bars, int index);

private:
    void computeExtent();
    void keepInsideExtent(const QCPRange &range);

    QCustomPlot *m_plot;
    QList<ConstantLine *> m_lines;
    QCPRange m_fullKey{0, 1};
    QCPRange m_fullValue{0, 1};
    QList<QPair<QCPAxis *, QCPRange>> m_otherValue; // full ranges of the value axes besides the left
    bool m_valueAxesLinked = false;
    double m_maxZoomSpan = 0;
    bool m_extentKnown = false;
    bool m_fixedKey = false;
    QCPRange m_fixedKeyRange;
    double m_valueHeadroom = 0;
    bool m_clamping = false;
    QPointer<QMenu> m_menu;
};

} // namespace lumora
