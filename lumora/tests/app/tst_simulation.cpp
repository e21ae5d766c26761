/*
 * Checks the analysis that caps a plant's measured power at a share of its peak and compares the
 * two yields month by month. readPlant brings a window to the point where the analysis can run. A
 * test then changes one condition, starts the run and looks at the bars, the texts, the protocol
 * and the result file. The analysis draws into the same two bar series as the statistics views, so
 * simulationShown() and the choice in rgAuswertung have to be followed together.
 */
#include "windowfixture.h"

#include "chartkit.h"
#include "charttools.h"
#include "schemecolor.h"
#include "testdata.h"
#include "textfile.h"

#include <QtTest>

#include <cmath>

using namespace lumora;
using lumora::test::WindowFixture;

// The fixture folder window/simulation: three day files from 31 May to
// 2 June 2024, four samples each over 360 s, of a 5000 W plant analysed at
// " 60%" (3000 W). Expected values worked out by hand in
// data/simulation/README.md.
class TestSimulation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void analysisDrawsMonthsWritesFileAndShowsStatistics();
    void tenSamplesOrFewerDoNothing();
    void peakThatIsNoIntegerStopsAtInitError();
    void resultFileThatCannotBeWrittenIsReported();
    void emptyDataDirectoryWritesNoFile();
    void badSampleKeepsTheBarsDrawnAndWritesNoFile();
    void firstViewChosenAfterwardsKeepsTheAnalysisTheNextDraws();
    void screenshotOfTwoYears();

private:
    static void readPlant(WindowFixture &f);
    static ColoredBars *bars(WindowFixture &f, const char *name);
    static QString resultFile(WindowFixture &f, const QString &name = QStringLiteral("20240615_Analyse60.csv"));
};

void TestSimulation::readPlant(WindowFixture &f)
{
    // The day files must be in place before readPass() reads them. The 12 samples are three files
    // of four each. Index 1 of RadioGroup7 is the 60% limit, index 2 is 70% and index 3 is 80%. A
    // failed check leaves only this helper, and the calling test runs on.
    f.copyFixture(QStringLiteral("window/simulation"));
    f.useDataDirectory(QStringLiteral("plant-*"));
    f.ui().edPeak->setText(QStringLiteral("5000"));
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    QCOMPARE(f.window().Model.RawData.size(), 12);
    QVERIFY(f.ui().btnSimu->isEnabled());
    f.ui().RadioGroup7->setItemIndex(1);
}

// Finds a series by its object name among the children of the chart and gives null if there is
// none.
ColoredBars *TestSimulation::bars(WindowFixture &f, const char *name)
{
    return f.ui().chStat->findChild<ColoredBars *>(QString::fromLatin1(name));
}

// The default name holds the day of the run, 15 June 2024, which the protocol shows too, and the
// percentage. It is not the date of a sample.
QString TestSimulation::resultFile(WindowFixture &f, const QString &name)
{
    return QDir(f.dataDir()).filePath(name);
}

