#pragma once

#include "evaluation.h"
#include "portalfiles.h"

#include "ftpclient.h"
#include "ftpsession.h"

#include <QStringList>

#include <functional>

class ColorPalette;
class PlantSettings;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class WindowServices;
namespace lumora {
class ChartKit;
}
namespace suite {
class SettingsStore;
}

// The evaluation after reading, on the window: gathers what it needs from
// the controls, runs the evaluation of the core and shows its result in the
// string markers, the selectors, the summary labels and the protocol, then
// has the views redrawn and the results published, in that order.
class EvaluationPage {
public:
    struct Controls {
        // The selectors the evaluation fills with the periods found.
        QComboBox *cbAuswerteTag = nullptr;
        QComboBox *cbxTagrot = nullptr;
        QComboBox *cbxTagblau = nullptr;
        QComboBox *cbMonat = nullptr;
        QComboBox *cbJahr = nullptr;
        QDateEdit *DateEdit1 = nullptr;
        // The active strings beside the day chart.
        QFrame *Shape1 = nullptr;
        QFrame *Shape2 = nullptr;
        QFrame *Shape3 = nullptr;
        QLabel *Label39 = nullptr;
        // The summary labels of the statistics page.
        QLabel *Label35 = nullptr;
        QLabel *Label34 = nullptr;
        QLabel *Label37 = nullptr;
        QLabel *Label32 = nullptr;
        QLabel *Label30 = nullptr;
        // The charts whose images go with the yield table.
        lumora::ChartKit *dayChart = nullptr;
        lumora::ChartKit *monthChart = nullptr;
        // The FTP client and its lamp.
        lumora::FtpClient *ftpClient = nullptr;
        std::function<void(lumora::FtpLamp)> showFtpLamp;
        // The comparison starts again from the day; its click handler fills
        // its selectors.
        std::function<void()> startComparisonFromDay;
        // The views' redraws, in the evaluation's order; an error in one
        // ends the evaluation before the upload.
        std::function<void()> redrawDay;
        std::function<void()> redrawMonth;
        std::function<void()> redrawYear;
        std::function<void()> redrawStatistics;
        // The main pages: show one, and the page the user chose last.
        std::function<void(int page)> showPage;
        std::function<int()> lastMainPage;
        // Download runs since start (the portal's counter).
        std::function<int()> downloadRunCount;
    };

    EvaluationPage(WindowServices &window, lumora::DataModel &model, suite::SettingsStore &store,
                   PlantSettings &settings, const ColorPalette &colors, const Controls &controls)
        : m_window(window), m_model(model), m_store(store), m_settings(settings), m_colors(colors), m_c(controls)
    {
    }

    // publish: also write the portal files and the HTML table and upload
    // them (after a read); off after loading a raw state or a backup.
    void EvaluateAndPublish(bool publish);

    // The result of the last evaluation that ran; its totals feed the
    // portal files and the HTML table.
    const lumora::EvaluationResult &lastResult() const { return m_result; }
    // Files written by this evaluation, to be uploaded in this order.
    const QStringList &uploadList() const { return m_uploadList; }
    // Strings found active by the last evaluation.
    int activeStringCount() const { return m_activeStringCount; }

private:
    lumora::EvaluationSettings gatherSettings() const;
    void applyActiveStrings(const lumora::EvaluationResult &r);
    void applySelectors(const lumora::EvaluationResult &r);
    void applyLabels(const lumora::EvaluationResult &r);

    // Steps whose work belongs to other parts of the program. They stand at
    // their place in the order of the evaluation.
    void WritePortalBaseVars(const lumora::EvaluationResult &r); // "base_vars.js", before the passes
    void WritePortalFiles(const lumora::EvaluationResult &r);    // "months.js", "days_hist.js", "min_day.js"
    void DrawMonthChart();
    void DrawYearChart();
    void DrawStatistics();
    // The yield table in the owner's HTML file and the two chart images
    // beside it; fetches the file instead when it is missing. Throws when an
    // image cannot be written, which ends the evaluation before the upload.
    void WriteHTMLTable(const lumora::EvaluationResult &r);
    // Sends the upload list to the web space (not under option "noftp").
    void UploadFiles();

    // Publishing helpers.
    lumora::PortalFilesConfig portalConfig() const;
    void addToUploadList(const QStringList &paths);
    void saveChartImage(int page, lumora::ChartKit *chart, const QString &path);

    // The day image goes up only after a day of more than this many Wh.
    static constexpr qint64 kDayImageMinimumYield = 500;

    WindowServices &m_window;
    lumora::DataModel &m_model;
    suite::SettingsStore &m_store;
    PlantSettings &m_settings;
    const ColorPalette &m_colors;
    Controls m_c;
    int m_activeStringCount = 0;
    lumora::EvaluationResult m_result;
    QStringList m_uploadList;
};
