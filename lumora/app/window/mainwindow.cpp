/*
 * Builds the main window's page and command objects, links them through callbacks and forwards the
 * controls' signals to them, mostly inside runGuarded so that an error ends as a message. The
 * constructor creates and connects the objects; the first showEvent reads the settings and starts
 * a short timer, whose tick runs the first reading pass. The m_reading flag, held by
 * runReadingRequest, keeps timer ticks and list commands from interfering with a running pass and
 * postpones closing. The sections must be connected in their given order, since later ones use
 * objects of earlier ones.
 */
#include "mainwindow.h"

#include "appinfo.h"
#include "archivecommand.h"
#include "backupcommands.h"
#include "busycursor.h"
#include "chartkit.h"
#include "charttools.h"
#include "comparisonpage.h"
#include "convert.h"
#include "datetime.h"
#include "daypage.h"
#include "errorreport.h"
#include "evaluationpage.h"
#include "ftppage.h"
#include "leftovers.h"
#include "monthpage.h"
#include "pagenavigator.h"
#include "protocolhighlighter.h"
#include "readingcontroller.h"
#include "readingrun.h"
#include "settingspage.h"
#include "simulationpage.h"
#include "smallcommands.h"
#include "statisticspage.h"
#include "texts.h"
#include "ui_mainwindow.h"
#include "windowcontrols.h"
#include "windowsetup.h"
#include "windowtexts.h"
#include "yearpage.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {
// Page numbers counted from 0. The month, statistics and year numbers also serve as chart slots in
// the chart tools; the day page's 0 and the comparison page's 4 are written out where they are
// used.
constexpr int kSettingsPage = 5;
constexpr int kMonthPage = 1;
constexpr int kStatisticsPage = 3;
constexpr int kYearPage = 2;
// Gives the event loop time to show the window before the first pass occupies it.
constexpr int kStartDelayMs = 50;

// The parent owns the menu and deletes it, so no caller has to.
QMenu *namedMenu(QWidget *parent, const QString &name)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(name);
    return menu;
}

QAction *namedMenuItem(QMenu *menu, const QString &name, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}
} // namespace

// The order counts. setupUi creates the controls that the rest refers to, the popup menus must
// exist before the day page receives MenuItem3, and the first pages before the sections that
// dereference them. Stored settings are not read here but at the first show.
TForm1::TForm1(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::TForm1), Options(CommandLineOptions::parse(arguments))
{
    ui->setupUi(this);
    Sink.progressBar = ui->ProgressBar1;
    tmrStart = new QTimer(this);
    tmrStart->setObjectName(QStringLiteral("tmrStart"));
    SynAnySyn1 = new ProtocolHighlighter(ui->SynMemo1->document());
    SynAnySyn1->setObjectName(QStringLiteral("SynAnySyn1"));
    createStatusBar();
    createPopupMenus();
    fitSidePanelsToContents();
    createFirstPages();
    connectSections();
}

// Each section builds the controllers it needs that are not built yet and
// connects its controls to its handlers.
void TForm1::connectSections()
{
    // The order follows the dependencies: the day section creates the chart tools that the later
    // pages register with, the statistics section connects to the month page, the simulation takes
    // over the statistics chart, and the evaluation needs the charts of the day and month pages.
    connectStartSection();
    connectDaySection();
    connectMonthSection();
    connectYearSection();
    connectStatisticsSection();
    connectComparisonSection();
    connectSimulationSection();
    connectSettingsSection();
    connectColourSection();
    connectFtpSection();
    connectEvaluationSection();
    connectTextsSection();
}

// The pages whose state the others read from the start: the settings and
// colours, the FTP client and the day page.
void TForm1::createFirstPages()
{
    pageNavigator = std::make_unique<PageNavigator>(*this, XMLPropStorage1, windowcontrols::pageNavigator(ui));
    // Comes before the FTP and day pages, which both take a reference to it; the day page also
    // takes its colours.
    settingsPage = std::make_unique<SettingsPage>(*this, XMLPropStorage1, Model, windowcontrols::settingsPage(ui),
                                                  windowcontrols::colorPage(ui));
    settingsPage->armReloadPeriod = [this](int minutes) { armReloadPeriod(minutes); };
    ftpPage = std::make_unique<FtpPage>(*this, XMLPropStorage1, *settingsPage, windowcontrols::ftpPage(ui));
    DayPage::Controls day = windowcontrols::dayPage(ui);
    // The correction item belongs to a menu built in code, not to the form, so it is added to the
    // controls by hand.
    day.MenuItem3 = MenuItem3;
    day.selectorChange = [this] { cbAuswerteTagChange(); };
    // While a day restored from a backup is shown, every redraw writes the
    // shown day back as a day file.
    day.afterRedraw = [this](const QString &shown) {
        // The backup commands are built later, in the evaluation section; a redraw before that has
        // nothing to write back.
        if (backupCommands)
            backupCommands->dayRedrawn(shown);
    };
    dayPage = std::make_unique<DayPage>(*this, Model, XMLPropStorage1, *settingsPage, settingsPage->colors(), day);
}

TForm1::~TForm1()
{
    // Runs while the page objects still exist, since members are destroyed after this body.
    // Deleting ui frees only the set of pointers; the widgets are children of the window and
    // outlive the page objects.
    FormDestroy();
    delete ui;
}

// ============================================================================
// Shared window routines
// ============================================================================

