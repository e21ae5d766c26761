#pragma once

#include "comparison.h"

#include <QObject>
#include <QSharedPointer>

class TForm1;
class QCPGraph;

namespace lumora {
class ChartKit;
}

// The comparison page: any two quantities of the samples against time on
// chSplw, the left one on the left axis for the period in cbxTagrot, the
// right one on the right axis for the period in cbxTagblau, over two days, a
// month, a year or all samples. It keeps no data of its own: every drawing
// reads the samples anew, and the chart keeps what was drawn until the next
// drawing.
class ComparisonPage : public QObject {
    Q_OBJECT
public:
    explicit ComparisonPage(TForm1 &form);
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

private:
    lumora::ComparisonInput gatherInput() const;
    void applyResult(const lumora::ComparisonResult &r);

    class GraphData;

    TForm1 &m_form;
    lumora::ChartKit *m_kit = nullptr;
    QCPGraph *m_left = nullptr;
    QCPGraph *m_right = nullptr;
    // The lines' points, filled in place by every drawing.
    QSharedPointer<GraphData> m_leftData;
    QSharedPointer<GraphData> m_rightData;
};