void TestSimulation::analysisDrawsMonthsWritesFileAndShowsStatistics()
{
    WindowFixture f;
    readPlant(f);
    TForm1 &w = f.window();
    Ui::TForm1 &ui = f.ui();
    // Page 5 and view 3 are chosen so that the changes made by the analysis can be seen: it goes
    // to page 3 and clears the view choice to -1. In the same way restore mode is switched on here
    // and must be off afterwards.
    ui.pcMain->setCurrentIndex(5);
    ui.rgAuswertung->setItemIndex(3);
    w.backupCommands->setRestoreMode(true);

    ui.btnSimu->click();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));

    QCOMPARE(w.backupCommands->restoreMode(), 0);
    QCOMPARE(ui.pcMain->currentIndex(), 3);
    QCOMPARE(ui.rgAuswertung->itemIndex(), -1);
    QCOMPARE(w.statisticsPage->simulationShown(), 1);

    // One pair of bars per month at x = 1, 2: measured, then capped.
    ColoredBars *measured = bars(f, "chStatBarSeries1");
    ColoredBars *capped = bars(f, "chStatBarSeries2");
    QVERIFY(measured && capped);
    QCOMPARE(measured->barCount(), 2);
    QCOMPARE(capped->barCount(), 2);
    // The limit of 3000 W costs 0.10 kWh in May and 0.55 kWh in June.
    const double measuredKWh[] = {1.05, 2.11};
    const double cappedKWh[] = {0.95, 1.56};
    const char *labels[] = {"2024-05", "2024-06"};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(measured->bar(i).key, i + 1.0);
        QCOMPARE(capped->bar(i).key, i + 1.0);
        QVERIFY(qAbs(measured->bar(i).value - measuredKWh[i]) < 1e-9);
        QVERIFY(qAbs(capped->bar(i).value - cappedKWh[i]) < 1e-9);
        QCOMPARE(measured->bar(i).label, QString::fromLatin1(labels[i]));
        QCOMPARE(measured->bar(i).color, buttonColor(ui.ColorButton12));
        QCOMPARE(capped->bar(i).color, buttonColor(ui.ColorButton13));
    }
    ChartKit *kit = w.chartTools->chart(3);
    QVERIFY(kit);
    // The point in "3.000kW" is a decimal point: 60% of 5000 W is 3000 W, written with three
    // decimals.
    QCOMPARE(kit->title(), QStringLiteral("Begrenzung 60% - Leistung begrenzt auf 3.000kW"));
    QCOMPARE(ui.chStat->yAxis->label(), QStringLiteral("Ertrag [kWh]"));
    QCOMPARE(ui.chStat->xAxis->label(), QStringLiteral("Monatsübersicht"));

    // The totals are the sums of the bars: 0.95 + 1.56 = 2.51 and 1.05 + 2.11 = 3.16. The
    // percentage is the share that remains, 2.51 / 3.16 = 79.43%, not the loss.
    const QString result = QStringLiteral("Ertrag bei 60%-Regel: 2.510kWh statt 3.160kWh (79.43%)");
    QCOMPARE(w.statusText(2), result);
    // Only the end is compared, because the reading run has written to the protocol before. The
    // loss of 0.300 kWh is that of the worst single day: June loses 0.55 kWh over two days, so the
    // other day loses 0.250.
    QVERIFY(ui.SynMemo1->toPlainText().endsWith(
        QStringLiteral("Begrenzung 60%  - Leistung begrenzt auf 3.000kW  2024-06-15\n") + result
        + QStringLiteral("\nMaximaler Verlust beim Tagesertrag: -0.300kWh\n")));

    QVERIFY(test::sameLines(suite::readTextLines(test::dataPath(QStringLiteral("simulation/window_60.expected.csv"))),
                            suite::readTextLines(resultFile(f))));

    // While the analysis is shown, the chart image is proposed under its name.
    QString proposed;
    // Replaces the file dialog and records the name proposed to the user.
    w.chartTools->setFileChooser([&](const QString &, const QString &name) {
        proposed = name;
        return QString();
    });
    w.MenuItem1Click();
    QCOMPARE(proposed, QStringLiteral("Analyse60_1.png"));

    // A second run with another limit writes a file of its own.
    ui.RadioGroup7->setItemIndex(3);
    ui.btnSimu->click();
    QVERIFY(QFileInfo::exists(resultFile(f, QStringLiteral("20240615_Analyse80.csv"))));
    QVERIFY(QFileInfo::exists(resultFile(f)));
    // The bars of the first run are replaced, not added to, and the series objects stay the same,
    // so the pointers fetched above still hold.
    QCOMPARE(measured->barCount(), 2);
    QCOMPARE(capped->bar(0).value, 1.05); // 4000 W is the limit: nothing of May is lost
}

void TestSimulation::tenSamplesOrFewerDoNothing()
{
    WindowFixture f;
    readPlant(f);
    TForm1 &w = f.window();
    // Ten samples are the largest number that is refused. The run then leaves protocol, view and
    // files alone, but it still switches restore mode off.
    w.Model.RawData = w.Model.RawData.mid(0, 10);
    w.backupCommands->setRestoreMode(true);
    const QString protocol = f.ui().SynMemo1->toPlainText();

    w.btnSimuClick();
    QCOMPARE(w.backupCommands->restoreMode(), 0);
    QCOMPARE(w.statisticsPage->simulationShown(), 0);
    QCOMPARE(f.ui().SynMemo1->toPlainText(), protocol);
    QVERIFY(!QFileInfo::exists(resultFile(f)));

    // Eleven samples are enough.
    w.Model.RawData.append(w.Model.RawData.last());
    w.btnSimuClick();
    QCOMPARE(w.statisticsPage->simulationShown(), 1);
    QVERIFY(QFileInfo::exists(resultFile(f)));
}