void TForm1::createStatusBar()
{
    static const int widths[3] = {100, 150, 50};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Inverter names and messages are shown as they are, never as markup.
        m_panels[i]->setTextFormat(Qt::PlainText);
        m_panels[i]->setMinimumWidth(widths[i]);
        if (i < 2)
            m_panels[i]->setFixedWidth(widths[i]);
        // The first two panels stay at 100 and 150 pixels whatever their text. The third has the
        // stretch factor 1 and takes the remaining width, with 50 as its least.
        ui->StatusBar1->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
}

void TForm1::createPopupMenus()
{
    const QString save = QStringLiteral("Als Bild speichern...");
    const QString copy = QStringLiteral("In Zwischenablage kopieren");
    const auto makeMenu = [this](const QString &name) { return namedMenu(this, name); };
    const auto makeItem = namedMenuItem;
    PopupMenu1 = makeMenu(QStringLiteral("PopupMenu1"));
    MenuItem1 = makeItem(PopupMenu1, QStringLiteral("MenuItem1"), save);
    MenuItem6 = makeItem(PopupMenu1, QStringLiteral("MenuItem6"), copy);
    PopupMenu2 = makeMenu(QStringLiteral("PopupMenu2"));
    MenuItem2 = makeItem(PopupMenu2, QStringLiteral("MenuItem2"), save);
    MenuItem7 = makeItem(PopupMenu2, QStringLiteral("MenuItem7"), copy);
    MenuItem3 = makeItem(PopupMenu2, QStringLiteral("MenuItem3"), QStringLiteral("Ertragskorrektur"));
    PopupMenu3 = makeMenu(QStringLiteral("PopupMenu3"));
    MenuItem4 = makeItem(PopupMenu3, QStringLiteral("MenuItem4"), save);
    MenuItem8 = makeItem(PopupMenu3, QStringLiteral("MenuItem8"), copy);
    connectPopupMenus();
}

void TForm1::connectPopupMenus()
{
    // Month, year and statistics share one menu, so its actions cannot tell which chart was
    // clicked. The chart tools receive the current tab's index in their state instead.
    const std::pair<QWidget *, QMenu *> charts[] = {{ui->chTag, PopupMenu2},
                                                    {ui->chMonat, PopupMenu1},
                                                    {ui->chJahr, PopupMenu1},
                                                    {ui->chStat, PopupMenu1},
                                                    {ui->chSplw, PopupMenu3}};
    for (const auto &[chart, menu] : charts) {
        // The pointers are captured by value because the array is gone when the signal arrives.
        // The signal gives the position within the chart, while popup expects screen coordinates.
        connect(chart, &QWidget::customContextMenuRequested, this,
                [chart = chart, menu = menu](const QPoint &pos) { menu->popup(chart->mapToGlobal(pos)); });
    }
}

QLabel *TForm1::statusPanel(int panel) const
{
    // A number outside 0 to 2 gives null, which makes statusText return an empty text and
    // setStatusText do nothing.
    return (panel >= 0 && panel < 3) ? m_panels[panel] : nullptr;
}

QString TForm1::statusText(int panel) const
{
    const QLabel *label = statusPanel(panel);
    return label ? label->text() : QString();
}

void TForm1::setStatusText(int panel, const QString &text)
{
    if (QLabel *label = statusPanel(panel))
        label->setText(text);
}

void TForm1::protocol(const QString &line)
{
    ui->SynMemo1->appendPlainText(line);
}

// Runs work that must not overlap with a reading pass. The result tells whether the work was
// started, not whether it succeeded: an error is shown by runGuarded and the result is still true,
// while a request during a pass is dropped with false.
bool TForm1::runReadingRequest(const std::function<void()> &work)
{
    // The pass lets pending events run between files; a timer tick, an
    // activation or a click then must not start a second pass on the same
    // lists.
    if (m_reading)
        return false;
    m_reading = true;
    runGuarded(*this, work);
    // Must be reset before the postponed close below, because closeEvent refuses to close while
    // the flag is set. An error in the work does not skip this line, as runGuarded has caught it.
    m_reading = false;
    if (m_closePending) {
        // Cleared first, so the one request leads to one close and does not linger until the end
        // of a later pass.
        m_closePending = false;
        close();
    }
    return true;
}

// Closes at once, or leaves a mark that runReadingRequest acts on when the running pass has ended.
void TForm1::requestClose()
{
    if (m_reading)
        m_closePending = true;
    else
        close();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events also arrive when a hidden or minimised window comes back; the set-up belongs to
    // the first one alone.
    if (m_setUpDone)
        return;
    // Set before the set-up runs, so a show event arriving during it cannot start it again. It
    // also means that a set-up ended by an error is not repeated.
    m_setUpDone = true;
    // The set-up runs once the settings file has been read, so that the
    // controls show the stored values.
    runGuarded(*this, [this] {
        settingsPage->readSettingsFile();
        FormCreate();
        // Temporaries of writes that a kill or a power cut cut short; the
        // files they were meant for are as they were before that write.
        lumora::RemoveWriteLeftovers(
            {ui->deLocal->text(), backupCommands->programDirectory, ui->deServer->text(), XMLPropStorage1.fileName()});
    });
    // The first show counts as an activation: a window manager that keeps
    // new windows from taking the focus must not keep the first pass from
    // running.
    FormActivate();
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains and when it loses the focus, so the active state
    // has to be checked. Before the set-up there are no stored settings yet, and an activation
    // then is ignored.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_setUpDone)
        FormActivate();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_reading) {
        // Closed during a pass: the window closes when the pass has ended.
        m_closePending = true;
        event->ignore();
        return;
    }
    // The settings are written only when the window really closes. A failure is shown, but the
    // window closes all the same, as accept follows in either case.
    runGuarded(*this, [this] { settingsPage->writeSettingsFile(); });
    event->accept();
}

