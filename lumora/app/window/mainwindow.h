#pragma once

#include "commandline.h"
#include "model.h"
#include "readers.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "windowservices.h"
#include "windowsink.h"

#include <QMainWindow>

#include <climits>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QTimer;
class ProtocolHighlighter;
class SettingsPage;
class FtpPage;
class EvaluationPage;
class DayPage;
class StatisticsPage;
class ComparisonPage;
class MonthPage;
class YearPage;
class SmallCommands;
class SimulationPage;
class BackupCommands;
class ArchiveCommand;
class PageNavigator;
class ReadingController;
namespace lumora {
class ChartTools;
class ColoredBars;
} // namespace lumora

namespace Ui {
class TForm1;
}

// The main window of Lumora. It owns the form, the four lists, the settings
// store and the page controllers, and wires them: each controller gets its
// own controls, the window's services, the plant's settings, the colours and
// callbacks to the others. Its handlers stay thin and forward to the
// controllers. Each concern has its own section below (and in
// mainwindow.cpp) where its handlers and connections go.
class TForm1 : public QMainWindow, public WindowServices {
    Q_OBJECT
public:
    explicit TForm1(const QStringList &arguments, QWidget *parent = nullptr);
    ~TForm1() override;

    Ui::TForm1 *ui;
    lumora::DataModel Model;
    suite::SettingsStore XMLPropStorage1{lumora::settingDefinitions()};
    CommandLineOptions Options;
    WindowSink Sink{*this};

    QTimer *tmrStart = nullptr;
    QString SaveDialog1Directory; // where the save dialog starts

    // Context menus of the charts.
    QMenu *PopupMenu1 = nullptr; // month, year, statistics: MenuItem1 save, MenuItem6 copy
    QMenu *PopupMenu2 = nullptr; // day: MenuItem2 save, MenuItem7 copy, MenuItem3 yield correction
    QMenu *PopupMenu3 = nullptr; // comparison: MenuItem4 save, MenuItem8 copy
    QAction *MenuItem1 = nullptr;
    QAction *MenuItem2 = nullptr;
    QAction *MenuItem3 = nullptr;
    QAction *MenuItem4 = nullptr;
    QAction *MenuItem6 = nullptr;
    QAction *MenuItem7 = nullptr;
    QAction *MenuItem8 = nullptr;

    std::unique_ptr<PageNavigator> pageNavigator;
    std::unique_ptr<ReadingController> readingController;
    std::unique_ptr<SettingsPage> settingsPage;
    std::unique_ptr<FtpPage> ftpPage;
    std::unique_ptr<EvaluationPage> evaluationPage;
    std::unique_ptr<DayPage> dayPage;

    ProtocolHighlighter *SynAnySyn1 = nullptr;

    // Stands in for the reader of the inverter type (tests, benchmarks).
    lumora::ReaderFunction ReaderOverride = nullptr;

    // ---- shared window routines (WindowServices) ----------------------------
    QLabel *statusPanel(int panel) const;
    QString statusText(int panel) const override;
    void setStatusText(int panel, const QString &text);
    void setStatus(int panel, const QString &text) override { setStatusText(panel, text); }
    void protocol(const QString &line) override;
    void reportError(const QString &message) override { Sink.reportError(message); }
    void setProgressRange(int minimum, int maximum) override { Sink.setProgressRange(minimum, maximum); }
    void setProgress(int position) override { Sink.setProgress(position); }
    void processEvents() override { Sink.processEvents(); }
    QDateTime now() const override { return Sink.now(); }
    QWidget *dialogParent() override { return this; }
    const CommandLineOptions &options() const override { return Options; }

    int exitStatus() const override { return m_exitStatus; }
    void setExitStatus(int status) override { m_exitStatus = status; }
    bool isReading() const override { return m_reading; }
    bool runReadingRequest(const std::function<void()> &work) override;
    void requestClose() override;
    // True once the set-up has run (first show).
    bool isSetUp() const { return m_setUpDone; }

    // ---- start-up and reading run ------------------------------------------
    void FormCreate();
    void FormActivate();
    void tmrStartTimer();
    // Arms the start timer with the automatic reload period (minutes).
    void armReloadPeriod(int minutes);
    void btnEinlesenClick();
    void RadioGroup6Click(int index);
    // One reading pass. Commands that download or prepare before it (the
    // archive command) run their whole work through runReadingRequest().
    void ReadAllData();

