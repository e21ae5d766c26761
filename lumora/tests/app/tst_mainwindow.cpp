/*
 * Covers the main window from its start to the tools of its charts: the order of the pages, the
 * protocol header, the command line, the page shown first, the status texts and the mouse and copy
 * commands. The fixture creates the window with given arguments but does not show it, so a test
 * can prepare settings or a data directory before show() brings the start-up code to work on them.
 * Pages are addressed by index throughout, which is why the first test pins their order. Page 5,
 * the settings, is the special one: while it is the remembered page, activating the window starts
 * no reading pass.
 */
#include "windowfixture.h"

#include "chartkit.h"
#include "comparisonpage.h"
#include "daypage.h"
#include "monthpage.h"
#include "protocolhighlighter.h"
#include "statisticspage.h"
#include "viewfixture.h"
#include "yearpage.h"

#include <QClipboard>
#include <QtTest>

using lumora::test::WindowFixture;

// Start-up of the main window: form, protocol header, start page, command
// line and the page status texts.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formHoldsPagesInOrder();
    void protocolHeaderAndMonthNames();
    void captionNamesTheStoredInverter();
    void commandLineOptions_data();
    void commandLineOptions();
    void startPage_data();
    void startPage();
    void pageStatusTexts();
    void clickedPageIsRemembered();
    void chartToolsOfEveryPage();
};

void TestMainWindow::formHoldsPagesInOrder()
{
    WindowFixture f;
    f.show();
    // The index in this list is the number used elsewhere: 0 day, 1 month, 2 year, 3 statistics, 4
    // comparison, 5 settings, 6 string plan. Moving a tab changes the meaning of stored page
    // numbers too.
    const QStringList pages{"tsTag", "tsMonat", "tsJahr", "tsStatistik", "tsSpiel", "tsSetOpt", "tsPlan"};
    QCOMPARE(f.ui().pcMain->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(f.ui().pcMain->widget(i)->objectName(), pages[i]);
    const QStringList settings{"tsBasics", "tsOptions", "tsFTP", "tsColors", "tsProt"};
    for (int i = 0; i < settings.size(); ++i)
        QCOMPARE(f.ui().pcSettings->widget(i)->objectName(), settings[i]);
    // The blank at the end belongs to the text: the inverter's identifier is put directly behind
    // it.
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Auswertung Wechselrichterdaten "));
    QCOMPARE(f.ui().RadioGroup6->items(),
             (QStringList{"Danfoss TLX Pro", "Kaco Powador", "SMA Sunny Boy", "SMA Spot", "Danfoss DW Migration"}));
    QCOMPARE(f.ui().RadioGroup7->itemIndex(), 2);
    QVERIFY(!f.ui().btnSave->isEnabled());
    QVERIFY(!f.ui().RadioGroup3->isEnabled());
    // Locked until an evaluation has found days to choose from.
    QVERIFY(!f.ui().DateEdit1->isEnabled());
}

void TestMainWindow::protocolHeaderAndMonthNames()
{
    WindowFixture f({QStringLiteral("-n"), QStringLiteral("--sendall")});
    f.show();
    // One line for the program, one for each argument, then the start time. The empty last element
    // means that the text ends with a line break.
    QCOMPARE(f.ui().SynMemo1->toPlainText().split(u'\n'),
             (QStringList{"/opt/lumora/Lumora  V4.6  04/2024", "-n", "--sendall", "Start  : 2024-06-15 12:00:05", ""}));
    // The highlighter holds the month names in capitals, the table header below as Jan to Dec.
    QCOMPARE(f.window().SynAnySyn1->keywords(),
             (QStringList{"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"}));
    QCOMPARE(f.ui().StringGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("Jan"));
    QCOMPARE(f.ui().StringGrid1->horizontalHeaderItem(11)->text(), QStringLiteral("Dec"));
    // Without a pass the three selectors show a word in place of a date.
    QCOMPARE(f.ui().cbAuswerteTag->currentText(), QStringLiteral("Day"));
    QCOMPARE(f.ui().cbMonat->currentText(), QStringLiteral("Month"));
    QCOMPARE(f.ui().cbJahr->currentText(), QStringLiteral("Year"));
}

// The inverter of an earlier session names itself in the status bar and,
// after the caption's text, in the caption.
void TestMainWindow::captionNamesTheStoredInverter()
{
    WindowFixture f;
    suite::SettingsStore &store = f.window().XMLPropStorage1;
    store.setValue(lumora::key::InverterName, QStringLiteral("TLXPro10k"));
    store.setValue(lumora::key::InverterID, QStringLiteral("139F0042AB"));
    store.save();
    // Once saved, the values are wiped from memory, so what the window shows after show() must
    // have been loaded from the settings file.
    store.resetToDefaults();
    f.show();
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Auswertung Wechselrichterdaten 139F0042AB"));
    QCOMPARE(f.window().statusText(0), QStringLiteral("TLXPro10k"));
    QCOMPARE(f.window().statusText(1), QStringLiteral("139F0042AB"));
}

void TestMainWindow::commandLineOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // letters of the options found

    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("letters") << QStringList{"-o", "-m", "-s", "-n", "-a"} << "omsna";
    QTest::newRow("words") << QStringList{"--options", "--month", "--stop", "--noftp", "--sendall"} << "omsna";
    QTest::newRow("mixed") << QStringList{"--stop", "-n"} << "sn";
    // One near miss each: no dash, one dash before a word, two dashes before a letter, an unknown
    // letter, a word in capitals. None may set an option.
    QTest::newRow("not options") << QStringList{"o", "-options", "--o", "-x", "--STOP"} << "";
}