// The side panels beside the charts are as wide as their contents need: a
// value label that grows after an evaluation ("1727.406kWh/kWp") widens its
// panel instead of being cut off. The form's width of a panel is its least.
void TForm1::fitSidePanelsToContents()
{
    for (QScrollArea *panel : {ui->tsTagSide, ui->tsMonatSide, ui->tsJahrSide, ui->tsStatistikSide, ui->tsSpielSide}) {
        // The width is recorded here, before eventFilter starts to change the minimum; it remains
        // the floor for later adjustments.
        m_sidePanels.append({panel, panel->minimumWidth()});
        // The filter sits on the content widget, since that is where a layout request arrives when
        // a label inside grows.
        panel->widget()->installEventFilter(this);
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // currentChanged stays silent when the tab already shown is clicked again; the mouse release
    // reports that click too.
    if (watched == ui->pcMain->tabBar() && event->type() == QEvent::MouseButtonRelease)
        pcMainMouseUp();
    if (event->type() == QEvent::LayoutRequest) {
        for (const SidePanel &side : m_sidePanels) {
            if (watched != side.panel->widget())
                continue;
            const QScrollBar *bar = side.panel->verticalScrollBar();
            // A visible scroll bar takes its width from the content, so it is added. With a form
            // width of 150, a hint of 170 and a bar of 15 the panel gets 185; when the hint falls
            // to 120, the panel returns to 150.
            const int needed = side.panel->widget()->minimumSizeHint().width() + (bar->isVisible() ? bar->width() : 0);
            side.panel->setMinimumWidth(std::max(side.formWidth, needed));
        }
    }
    // The event is passed on in every case, so the tab bar and the panels still handle it
    // themselves.
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormDestroy()
{
    // Ends an open FTP connection while the page that holds the client still exists.
    if (ftpPage && ftpPage->isConnected())
        ftpPage->DisconnectFTP();
    Model.clear();
    // Override cursors form a stack, and one restore removes one entry. The loop clears whatever
    // is left, as the stack belongs to the application and not to this window.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// ============================================================================
// Start-up and reading run
// ============================================================================

void TForm1::connectStartSection()
{
    connect(tmrStart, &QTimer::timeout, this, &TForm1::tmrStartTimer);
    connect(ui->btnEinlesen, &QPushButton::clicked, this, &TForm1::btnEinlesenClick);
    connect(ui->RadioGroup6, &RadioGroup::itemClicked, this, &TForm1::RadioGroup6Click);
    connect(ui->btnClose, &QPushButton::clicked, this, &TForm1::btnCloseClick);
    // currentChanged also fires when code switches the page, so the hint follows the navigator's
    // page changes as well as the user's clicks.
    connect(ui->pcMain, &QTabWidget::currentChanged, this, &TForm1::pcMainChange);
    connect(ui->pcSettings, &QTabWidget::currentChanged, this, &TForm1::pcSettingsChange);
    // Feeds the mouse release branch of eventFilter.
    ui->pcMain->tabBar()->installEventFilter(this);
}

void TForm1::FormCreate()
{
    // The parts are given by position, so their order must not change on its own. The pointers are
    // lent, and ownership stays with the window. None of the page objects is null here, as the
    // constructor has built them before the first show.
    WindowSetup::Parts parts{ui,
                             this,
                             this,
                             &Model,
                             &XMLPropStorage1,
                             SynAnySyn1,
                             MenuItem3,
                             &SaveDialog1Directory,
                             settingsPage.get(),
                             ftpPage.get(),
                             backupCommands.get(),
                             statisticsPage.get(),
                             pageNavigator.get(),
                             readingController.get()};
    WindowSetup(parts).run();
}

// Called after the first show and at every later activation. Starting a running timer restarts it,
// so a show and an activation close together give one pass instead of two. A reload period already
// running is likewise replaced by the short delay, so coming back to the window reads anew unless
// the settings page was last open.
void TForm1::FormActivate()
{
    // Nobody clicks another page tab in an unattended run: under "stop" the
    // first pass runs whatever page the program starts on, and ends it.
    if (pageNavigator->lastMainPage() != kSettingsPage || Options.stop)
        tmrStart->start(kStartDelayMs);
}

// One timer serves both the short start delay and the reload period; which of them has just
// elapsed makes no difference here.
void TForm1::tmrStartTimer()
{
    // A QTimer repeats until stopped, so without this the 50 ms start delay would keep firing.
    // With a period of 0 it stays stopped after this tick.
    tmrStart->stop();
    const int period = ui->spePeriod->value();
    // Armed before the pass, so the period counts from its start and not from its end.
    if (period > 0)
        armReloadPeriod(period);
    if (m_reading)
        return; // a tick during a pass is dropped; the reload period stays armed
    // Only repeated reading clears the protocol, which would otherwise grow with every round. It
    // happens after the check above, so the lines of a running pass are not wiped.
    if (period > 0)
        ui->SynMemo1->clear();
    runReadingRequest([this] {
        // The download goes first so that the pass can read the files it fetched. Both share one
        // guarded piece of work: an exception from the download would also skip the reading.
        ftpPage->DownloadMissingFiles();
        ReadAllData();
    });
}

// Reads at the user's request. Unlike the timer's tick it ends the restore mode and leaves the
// protocol as it is.
void TForm1::btnEinlesenClick()
{
    if (m_reading)
        return;
    backupCommands->setRestoreMode(false);
    // Cancels a pending tick, which would otherwise start another pass right behind this one.
    tmrStart->stop();
    runReadingRequest([this] {
        ftpPage->DownloadMissingFiles();
        ReadAllData();
    });
    const int period = ui->spePeriod->value();
    // Here the period counts from the end of the pass. If the pass left no raw data, the timer is
    // not armed again by this click.
    if (period >= 1 && !Model.RawData.isEmpty())
        armReloadPeriod(period);
}

void TForm1::armReloadPeriod(int minutes)
{
    // The clamp turns 0 or less into one minute, so the timer cannot fire without pause. An upper
    // bound is needed too, because a QTimer interval in milliseconds is held in an int, which ends
    // at about 35791 minutes.
    tmrStart->start(std::chrono::minutes(std::clamp(minutes, 1, kLongestReloadPeriod)));
}

void TForm1::RadioGroup6Click(int index)
{
    readingController->inverterTypeClicked(index);
}

// Not guarded here, so an exception travels on to the work that called it and ends that as a
// whole.
void TForm1::ReadAllData()
{
    readingController->ReadAllData();
}

// ============================================================================
// Status bar, pages, small commands
// ============================================================================

void TForm1::ShowPageHint()
{
    pageNavigator->ShowPageHint();
}

void TForm1::pcMainChange(int index)
{
    Q_UNUSED(index);
    ShowPageHint();
}

void TForm1::pcMainMouseUp()
{
    pageNavigator->pcMainMouseUp();
}

void TForm1::pcSettingsChange(int index)
{
    pageNavigator->pcSettingsChange(index);
}

// Takes the same way as any postponed close, so a click during a pass is remembered rather than
// lost.
void TForm1::btnCloseClick()
{
    requestClose();
}

// ============================================================================
// Day page
// ============================================================================

void TForm1::createChartTools()
{
    using lumora::ChartTools;
    // The state is put together anew at each call, so the tools see the tab, the data and the time
    // of the moment they are used, not those of the start.
    chartTools = new ChartTools(this, [this] {
        ChartTools::State s;
        s.pageIndex = ui->pcMain->currentIndex();
        s.rawDataEmpty = Model.RawData.isEmpty();
        // The statistics page is built in a later section, so it can still be missing when the
        // state is asked for.
        s.simulationShown = statisticsPage && statisticsPage->simulationShown() != 0;
        s.limitItem = ui->RadioGroup7->itemText(ui->RadioGroup7->itemIndex());
        s.now = Sink.now();
        return s;
    });
    // Slot 0 is the day page; the other pages register their charts in their own sections.
    chartTools->setChart(0, dayPage->chart());
}

void TForm1::connectDaySection()
{
    createChartTools();
    connect(ui->SpeedButton1, &QAbstractButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(ui->SpeedButton2, &QAbstractButton::clicked, this, &TForm1::SpeedButton2Click);
    // Only the user's choice or typing redraws; items and texts set by code
    // do not.
    connect(ui->cbAuswerteTag, &QComboBox::textActivated, this, &TForm1::cbAuswerteTagChange);
    // lineEdit returns null for a combo box that is not editable; the choice from the list works
    // without it.
    if (QLineEdit *edit = ui->cbAuswerteTag->lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &TForm1::cbAuswerteTagChange);
    // A date picked in the calendar by the user; dates set by code pass by.
    if (QCalendarWidget *calendar = ui->DateEdit1->calendarWidget()) {
        // clicked reports a mouse click, activated a double click or the Enter key, so a date can
        // be chosen with the keyboard as well. The enclosing check is needed because a date field
        // without a calendar popup has no calendar widget.
        connect(calendar, &QCalendarWidget::clicked, this, [this](QDate d) { DateEdit1AcceptDate(d, true); });
        connect(calendar, &QCalendarWidget::activated, this, [this](QDate d) { DateEdit1AcceptDate(d, true); });
    }
    connect(ui->RadioGroup2, &RadioGroup::itemClicked, this, &TForm1::RadioGroup2Click);
    // The save items of the three menus share one handler, and so do the copy items below.
    for (QAction *save : {MenuItem1, MenuItem2, MenuItem4})
        connect(save, &QAction::triggered, this, &TForm1::MenuItem1Click);
    for (QAction *copy : {MenuItem6, MenuItem7, MenuItem8})
        connect(copy, &QAction::triggered, this, &TForm1::MenuItem6Click);
}

void TForm1::DrawDayChart()
{
    dayPage->DrawDayChart();
}

void TForm1::SpeedButton1Click()
{
    runGuarded(*this, [this] { dayPage->SpeedButton1Click(); });
}

void TForm1::SpeedButton2Click()
{
    runGuarded(*this, [this] { dayPage->SpeedButton2Click(); });
}

void TForm1::cbAuswerteTagChange()
{
    runGuarded(*this, [this] { dayPage->cbAuswerteTagChange(); });
}

void TForm1::DateEdit1AcceptDate(const QDate &date, bool acceptDate)
{
    // Capturing by reference is enough, as runGuarded finishes the work before it returns and the
    // arguments outlive the call.
    runGuarded(*this, [&] { dayPage->DateEdit1AcceptDate(date, acceptDate); });
}

void TForm1::RadioGroup2Click()
{
    runGuarded(*this, [this] { dayPage->RadioGroup2Click(); });
}

void TForm1::MenuItem1Click()
{
    // The window's directory is lent to the chart tools for the call and fetched back afterwards,
    // also when an error ended the saving. The window's copy is the lasting one, which FormCreate
    // hands to the set-up.
    chartTools->setDirectory(SaveDialog1Directory);
    runGuarded(*this, [this] { chartTools->MenuItem1Click(); });
    SaveDialog1Directory = chartTools->directory();
}

void TForm1::MenuItem6Click()
{
    runGuarded(*this, [this] { chartTools->MenuItem6Click(); });
}

// ============================================================================
// Month page
// ============================================================================

void TForm1::createMonthPage()
{
    MonthPage::PageControls month = windowcontrols::monthPage(ui);
    // Goes through the window's handler and not straight to the page, so this way is guarded like
    // the signals of the selector.
    month.view.selectorChange = [this] { cbMonatChange(); };
    month.dayItems = [this] { return dayPage->dayItems(); };
    // The day of a bar opens on the day page, the comparison starting from it.
    month.openDay = [this](const QString &day) {
        dayPage->setDay(day);
        // The comparison page does not exist yet when this function is set up. It is reached
        // through the window at the time of the click, when all sections have been connected.
        comparisonPage->showDays(day);
        pageNavigator->openPage(PageNavigator::DayPage);
        dayPage->openShownDay();
    };
    monthPage = std::make_unique<MonthPage>(*this, Model, *settingsPage, settingsPage->colors(), month);
}

void TForm1::connectMonthSection()
{
    // The page must exist before the next line takes its chart and before the signals below are
    // connected.
    createMonthPage();
    chartTools->setChart(kMonthPage, monthPage->chart());
    connect(ui->SpeedButton3, &QAbstractButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(ui->SpeedButton4, &QAbstractButton::clicked, this, &TForm1::SpeedButton4Click);
    // Only the user's choice or typing redraws; items and texts set by code
    // do not.
    connect(ui->cbMonat, &QComboBox::textActivated, this, &TForm1::cbMonatChange);
    if (QLineEdit *edit = ui->cbMonat->lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &TForm1::cbMonatChange);
    connect(monthPage->chart(), &lumora::ChartKit::barClicked, this,
            &TForm1::ChartToolset2DataPointClickTool1PointClick);
    connect(ui->chMonat, &QCustomPlot::mouseDoubleClick, this, &TForm1::chMonatDblClick);
    // The normalised view's check box redraws the month.
    settingsPage->drawMonthChartHook = [this] { runGuarded(*this, [this] { DrawMonthChart(); }); };
}

// Carries no guard of its own, so a caller has to provide one, as the hook set in
// connectMonthSection does.
void TForm1::DrawMonthChart()
{
    monthPage->DrawMonthChart();
}

void TForm1::cbMonatChange()
{
    runGuarded(*this, [this] { monthPage->cbMonatChange(); });
}

void TForm1::SpeedButton3Click()
{
    runGuarded(*this, [this] { monthPage->SpeedButton3Click(); });
}

void TForm1::SpeedButton4Click()
{
    runGuarded(*this, [this] { monthPage->SpeedButton4Click(); });
}

void TForm1::ChartToolset2DataPointClickTool1PointClick(lumora::ColoredBars *bars, int index)
{
    runGuarded(*this, [&] { monthPage->ChartToolset2DataPointClickTool1PointClick(bars, index); });
}

void TForm1::chMonatDblClick()
{
    // The visibility of the marks is kept in the bars themselves, so a double click only has to
    // invert it.
    lumora::ColoredBars *bars = monthPage->dayBars();
    bars->setMarksVisible(!bars->marksVisible());
    // QCustomPlot does not repaint by itself when a property of a plottable changes.
    ui->chMonat->replot();
}

// ============================================================================
// Year page
// ============================================================================

void TForm1::connectYearSection()
{
    YearPage::PageControls year = windowcontrols::yearPage(ui);
    year.view.selectorChange = [this] { cbJahrChange(); };
    // The year page asks for the months when it needs them, so it gets the month page's present
    // list and not a copy from the start.
    year.monthItems = [this] { return monthPage->monthItems(); };
    year.openMonth = [this](const QString &month) {
        // The month is set before its page opens and refreshed last, so the redraw already works
        // with the new choice.
        monthPage->openMonth(month);
        pageNavigator->openPage(PageNavigator::MonthPage);
        monthPage->refresh();
    };
    yearPage = std::make_unique<YearPage>(*this, Model, *settingsPage, settingsPage->colors(), year);
    chartTools->setChart(kYearPage, yearPage->chart());
    connect(ui->SpeedButton5, &QAbstractButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(ui->SpeedButton6, &QAbstractButton::clicked, this, &TForm1::SpeedButton6Click);
    connect(ui->cbJahr, &QComboBox::textActivated, this, &TForm1::cbJahrChange);
    if (QLineEdit *edit = ui->cbJahr->lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &TForm1::cbJahrChange);
    connect(yearPage->chart(), &lumora::ChartKit::barClicked, this,
            &TForm1::ChartToolset3DataPointClickTool1PointClick);
    connect(ui->chJahr, &QCustomPlot::mouseDoubleClick, this, &TForm1::chJahrDblClick);
    // The settings page calls this hook directly, hence the guard: without it an error in the
    // drawing would travel back into the settings page.
    settingsPage->drawYearChartHook = [this] { runGuarded(*this, [this] { DrawYearChart(); }); };
}

void TForm1::DrawYearChart()
{
    yearPage->DrawYearChart();
}

void TForm1::cbJahrChange()
{
    runGuarded(*this, [this] { yearPage->cbJahrChange(); });
}

void TForm1::SpeedButton5Click()
{
    runGuarded(*this, [this] { yearPage->SpeedButton5Click(); });
}

void TForm1::SpeedButton6Click()
{
    runGuarded(*this, [this] { yearPage->SpeedButton6Click(); });
}

void TForm1::ChartToolset3DataPointClickTool1PointClick(lumora::ColoredBars *bars, int index)
{
    runGuarded(*this, [&] { yearPage->ChartToolset3DataPointClickTool1PointClick(bars, index); });
}

// Works as on the month page: the marks of the bars are inverted and the chart is repainted by
// hand.
void TForm1::chJahrDblClick()
{
    lumora::ColoredBars *bars = yearPage->monthBars();
    bars->setMarksVisible(!bars->marksVisible());
    ui->chJahr->replot();
}

// ============================================================================
// Statistics page
// ============================================================================

void TForm1::connectStatisticsSection()
{
    StatisticsPage::Controls statistics = windowcontrols::statisticsPage(ui);
    // Asks the month page at each call, so the statistics follow the month that is shown at that
    // time.
    statistics.shownMonth = [this] { return monthPage->shownMonth(); };
    statisticsPage = std::make_unique<StatisticsPage>(*this, Model, XMLPropStorage1, *settingsPage,
                                                      settingsPage->colors(), statistics);
    chartTools->setChart(kStatisticsPage, statisticsPage->chart());
    // Two calls keep the statistics in step with the month page: this one for every monthDrawn
    // signal, and the one handed to the navigator for when the statistics page is shown. The month
    // page must be built by now, since connect needs the object.
    connect(monthPage.get(), &MonthPage::monthDrawn, this, [this] { statisticsPage->monthDrawn(); });
    pageNavigator->setStatisticsShown([this] { statisticsPage->redrawStaleMonthComparison(); });
    connect(ui->rgAuswertung, &RadioGroup::itemClicked, this, &TForm1::rgAuswertungClick);
}

// Left without a guard, so an error reaches the evaluation that calls it through redrawStatistics
// and can end it.
void TForm1::DrawStatistics()
{
    statisticsPage->DrawStatistics();
}

void TForm1::rgAuswertungClick()
{
    runGuarded(*this, [this] { statisticsPage->rgAuswertungClick(); });
}

// ============================================================================
// Comparison page
// ============================================================================

void TForm1::connectComparisonSection()
{
    comparisonPage = std::make_unique<ComparisonPage>(*this, Model, XMLPropStorage1, *settingsPage,
                                                      settingsPage->colors(), windowcontrols::comparisonPage(ui));
    // While two days are compared, both follow the day page.
    connect(dayPage.get(), &DayPage::dayChosen, this, [this](const QString &day) { comparisonPage->followDay(day); });
    // Slot 4 lies between the statistics page with 3 and the settings page with 5.
    chartTools->setChart(4, comparisonPage->chart());
    // Every change of the period choice, also one made by code, runs its
    // handler; the selectors redraw only on the user's choice or typing.
    connect(ui->RadioGroup3, &RadioGroup::itemClicked, this, &TForm1::RadioGroup3Click);
    connect(ui->btnStarten, &QPushButton::clicked, this, &TForm1::btnStartenClick);
    connect(ui->cbxTagrot, &QComboBox::textActivated, this, &TForm1::cbxTagrotChange);
    if (QLineEdit *edit = ui->cbxTagrot->lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &TForm1::cbxTagrotChange);
    connect(ui->cbxTagblau, &QComboBox::textActivated, this, &TForm1::cbxTagblauChange);
    if (QLineEdit *edit = ui->cbxTagblau->lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &TForm1::cbxTagblauChange);
}

void TForm1::DrawComparisonChart()
{
    comparisonPage->DrawComparisonChart();
}

void TForm1::RadioGroup3Click()
{
    runGuarded(*this, [this] { comparisonPage->RadioGroup3Click(); });
}

void TForm1::btnStartenClick()
{
    runGuarded(*this, [this] { comparisonPage->btnStartenClick(); });
}

void TForm1::cbxTagrotChange()
{
    runGuarded(*this, [this] { comparisonPage->cbxTagrotChange(); });
}

void TForm1::cbxTagblauChange()
{
    runGuarded(*this, [this] { comparisonPage->cbxTagblauChange(); });
}

// ============================================================================
// Simulation
// ============================================================================

void TForm1::connectSimulationSection()
{
    SimulationPage::Controls simulation = windowcontrols::simulationPage(ui);
    // The simulation draws into the statistics page's own chart, series and lines. The pointers
    // are taken over now, so the statistics section must have run before, and these objects must
    // not be replaced later.
    simulation.chart = {statisticsPage->chart(),
                        statisticsPage->chStatBarSeries1,
                        statisticsPage->chStatBarSeries2,
                        statisticsPage->chStatLineSeries1,
                        statisticsPage->chStatLineSeries2,
                        statisticsPage->chStatConstantLine1,
                        statisticsPage->chStatConstantLine2};
    // The backup commands are built only in the evaluation section; the lambda looks them up when
    // it is called.
    simulation.endRestoreMode = [this] { backupCommands->setRestoreMode(false); };
    simulation.showStatisticsPage = [this] { pageNavigator->showPage(PageNavigator::StatisticsPage); };
    simulation.leaveViewChoice = [this] { statisticsPage->leaveViewChoice(); };
    simulationPage = std::make_unique<SimulationPage>(*this, Model, *settingsPage, settingsPage->colors(), simulation);
    connect(ui->btnSimu, &QPushButton::clicked, this, &TForm1::btnSimuClick);
}

void TForm1::btnSimuClick()
{
    // The other list commands ignore a click during a pass silently; this one answers with a beep.
    if (m_reading) {
        // A pass that lets events through is still filling the samples.
        QApplication::beep();
        return;
    }
    runGuarded(*this, [this] { simulationPage->btnSimuClick(); });
}

// ============================================================================
// Settings page
// ============================================================================

void TForm1::connectSettingsSection()
{
    // The handlers live on the settings page; it connects its controls.
    settingsPage->connectHandlers();
}

// ============================================================================
// Colours
// ============================================================================

void TForm1::connectColourSection()
{
    // The colour page belongs to the settings page and is connected with it.
}

// ============================================================================
// FTP
// ============================================================================

void TForm1::connectFtpSection()
{
    connect(ui->btnTestFTP, &QPushButton::clicked, this, &TForm1::btnTestFTPClick);
    connect(ui->btnTestHTML, &QPushButton::clicked, this, &TForm1::btnTestHTMLClick);
    // This signal and valueChanged below also fire when code changes the value, unlike the
    // selectors' signals on the chart pages. Reading stored settings into these controls can
    // therefore run the handlers too, unless the signals are blocked.
    connect(ui->cbPassivFTP, &QCheckBox::toggled, this, &TForm1::cbPassivFTPChange);
    connect(ui->SpinEdit4, &QSpinBox::valueChanged, this, &TForm1::SpinEdit4Change);
    connect(ui->btnSaveProt, &QPushButton::clicked, this, &TForm1::btnSaveProtClick);
}

void TForm1::btnTestFTPClick()
{
    runGuarded(*this, [this] { ftpPage->btnTestFTPClick(); });
}

void TForm1::btnTestHTMLClick()
{
    runGuarded(*this, [this] { ftpPage->btnTestHTMLClick(); });
}

void TForm1::cbPassivFTPChange()
{
    runGuarded(*this, [this] { ftpPage->cbPassivFTPChange(); });
}

void TForm1::SpinEdit4Change()
{
    runGuarded(*this, [this] { ftpPage->SpinEdit4Change(); });
}

void TForm1::btnSaveProtClick()
{
    runGuarded(*this, [this] { ftpPage->btnSaveProtClick(); });
}

// ============================================================================
// Evaluation, raw state, backups, archive
// ============================================================================

void TForm1::connectEvaluationSection()
{
    // Builds the evaluation page first, which the backup commands and the reading controller call
    // through their callbacks.
    createEvaluation();
    BackupCommands::Controls backup = windowcontrols::backupCommands(ui);
    backup.evaluate = [this](bool publish) { evaluationPage->EvaluateAndPublish(publish); };
    backup.currentPage = [this] { return pageNavigator->currentPage(); };
    backup.showPage = [this](int page) { pageNavigator->showPage(page); };
    backup.showPageHint = [this] { ShowPageHint(); };
    backupCommands = std::make_unique<BackupCommands>(*this, Model, *settingsPage, backup);
    // The controls are given by position. Several of them are lambdas without arguments, so two
    // swapped entries could still compile and run the wrong step.
    ArchiveCommand::Controls archive{&ftpPage->client(),
                                     [this](lumora::FtpLamp state) { ftpPage->ShowFTPStatus(state); },
                                     [this] { backupCommands->setRestoreMode(false); },
                                     [this] { ftpPage->DownloadMissingFiles(); },
                                     [this] { return backupCommands->SaveBackup(); },
                                     [this] { ReadAllData(); }};
    archiveCommand = std::make_unique<ArchiveCommand>(*this, Model, *settingsPage, archive);
    createReadingController();
    connect(ui->btnSave, &QPushButton::clicked, this, &TForm1::btnSaveClick);
    connect(ui->btnLoad, &QPushButton::clicked, this, &TForm1::btnLoadClick);
    connect(ui->btnBackup, &QPushButton::clicked, this, &TForm1::btnBackupClick);
    connect(ui->btnTag, &QPushButton::clicked, this, &TForm1::btnTagClick);
    connect(ui->btnArch, &QPushButton::clicked, this, &TForm1::btnArchClick);
    // The item sits in the day chart's menu, but its work belongs to the backup commands, so it is
    // connected here and not in the day section.
    connect(MenuItem3, &QAction::triggered, this, &TForm1::MenuItem3Click);
}

void TForm1::createReadingController()
{
    ReadingController::Controls c;
    c.cbAuswerteTag = ui->cbAuswerteTag;
    c.cbMonat = ui->cbMonat;
    c.cbJahr = ui->cbJahr;
    c.DateEdit1 = ui->DateEdit1;
    c.RadioGroup6 = ui->RadioGroup6;
    c.btnTag = ui->btnTag;
    c.listCommands = {ui->btnSave, ui->btnBackup, ui->btnSimu, ui->btnArch, ui->btnStarten, ui->RadioGroup3};
    // The override is read at each call, so one set after the start still takes effect.
    c.readerOverride = [this] { return ReaderOverride; };
    c.completeInterruptedArchive = [this] { archiveCommand->CompleteInterruptedArchive(); };
    c.evaluate = [this](bool publish) { evaluationPage->EvaluateAndPublish(publish); };
    c.endRestoreMode = [this] { backupCommands->setRestoreMode(false); };
    // Lets the controller stop the window's timer, which it does not hold itself.
    c.stopStartTimer = [this] { tmrStart->stop(); };
    readingController = std::make_unique<ReadingController>(*this, Model, XMLPropStorage1, *settingsPage, c);
}

// The evaluation redraws the views in its order; an error in one ends it
// before the upload.
void TForm1::createEvaluation()
{
    EvaluationPage::Controls c = windowcontrols::evaluationPage(ui);
    // The charts are passed as plain pointers, so the day and month pages must be built before and
    // live as long as the evaluation uses them.
    c.dayChart = dayPage->chart();
    c.monthChart = monthPage->chart();
    // The client belongs to the FTP page. The evaluation and the archive command share this one
    // object instead of opening clients of their own.
    c.ftpClient = &ftpPage->client();
    c.showFtpLamp = [this](lumora::FtpLamp state) { ftpPage->ShowFTPStatus(state); };
    c.startComparisonFromDay = [this] { comparisonPage->startFromDay(); };
    // The redraw callbacks carry no guard, because one that swallowed an error would let the
    // evaluation go on to the upload.
    c.redrawDay = [this] { dayPage->refresh(); };
    c.redrawMonth = [this] { monthPage->refresh(); };
    c.redrawYear = [this] { yearPage->refresh(); };
    c.redrawStatistics = [this] { DrawStatistics(); };
    c.showPage = [this](int page) { pageNavigator->showPage(page); };
    c.lastMainPage = [this] { return pageNavigator->lastMainPage(); };
    c.downloadRunCount = [this] { return ftpPage->downloadRunCount(); };
    evaluationPage =
        std::make_unique<EvaluationPage>(*this, Model, XMLPropStorage1, *settingsPage, settingsPage->colors(), c);
}

// Saving, loading and correcting work on the lists a reading pass fills:
// while a pass lets events through, these commands wait for another click.
void TForm1::btnSaveClick()
{
    if (!m_reading)
        runGuarded(*this, [this] { backupCommands->btnSaveClick(); });
}

void TForm1::btnLoadClick()
{
    // Runs as a reading request and not merely guarded: while it works, timer ticks and the other
    // list commands stay out and a close is postponed. A click during a pass is dropped.
    runReadingRequest([this] { backupCommands->btnLoadClick(); });
}

void TForm1::btnBackupClick()
{
    if (!m_reading)
        runGuarded(*this, [this] { backupCommands->btnBackupClick(); });
}

void TForm1::btnTagClick()
{
    // Holds the pass flag for the same reason as loading does.
    runReadingRequest([this] { backupCommands->btnTagClick(); });
}

void TForm1::btnArchClick()
{
    runGuarded(*this, [this] { archiveCommand->btnArchClick(); });
}

void TForm1::MenuItem3Click()
{
    // A click during a pass is dropped, not queued; the user has to choose the item again
    // afterwards.
    if (!m_reading)
        runGuarded(*this, [this] { backupCommands->MenuItem3Click(); });
}

// ============================================================================
// Texts and small commands
// ============================================================================

void TForm1::connectTextsSection()
{
    SmallCommands::Controls small = windowcontrols::smallCommands(ui);
    // The window itself is no control of the form, so it is added by hand.
    small.window = this;
    smallCommands = std::make_unique<SmallCommands>(*this, XMLPropStorage1, *settingsPage, small);
    // In spite of its name, the handler is reached through the button btnAbout.
    connect(ui->btnAbout, &QPushButton::clicked, this, &TForm1::GroupBox1Click);
}

void TForm1::FormDropFiles(const QStringList &fileNames, const QPoint &position)
{
    runGuarded(*this, [&] { smallCommands->FormDropFiles(fileNames, position); });
}

void TForm1::GroupBox1Click()
{
    runGuarded(*this, [&] { smallCommands->GroupBox1Click(); });
}

// The three link labels share one routine, which receives the label concerned; the wrappers differ
// only in that argument.
void TForm1::Label51Click()
{
    runGuarded(*this, [this] { smallCommands->LinkLabelClick(ui->Label51); });
}

void TForm1::Label52Click()
{
    runGuarded(*this, [this] { smallCommands->LinkLabelClick(ui->Label52); });
}

void TForm1::Label53Click()
{
    runGuarded(*this, [this] { smallCommands->LinkLabelClick(ui->Label53); });
}