void TestSimulation::peakThatIsNoIntegerStopsAtInitError()
{
    WindowFixture f;
    readPlant(f);
    TForm1 &w = f.window();
    f.ui().pcMain->setCurrentIndex(5);
    // The peak must be a whole number. This one yields a limit of 0 W, and the analysis stops with
    // a line in the protocol only: no error is shown, and the settings page stays in front.
    f.ui().edPeak->setText(QStringLiteral("5000.5"));

    w.btnSimuClick();
    QVERIFY(f.errors.isEmpty());
    QVERIFY(f.ui().SynMemo1->toPlainText().endsWith(QStringLiteral("\nInitError! Limit: 0W\n")));
    QCOMPARE(f.ui().pcMain->currentIndex(), 5);
    QCOMPARE(w.statisticsPage->simulationShown(), 0);
    QVERIFY(!QFileInfo::exists(resultFile(f)));
}

void TestSimulation::resultFileThatCannotBeWrittenIsReported()
{
    WindowFixture f;
    readPlant(f);
    TForm1 &w = f.window();
    const QString missing = QDir(f.dataDir()).filePath(QStringLiteral("gone"));
    // The folder does not exist, so the file cannot be created. The bars are still drawn, and the
    // protocol names the full path that failed.
    f.ui().deLocal->setText(missing);

    w.btnSimuClick();
    QCOMPARE(w.statusText(2), QStringLiteral("Speichern nicht möglich!"));
    QVERIFY(f.ui().SynMemo1->toPlainText().endsWith(
        missing + QStringLiteral("/20240615_Analyse60.csv  Speichern nicht möglich!\n")));
    QCOMPARE(w.statisticsPage->simulationShown(), 1);
    QCOMPARE(bars(f, "chStatBarSeries1")->barCount(), 2);
}

void TestSimulation::emptyDataDirectoryWritesNoFile()
{
    WindowFixture f;
    readPlant(f);
    TForm1 &w = f.window();
    // Cleared after the reading run: the file must not land in the working
    // folder.
    QTemporaryDir work;
    // The working folder belongs to the whole process, so it is put back after the loop, before
    // the temporary folder is removed.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    // A directory of blanks counts as empty too. The protocol line then carries the message alone,
    // without the path that a missing folder would give.
    for (const char *directory : {"", "  "}) {
        f.ui().deLocal->setText(QString::fromLatin1(directory));
        w.btnSimuClick();
        QCOMPARE(w.statusText(2), QStringLiteral("Speichern nicht möglich!"));
        QVERIFY(f.ui().SynMemo1->toPlainText().endsWith(QStringLiteral("\nSpeichern nicht möglich!\n")));
    }
    QDir::setCurrent(before);
    QVERIFY(QDir(work.path()).entryList(QDir::Files).isEmpty());
    QCOMPARE(w.statisticsPage->simulationShown(), 1);
}

void TestSimulation::badSampleKeepsTheBarsDrawnAndWritesNoFile()
{
    WindowFixture f;
    readPlant(f);
    TForm1 &w = f.window();
    // The first sample of June: the May bars are drawn before it.
    QString &line = w.Model.RawData[4];
    QVERIFY(line.startsWith(QStringLiteral("2024-06-01;10:00;5000;")));
    line.replace(QStringLiteral(";5000;"), QStringLiteral(";5k;"));

    w.btnSimuClick();
    QCOMPARE(f.errors.size(), 1);
    QVERIFY(f.errors.first().contains(QStringLiteral("5k")));
    // One bar in each series is May, which was finished when the bad sample came up. The wait
    // cursor must be gone as well, although the run broke off early.
    QCOMPARE(bars(f, "chStatBarSeries1")->barCount(), 1);
    QCOMPARE(bars(f, "chStatBarSeries2")->barCount(), 1);
    QVERIFY(!QFileInfo::exists(resultFile(f)));
    QVERIFY(!QApplication::overrideCursor());
}