void TestMainWindow::commandLineOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    // The first element is taken as the program's path, as in a real argument list, and is not
    // among the parameters.
    const CommandLineOptions o = CommandLineOptions::parse(QStringList{"/usr/bin/Lumora"} + arguments);
    // Built in the fixed order o, m, s, n, a, whatever the order of the arguments: -n -s would
    // give sn as well.
    QString found;
    if (o.options)
        found += u'o';
    if (o.month)
        found += u'm';
    if (o.stop)
        found += u's';
    if (o.noftp)
        found += u'n';
    if (o.sendall)
        found += u'a';
    QCOMPARE(found, expected);
    QCOMPARE(o.programPath, QStringLiteral("/usr/bin/Lumora"));
    QCOMPARE(o.parameters, arguments);
}

void TestMainWindow::startPage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withDataDirectory");
    QTest::addColumn<int>("shownPage");
    QTest::addColumn<int>("lastMainPage");
    // In these rows the timer is armed exactly when the remembered page is not 5; the page shown
    // does not decide it.
    QTest::addColumn<bool>("timerArmed"); // by the window's activation

    // First start: no data directory, so the settings page shows, but the
    // stored start page is the year page and the start timer still runs.
    QTest::newRow("first start") << QStringList{} << false << 5 << 2 << true;
    QTest::newRow("stored page") << QStringList{} << true << 2 << 2 << true;
    QTest::newRow("-o") << QStringList{"-o"} << true << 5 << 5 << false;
    // With both options given, the month page wins over the settings page.
    QTest::newRow("--options -m") << QStringList{"--options", "-m"} << true << 1 << 1 << true;
    // The missing directory forces the settings page into view, but the month page stays
    // remembered, so the timer is armed.
    QTest::newRow("--month, no directory") << QStringList{"--month"} << false << 5 << 1 << true;
}

