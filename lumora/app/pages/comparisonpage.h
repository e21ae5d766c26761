#pragma once

#include "comparison.h"
#include "comparisonoverview.h"

#include <QObject>
#include <QSharedPointer>

#include <optional>

class ColorPalette;
class PlantSettings;
class QCPGraph;
class QCPRange;
class QComboBox;
class QCustomPlot;
class RadioGroup;
class WindowServices;
namespace suite {
class SettingsStore;
}

namespace lumora {
class ChartKit;
}

// The comparison page: any two quantities of the samples against time on
// chSplw, the left one on the left axis for the period in cbxTagrot, the
// right one on the right axis for the period in cbxTagblau, over two days, a
// month, a year or all samples. Every drawing reads the samples anew, and
// the chart keeps what was drawn until the next drawing. A drawing of all of
// many samples keeps only their overview (each day's first, lowest, highest
// and last point), which is what the chart's pixels show of decades; zoomed
// in on a few days, the chart gets their points read again from the samples.
class ComparisonPage : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QCustomPlot *chSplw = nullptr;
        RadioGroup *RadioGroup3 = nullptr; // period
        RadioGroup *RadioGroup4 = nullptr; // left quantity
        RadioGroup *RadioGroup5 = nullptr; // right quantity
        QComboBox *cbxTagrot = nullptr;
        QComboBox *cbxTagblau = nullptr;
    };

    ComparisonPage(WindowServices &window, const lumora::DataModel &model, suite::SettingsStore &store,
                   const PlantSettings &settings, const ColorPalette &colors, const Controls &controls);
    ~ComparisonPage() override;

    // Draws the chart from the controls. Throws ConversionError when a power
    // is chosen and the power threshold is not an integer (the chart is left
    // empty); a sample line that cannot be drawn is reported in the status
    // bar and the protocol, and the others are drawn.
    void refresh();
    void DrawComparisonChart() { refresh(); }
    // Empties the chart.
    void clear();

    // Handlers of the page.
    void RadioGroup3Click();
    void btnStartenClick();
    void cbxTagrotChange();
    void cbxTagblauChange();

    // Fills both period selectors with the keys of the given length and
    // shows the newest period in both.
    void FillComparePeriods(int keyLength);

    lumora::ChartKit *chart() const { return m_kit; }

    // Drawings of all samples from this many sample lines on keep only the
    // overview of their points.
    void setOverviewFrom(qsizetype lines) { m_overviewFrom = lines; }

    // The day page moved to another day: while two days are compared, both
    // follow it.
    void followDay(const QString &day);
    // After an evaluation the comparison starts again from the day; the
    // change runs the period's click handler.
    void startFromDay();
    // A day opened from the month view: both periods show it.
    void showDays(const QString &day);

private:
    lumora::ComparisonInput gatherInput() const;
    void applyResult(const lumora::ComparisonResult &r);
    void forgetOverview();
    // The overview, with the points of the days read again where it holds
    // them, into the lines.
    void showOverview();
    // Shown keys of the chart: zoomed in on a few days, their points are
    // read again.
    void followZoom(const QCPRange &range);

    class GraphData;

    WindowServices &m_window;
    const lumora::DataModel &m_model;
    suite::SettingsStore &m_store;
    const PlantSettings &m_settings;
    const ColorPalette &m_colors;
    Controls m_c;
    lumora::ChartKit *m_kit = nullptr;
    QCPGraph *m_left = nullptr;
    QCPGraph *m_right = nullptr;
    // The lines' points, filled in place by every drawing.
    QSharedPointer<GraphData> m_leftData;
    QSharedPointer<GraphData> m_rightData;

    // The drawing of all samples shown from its overview. Its days are read
    // again only while the samples are those it was drawn from (or more
    // appended to them); after another reading a zoom shows the overview.
    struct OverviewDrawing {
        lumora::ComparisonInput input;
        lumora::ComparisonOverview overview;
        lumora::SampleList::Stamp samples;
        // Days whose points were read again, and those points.
        qint64 firstDay = 0;
        qint64 lastDay = -1;
        QList<QPointF> left;
        QList<QPointF> right;
    };
    std::optional<OverviewDrawing> m_overview;
    // Kept from drawing to drawing of the overview.
    lumora::ComparisonOverviewMemory m_overviewMemory;
    qsizetype m_overviewFrom;
};