void TestSimulation::firstViewChosenAfterwardsKeepsTheAnalysisTheNextDraws()
{
    WindowFixture f;
    readPlant(f);
    TForm1 &w = f.window();
    Ui::TForm1 &ui = f.ui();
    ui.rgAuswertung->setItemIndex(3);
    w.btnSimuClick();
    QCOMPARE(w.statisticsPage->simulationShown(), 1);
    // Leaving the view choice was a choice of its own.
    QCOMPARE(w.XMLPropStorage1.value(key::LastEval), QStringLiteral("-1"));

    // View 0 ends the state of showing an analysis but draws nothing, so bars and title remain
    // from before. simulationShown() therefore does not tell what the chart still displays.
    ui.rgAuswertung->setItemIndex(0);
    QCOMPARE(w.statisticsPage->simulationShown(), 0);
    QCOMPARE(bars(f, "chStatBarSeries1")->barCount(), 2);
    QCOMPARE(bars(f, "chStatBarSeries2")->barCount(), 2);
    QVERIFY(w.chartTools->chart(3)->title().startsWith(QStringLiteral("Begrenzung 60%")));

    // View 3 draws one bar for each of the three days into the first series and must clear the
    // second, or the capped months would stand among the days.
    ui.rgAuswertung->setItemIndex(3);
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    QCOMPARE(bars(f, "chStatBarSeries2")->barCount(), 0);
    QCOMPARE(bars(f, "chStatBarSeries1")->barCount(), 3); // one per day
    QVERIFY(!w.chartTools->chart(3)->title().startsWith(QStringLiteral("Begrenzung")));
}

// A picture for a person to look at (LUMORA_SHOTS): two years of 5-minute
// samples of a 5000 W plant whose summer noons reach 4800 W, analysed at 70 %.
void TestSimulation::screenshotOfTwoYears()
{
    if (qEnvironmentVariableIsEmpty("LUMORA_SHOTS"))
        QSKIP("LUMORA_SHOTS not set");
    WindowFixture f;
    f.useDataDirectory();
    f.window().resize(1200, 800);
    f.ui().edPeak->setText(QStringLiteral("5000"));
    QStringList rawData;
    for (QDate day(2023, 1, 1); day < QDate(2025, 1, 1); day = day.addDays(1)) {
        // Runs from 0 on day 10 of the year to 1 about half a year later, so the noon peak below
        // lies between 1500 W and 4800 W.
        const double season = 0.5 - 0.5 * std::cos((day.dayOfYear() - 10) / 365.0 * 2 * M_PI);
        // Halves the power on roughly three days in ten, in a fixed pattern that gives the same
        // picture on each run. For 1 January, 7 + 3 = 10 leaves 0, which is below 3, so that day
        // is cloudy.
        const double clouds = (day.day() * 7 + day.month() * 3) % 10 < 3 ? 0.5 : 1.0;
        const double peak = (1500 + 3300 * season) * clouds;
        // Minutes since midnight: the day runs from 8:00 to 17:00 at season 0 and from 5:30 to
        // 20:00 at season 1. The sine below starts at 0 at the first minute and reaches its top
        // halfway through.
        const int first = int(8 * 60 - 150 * season), last = int(17 * 60 + 180 * season);
        for (int minute = first; minute <= last; minute += 5) {
            const double sun = std::sin(double(minute - first) / (last - first) * M_PI);
            rawData.append(QStringLiteral("%1;%2:%3;%4;0;30;3000;5000;0;0;0;0;230;5000;300;3000;0")
                               .arg(day.toString(Qt::ISODate))
                               .arg(minute / 60, 2, 10, QLatin1Char('0'))
                               .arg(minute % 60, 2, 10, QLatin1Char('0'))
                               .arg(int(peak * sun)));
        }
    }
    f.window().Model.RawData = rawData;
    // The samples went straight into the model without a reading run, so the button has to be
    // enabled by hand for the picture.
    f.ui().btnSimu->setEnabled(true);
    f.ui().RadioGroup7->setItemIndex(2);
    f.ui().pcMain->setCurrentIndex(5);
    f.ui().pcSettings->setCurrentWidget(f.ui().tsOptions);
    // Taken before the analysis starts, because the analysis switches to the statistics page.
    f.saveScreenshot(QStringLiteral("simulation_options_page"));
    f.window().btnSimuClick();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    f.saveScreenshot(QStringLiteral("simulation_two_years_70"));
}

QTEST_MAIN(TestSimulation)
#include "tst_simulation.moc"
