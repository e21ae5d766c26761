#pragma once

#include "dayview.h"

#include <QColor>
#include <QDate>
#include <QObject>

#include <array>

class TForm1;
class QCPBars;
class QCPGraph;
class QWidget;

namespace lumora {
class ChartKit;
}

// The day page: the day chart chTag in its six modes, the day's figures
// beside it and the day navigation (back, forward, selector, date picker).
// It keeps no state of its own between redraws; everything is read from the
// form at each redraw.
class DayPage : public QObject {
    Q_OBJECT
public:
    explicit DayPage(TForm1 &form);
    ~DayPage() override;

    // Redraws the day in cbAuswerteTag in the mode of RadioGroup2. Throws
    // ConversionError when the plant peak power is not an integer (nothing
    // changes then) or when a sample does not convert (what was drawn up to
    // that sample stays).
    void refresh();
    void DrawDayChart() { refresh(); }
    // Empties the chart and the day's figures.
    void clear();

    // Navigation and mode handlers of the page.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void cbAuswerteTagChange();
    // A date picked by the user; only an accepted pick moves the day.
    void DateEdit1AcceptDate(const QDate &date, bool acceptDate);
    void RadioGroup2Click();

    lumora::ChartKit *chart() const { return m_kit; }

    // While a day restored from a backup is shown, every redraw writes the
    // shown day back as a day file (the backup commands' restore writer).
    void writeRestoredDay(const QString &dayKey);

    // The string markers: a string is active while its marker shows a colour
    // of its own; an inactive marker shows the default background.
    static void setStringMarker(QWidget *marker, const QColor &color);
    static void clearStringMarker(QWidget *marker);
    static bool isStringMarkerActive(const QWidget *marker);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    lumora::DayChartInput gatherInput() const;
    void recolourMarkers();
    void applyResult(const lumora::DayChartResult &r);
    void followComparisonDays();
    void updateNavigation();
    void showPickedDay();
    QColor stringColor(int k) const;
    QColor totalColor() const;

    TForm1 &m_form;
    lumora::ChartKit *m_kit = nullptr;
    std::array<QCPGraph *, 3> m_strings{};
    QCPGraph *m_total = nullptr;
    QCPBars *m_errorMarks = nullptr;
};