    // ---- status bar, pages, small commands ----------------------------------
    void ShowPageHint();
    void pcMainChange(int index);
    void pcMainMouseUp();
    void pcSettingsChange(int index);
    void btnCloseClick();

    // ---- day page -----------------------------------------------------------
    // The day chart's redraw; throws on a plant peak power that is not an
    // integer (callers run it inside their own guarded handler).
    void DrawDayChart();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void cbAuswerteTagChange();
    void DateEdit1AcceptDate(const QDate &date, bool acceptDate);
    void RadioGroup2Click();
    // Chart tools of all five charts: every save item runs MenuItem1Click,
    // every copy item MenuItem6Click; they act on the chart of the active
    // page. Each chart's page registers its chart with chartTools.
    void MenuItem1Click();
    void MenuItem6Click();
    lumora::ChartTools *chartTools = nullptr;

    // ---- month page ---------------------------------------------------------
    std::unique_ptr<MonthPage> monthPage;
    // The month chart's redraw; throws on a plant peak power that is not an
    // integer (callers run it inside their own guarded handler).
    void DrawMonthChart();
    void cbMonatChange();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void ChartToolset2DataPointClickTool1PointClick(lumora::ColoredBars *bars, int index);
    // Shows or hides the value marks of the day bars.
    void chMonatDblClick();

    // ---- year page ----------------------------------------------------------
    std::unique_ptr<YearPage> yearPage;
    // The year chart's redraw; throws like DrawMonthChart.
    void DrawYearChart();
    void cbJahrChange();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void ChartToolset3DataPointClickTool1PointClick(lumora::ColoredBars *bars, int index);
    // Shows or hides the value marks of the month bars.
    void chJahrDblClick();

    // ---- statistics page ----------------------------------------------------
    std::unique_ptr<StatisticsPage> statisticsPage;
    // Redraws the chosen statistics view; throws when a line or a setting
    // does not convert (callers run it inside their own guarded handler).
    void DrawStatistics();
    void rgAuswertungClick();

    // ---- comparison page ----------------------------------------------------
    std::unique_ptr<ComparisonPage> comparisonPage;
    // The comparison chart's drawing; throws on a power threshold that is
    // not an integer while a power is chosen.
    void DrawComparisonChart();
    void RadioGroup3Click();
    void btnStartenClick();
    void cbxTagrotChange();
    void cbxTagblauChange();

    // ---- simulation ---------------------------------------------------------
    std::unique_ptr<SimulationPage> simulationPage;
    // The power-limit analysis over the samples (options page).
    void btnSimuClick();

    // ---- settings page ------------------------------------------------------

    // ---- colours ------------------------------------------------------------

    // ---- FTP ----------------------------------------------------------------
    void btnTestFTPClick();
    void btnTestHTMLClick();
    void cbPassivFTPChange();
    void SpinEdit4Change();
    void btnSaveProtClick();

    // ---- evaluation, raw state, backups, archive -----------------------------
    std::unique_ptr<BackupCommands> backupCommands;
    std::unique_ptr<ArchiveCommand> archiveCommand;
    void btnSaveClick();
    void btnLoadClick();
    void btnBackupClick();
    void btnTagClick();
    void btnArchClick();
    // Yield correction of the shown day's day files (day chart's popup).
    void MenuItem3Click();

    // ---- texts and small commands -------------------------------------------
    std::unique_ptr<SmallCommands> smallCommands;
    void FormDropFiles(const QStringList &fileNames, const QPoint &position);
    void GroupBox1Click();
    void Label51Click();
    void Label52Click();
    void Label53Click();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createFirstPages();
    void connectSections();
    void createChartTools();
    void createMonthPage();
    void createReadingController();
    void connectPopupMenus();
    void createEvaluation();
    void createStatusBar();
    void createPopupMenus();
    void fitSidePanelsToContents();
    void connectStartSection();
    void connectDaySection();
    void connectMonthSection();
    void connectYearSection();
    void connectStatisticsSection();
    void connectComparisonSection();
    void connectSimulationSection();
    void connectSettingsSection();
    void connectColourSection();
    void connectFtpSection();
    void connectEvaluationSection();
    void connectTextsSection();
    void FormDestroy();

    QLabel *m_panels[3] = {nullptr, nullptr, nullptr};
    struct SidePanel {
        QScrollArea *panel;
        int formWidth;
    };
    QList<SidePanel> m_sidePanels;
    bool m_setUpDone = false;
    bool m_reading = false;
    bool m_closePending = false;
    int m_exitStatus = 0;
};
