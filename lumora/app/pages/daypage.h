#pragma once

#include "dayview.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

class ColorPalette;
class PlantSettings;
class QAction;
class QCPBars;
class QCPGraph;
class QComboBox;
class QCustomPlot;
class QDateEdit;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;
class RadioGroup;
class WindowServices;
namespace suite {
class SettingsStore;
}

namespace lumora {
class ChartKit;
}

// The day page: the day chart chTag in its six modes, the day's figures
// beside it and the day navigation (back, forward, selector, date picker).
// It keeps no state of its own between redraws; everything is read from the
// controls and the settings at each redraw.
class DayPage : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QCustomPlot *chTag = nullptr;
        QComboBox *cbAuswerteTag = nullptr;
        RadioGroup *RadioGroup2 = nullptr;
        QFrame *Shape1 = nullptr; // string markers
        QFrame *Shape2 = nullptr;
        QFrame *Shape3 = nullptr;
        QLabel *Label3 = nullptr; // the day's figures
        QLabel *Label5 = nullptr;
        QLabel *Label20 = nullptr;
        QLabel *Label7 = nullptr;
        QToolButton *SpeedButton1 = nullptr;
        QToolButton *SpeedButton2 = nullptr;
        QDateEdit *DateEdit1 = nullptr;
        QAction *MenuItem3 = nullptr; // yield correction of the chart's popup
        // The window's handler of the selector, run on a double click into
        // its text.
        std::function<void()> selectorChange;
        // Runs after every complete redraw with the day shown; the restore
        // writer of the backup commands (its error ends the redraw).
        std::function<void(const QString &day)> afterRedraw;
    };

    DayPage(WindowServices &window, const lumora::DataModel &model, suite::SettingsStore &store,
            const PlantSettings &settings, const ColorPalette &colors, const Controls &controls);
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

    // Shows a day opened from another view: its text in the selector (no
    // handler runs).
    void setDay(const QString &day);
    // The day in the selector as the day view: the sweep shows no single
    // day's course, so the day opens as its power; then the redraw.
    void openShownDay();
    // The days in the selector.
    QStringList dayItems() const;

    // The string markers: a string is active while its marker shows a colour
    // of its own; an inactive marker shows the default background.
    static void setStringMarker(QWidget *marker, const QColor &color);
    static void clearStringMarker(QWidget *marker);
    static bool isStringMarkerActive(const QWidget *marker);

Q_SIGNALS:
    // The user moved to another day (the comparison's days follow).
    void dayChosen(const QString &day);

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

    WindowServices &m_window;
    const lumora::DataModel &m_model;
    suite::SettingsStore &m_store;
    const PlantSettings &m_settings;
    const ColorPalette &m_colors;
    Controls m_c;
    lumora::ChartKit *m_kit = nullptr;
    std::array<QCPGraph *, 3> m_strings{};
    QCPGraph *m_total = nullptr;
    QCPBars *m_errorMarks = nullptr;
};
