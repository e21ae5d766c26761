#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QWidget;

namespace lumora {

class ChartKit;

// The charts' shared commands: save the chart of the active page as a PNG
// image and copy it to the clipboard. The commands go by the active page, not
// by the menu that was used, as all charts share them.
class ChartTools : public QObject {
    Q_OBJECT
public:
    // Number of main pages that carry a chart: day, month, year, statistics,
    // comparison.
    static constexpr int kChartPages = 5;

    // What the commands read from the window when they run.
    struct State {
        int pageIndex = 0;            // the active main page
        bool rawDataEmpty = true;     // nothing read yet
        bool simulationShown = false; // the statistics chart shows the simulation
        QString limitItem;            // the chosen item of the simulation's limit, e.g. " 70%"
        QDateTime now;                // the local clock
    };
    // Asks for the file to save to: (dialog title, proposed name) -> chosen
    // path, empty when cancelled.
    using FileChooser = std::function<QString(const QString &title, const QString &proposedName)>;

    explicit ChartTools(QWidget *window, std::function<State()> state);

    // The chart shown on a main page (0..4); pages without one stay empty.
    void setChart(int pageIndex, ChartKit *chart);
    ChartKit *chart(int pageIndex) const;

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // Lets pending events run between the dialog and the rendering, so that
    // the closed dialog no longer covers the window (tests replace it).
    void setProcessEvents(std::function<void()> processEvents) { m_processEvents = std::move(processEvents); }

    // Save the active page's chart as PNG: nothing before any data are read;
    // otherwise the dialog with a proposed name. Throws FileError when the
    // file cannot be written.
    void MenuItem1Click();
    // Copy the active page's chart to the clipboard as an image.
    void MenuItem6Click();

    // The start folder of the dialog, kept between calls.
    void setDirectory(const QString &dir) { m_directory = dir; }
    QString directory() const { return m_directory; }

private:
    QString chooseWithDialog(const QString &title, const QString &proposedName);

    QWidget *m_window;
    std::function<State()> m_state;
    std::array<ChartKit *, kChartPages> m_charts{};
    FileChooser m_chooser;
    std::function<void()> m_processEvents;
    QString m_directory;
};

// The file name the save dialog proposes: "chart_" + the date YYYYMMDD + "_" +
// the page number (index + 1) + ".png"; after a simulation "Analyse" + the
// limit's two digits (characters 2 and 3 of the item) + "_1.png".
QString ProposedChartFileName(const QDateTime &now, int pageIndex, bool simulationShown, const QString &limitItem);

} // namespace lumora
