#pragma once

#include "monthview.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class ColorPalette;
class PlantSettings;
class WindowServices;

namespace lumora {
class ChartKit;
class ConstantLine;
} // namespace lumora

// What the month and the year page have in common: a bar chart of a period
// chosen in an editable selector with a back and a forward button beside it,
// an average and a target line, a title, a status line and the period's
// figures beside the chart. The pages add their bars and say what their
// figures are.
class BarViewPage : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QCustomPlot *plot = nullptr;
        QComboBox *selector = nullptr;
        QAbstractButton *back = nullptr;
        QAbstractButton *forward = nullptr;
        QCheckBox *normalised = nullptr;
        // The window's handler of the selector, run on a double click into
        // its text.
        std::function<void()> selectorChange;
    };

    BarViewPage(WindowServices &window, const lumora::DataModel &model, const PlantSettings &settings,
                const ColorPalette &colors, const Controls &controls);
    ~BarViewPage() override;

    // Redraws the period in the selector.
    virtual void refresh() = 0;

    lumora::ChartKit *chart() const { return m_kit; }
    lumora::ConstantLine *averageLine() const { return m_average; }
    lumora::ConstantLine *targetLine() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The plant's settings as the settings page holds them.
    lumora::ViewSettings gatherSettings() const;
    // Moves the selector one item back (-1) or forward (+1) and redraws;
    // the buttons' states follow in any case.
    void step(int direction);
    void updateNavigation();
    // Hides both lines in the colours they have before a redraw decides.
    void hideLines();
    // Title, status line (also into the protocol, after the lines that were
    // left out), figures, lines and the whole chart from leftEdge to
    // rightEdge on the bottom axis.
    struct Shown {
        QStringList warnings;
        QString title;
        QString statusText;
        QList<std::pair<QLabel *, QString>> figures;
        lumora::ViewLine average;
        lumora::ViewLine target;
        double leftEdge = 0;
        double rightEdge = 1;
    };
    void show(const Shown &shown);
    // Empties the chart, its title and the figures.
    void clearPage(const QList<QLabel *> &figures);

    WindowServices &m_window;
    const lumora::DataModel &m_model;
    const PlantSettings &m_settings;
    const ColorPalette &m_colors;
    Controls m_controls;
    lumora::ChartKit *m_kit = nullptr;
    lumora::ConstantLine *m_average = nullptr;
    lumora::ConstantLine *m_target = nullptr;
};