void TestMainWindow::startPage()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withDataDirectory);
    QFETCH(int, shownPage);
    QFETCH(int, lastMainPage);
    QFETCH(bool, timerArmed);

    WindowFixture f(arguments);
    // Has to come before show(), which chooses the page by whether a directory is known.
    if (withDataDirectory)
        f.presetDataDirectory();
    f.show();
    QCOMPARE(f.ui().pcMain->currentIndex(), shownPage);
    QCOMPARE(f.window().pageNavigator->lastMainPage(), lastMainPage);
    // Without a directory the first settings sub-page opens, and the button for reading stays
    // disabled.
    if (!withDataDirectory)
        QCOMPARE(f.ui().pcSettings->currentIndex(), 0);
    QCOMPARE(f.ui().btnEinlesen->isEnabled(), withDataDirectory);

    // Called directly, so the result does not hang on whether the desktop activates the window.
    f.window().FormActivate();
    QCOMPARE(f.window().tmrStart->isActive(), timerArmed);
    if (timerArmed)
        QCOMPARE(f.window().tmrStart->interval(), 50);
    // Stopped before the event loop can deliver the timeout; otherwise a reading pass would begin.
    // The empty list confirms that none did.
    f.window().tmrStart->stop();
    QVERIFY(f.window().Model.ReadFileList.isEmpty());
}

void TestMainWindow::pageStatusTexts()
{
    WindowFixture f;
    f.presetDataDirectory();
    f.show();
    QCOMPARE(f.window().statusText(2), QStringLiteral("Jahresübersicht"));

    struct Step {
        int page;
        // Sub-page of the settings to select first; -1 leaves it as it is.
        int settingsPage;
        QString text;
    };
    // The rows build on each other, since a page without a text of its own keeps the one before.
    // The last row shows the text of sub-page 0 because the row above it selected that sub-page.
    // Returning to page 0 between settings rows makes each entry a real page change; setting the
    // current index again would signal nothing.
    const Step steps[] = {
        {0, -1, "Tagesauswertung"},
        {1, -1, "Monatsübersicht"},
        {3, -1, "Statistik auswählen..."},
        {4, -1, "Statistik auswählen..."}, // the comparison page keeps the text
        {6, -1, "Statistik auswählen..."}, // so does the string plan
        {5, 1, "Einstellungen / Optionen / Tools"},
        {0, -1, "Tagesauswertung"},
        {5, 2, "FTP Zugangsdaten eingeben..."},
        {0, -1, "Tagesauswertung"},
        {5, 4, "Tagesauswertung"}, // the protocol sub-page has no text
        {0, 0, "Tagesauswertung"},
        {5, -1, "Umgebungsvariable eingeben..."},
    };
    for (const Step &s : steps) {
        // The sub-page is chosen before the main page, because the text is picked on entering the
        // settings.
        if (s.settingsPage >= 0)
            f.ui().pcSettings->setCurrentIndex(s.settingsPage);
        f.ui().pcMain->setCurrentIndex(s.page);
        QCOMPARE(f.window().statusText(2), s.text);
    }
    // A new settings sub-page while the settings show leaves the text.
    f.ui().pcSettings->setCurrentIndex(1);
    QCOMPARE(f.window().statusText(2), QStringLiteral("Umgebungsvariable eingeben..."));
    // The new sub-page is stored even though the status text did not follow it.
    QCOMPARE(f.window().XMLPropStorage1.value(lumora::key::LastOptSheet), QStringLiteral("1"));
}

void TestMainWindow::clickedPageIsRemembered()
{
    WindowFixture f({QStringLiteral("-o")});
    f.presetDataDirectory();
    f.show();
    QCOMPARE(f.window().pageNavigator->lastMainPage(), 5);
    QTabBar *tabs = f.ui().pcMain->tabBar();
    // A real click on the tab: setting the index by code would not show that a user's choice is
    // remembered.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(f.ui().pcMain->currentIndex(), 1);
    QCOMPARE(f.window().pageNavigator->lastMainPage(), 1);
    QCOMPARE(f.window().XMLPropStorage1.value(lumora::key::LastTabSheet), QStringLiteral("1"));
    // Now the window's activation starts a pass.
    f.window().FormActivate();
    // The window started with -o, where activation arms no timer; the click on page 1 has changed
    // that.
    QVERIFY(f.window().tmrStart->isActive());
}

// The mouse tools and the copy command as the window wires them: a double
// click shows or hides the bar marks of the month and the year chart, which
// do not zoom; the day, statistics and comparison charts zoom with the
// wheel, pan and reset; copying takes the chart of the page shown.
void TestMainWindow::chartToolsOfEveryPage()
{
    WindowFixture f;
    // Gives the charts data from a finished pass, so there are bars to mark and pictures to copy.
    lumora::test::readPlant(f);
    TForm1 &w = f.window();
    Ui::TForm1 &ui = f.ui();
    struct Case {
        int page;
        QCustomPlot *plot;
        lumora::ChartKit *kit;
        // Null stands for a chart that zooms; the checks below take their branch from it.
        lumora::ColoredBars *marked; // bars whose marks a double click toggles
        // Three pages share MenuItem6, so that command has to find its chart from the page shown.
        QAction *copy;
    } cases[] = {
        {0, ui.chTag, w.dayPage->chart(), nullptr, w.MenuItem7},
        {1, ui.chMonat, w.monthPage->chart(), w.monthPage->dayBars(), w.MenuItem6},
        {2, ui.chJahr, w.yearPage->chart(), w.yearPage->monthBars(), w.MenuItem6},
        {3, ui.chStat, w.statisticsPage->chart(), nullptr, w.MenuItem6},
        {4, ui.chSplw, w.comparisonPage->chart(), nullptr, w.MenuItem8},
    };
    for (const Case &c : cases) {
        const QByteArray what = QByteArray::number(c.page);
        ui.pcMain->setCurrentIndex(c.page);
        // Lets the newly shown chart take its size; the centre of the axis area is computed from
        // it.
        QCoreApplication::processEvents();
        c.kit->resetZoom();
        const QPoint inside = c.plot->axisRect()->rect().center();

        const bool marksBefore = c.marked && c.marked->marksVisible();
        QTest::mouseDClick(c.plot, Qt::LeftButton, Qt::NoModifier, inside);
        if (c.marked) {
            QVERIFY2(c.marked->marksVisible() != marksBefore, what.constData());
            // The redraw rebuilds the chart through the window's own routine, which must not put
            // the marks back to their former state.
            if (c.page == 1) // a redraw keeps the choice
                w.DrawMonthChart();
            else
                w.DrawYearChart();
            QVERIFY2(c.marked->marksVisible() != marksBefore, what.constData());
            // A second double click restores the first state, so the test leaves the chart as it
            // found it.
            QTest::mouseDClick(c.plot, Qt::LeftButton, Qt::NoModifier, inside);
            QVERIFY2(c.marked->marksVisible() == marksBefore, what.constData());
        }

        const QCPRange before = c.plot->xAxis->range();
        // An angle of 240 is two notches of 120 on an ordinary wheel. The event is sent straight
        // to the chart and handled before the call returns.
        QWheelEvent wheel(QPointF(inside), c.plot->mapToGlobal(QPointF(inside)), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(c.plot, &wheel);
        const bool zooms = c.marked == nullptr;
        QVERIFY2(c.kit->isZoomed() == zooms, what.constData());
        if (zooms) {
            // Releasing the left button with Ctrl held is the gesture that resets the zoom.
            QTest::mouseRelease(c.plot, Qt::LeftButton, Qt::ControlModifier, inside);
            QVERIFY2(!c.kit->isZoomed(), what.constData());
        } else {
            // The range itself is compared as well, so the check does not rest on the kit's own
            // answer alone; dragging must be off too.
            QVERIFY2(c.plot->xAxis->range() == before, what.constData());
            QVERIFY2(!c.plot->interactions().testFlag(QCP::iRangeDrag), what.constData());
        }

        // Emptied first, or a picture copied on an earlier page could be mistaken for this one.
        QGuiApplication::clipboard()->clear();
        c.copy->trigger();
        // Images of different formats do not compare equal even with the same picture, so both
        // sides are brought to one format.
        QVERIFY2(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32)
                     == c.kit->image().toImage().convertToFormat(QImage::Format_ARGB32),
                 what.constData());
    }
    // Errors are gathered over the whole run and checked once at the end.
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
