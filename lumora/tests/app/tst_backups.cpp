/*
 * Drives the main window through saving and loading its raw state, backing up and restoring days
 * and correcting yields, then checks the lists, files and status texts that result. Each test
 * builds its own WindowFixture and has readFixture fill it by a reading pass before anything is
 * clicked. Tests of the raw state point programDirectory into a temporary folder first, so
 * rawdata.csv is written and looked for there, while day backups and restored day files go to the
 * fixture's data directory. An expected failure shows up in status text 2; f.errors has to stay
 * empty even then.
 */
#include "backupcommands.h"
#include "chartkit.h"
#include "statisticspage.h"
#include "testdata.h"
#include "textfile.h"
#include "windowfixture.h"

#include <QtTest>

using lumora::test::WindowFixture;

namespace {

// The fixture folder backups/window: three days (12 to 14 June 2024) of 40
// samples each, 08:00 to 11:15 at a steady 1200 W, and one archived day.
void readFixture(WindowFixture &f)
{
    f.copyFixture(QStringLiteral("backups/window"));
    f.useDataDirectory(QStringLiteral("plant-*"));
    Ui::TForm1 &ui = f.ui();
    // The edit fields are filled before readPass, so the pass already runs with these values. One
    // later test replaces the peak with a text that is no number to make the evaluation fail.
    ui.edPeak->setText(QStringLiteral("4231"));
    ui.edKorrFak->setText(QStringLiteral("0"));
    ui.edUser->setText(QStringLiteral("plant"));
    f.readPass();
}

// Only joins the path and does not look for the file, so the tests can also use it for files that
// must not exist.
QString dataFile(WindowFixture &f, const QString &name)
{
    return QDir(f.dataDir()).filePath(name);
}

// Calls the change handler itself, because Qt emits no index change when the chosen index is
// already current. backupRestoresADay depends on this: it selects 2024-06-13 twice in a row and
// needs the redraw both times. The day must be in the list, otherwise findText gives -1 and the
// selection is cleared.
void selectDay(WindowFixture &f, const QString &day)
{
    f.ui().cbAuswerteTag->setCurrentIndex(f.ui().cbAuswerteTag->findText(day));
    f.window().cbAuswerteTagChange();
}

} // namespace

class TestBackups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rawStateSavedAndLoadedBack()
    {
        WindowFixture f;
        readFixture(f);
        QTemporaryDir program;
        f.window().backupCommands->programDirectory = program.path();
        Ui::TForm1 &ui = f.ui();
        // Three days of 40 samples make 120; the archived day has no samples here and is kept in
        // DaysHist.
        QCOMPARE(f.window().Model.RawData.size(), 120);
        QVERIFY(ui.btnSave->isEnabled());

        ui.btnSave->click();
        const QString raw = QDir(program.path()).filePath(QStringLiteral("rawdata.csv"));
        QCOMPARE(f.window().statusText(2), QStringLiteral("Rohdaten gespeichert in: ") + raw);
        // A copy with its own value: clearing the model's list below leaves it as it is, so it can
        // serve as the expected result of the load.
        const QStringList saved = f.window().Model.RawData;
        QCOMPARE(suite::readTextLines(raw), saved);
        QCOMPARE(suite::readTextLines(QDir(program.path()).filePath(QStringLiteral("arch_days_hist.csv"))),
                 QStringList{"2024-05-02;4100;22000;06:28;20:02"});

        // Loaded back on the settings page: the year page shows, the archive
        // waits for a reading pass, the next pass reads every file again.
        f.window().Model.RawData.clear();
        f.window().Model.DaysHist.clear();
        // Starts on page 5 so that the later check for page 2 proves that loading switched the
        // page.
        ui.pcMain->setCurrentIndex(5);
        // click() does nothing on a disabled button, so the button is enabled by hand to be sure
        // that the load runs.
        ui.btnLoad->setEnabled(true);
        ui.btnLoad->click();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        QCOMPARE(f.window().Model.RawData, saved);
        QCOMPARE(f.window().Model.DaysHist.size(), 1);
        QVERIFY(f.window().Model.ReadFileList.isEmpty());
        QCOMPARE(ui.pcMain->currentIndex(), 2);
        QVERIFY(!ui.btnArch->isEnabled());
        QVERIFY(ui.btnBackup->isEnabled());
        QCOMPARE(ui.cbAuswerteTag->currentText(), QStringLiteral("2024-06-14"));
    }

    void failuresAreReportedAndChangeNothing()
    {
        WindowFixture f;
        readFixture(f);
        QTemporaryDir program;
        // The folder "gone" is never created inside the temporary directory. That one setting
        // makes both the save and the load below fail.
        f.window().backupCommands->programDirectory = program.filePath(QStringLiteral("gone"));
        const QStringList samples = f.window().Model.RawData;

        f.ui().btnSave->click();
        QCOMPARE(f.window().statusText(2), QStringLiteral("Speichern nicht möglich!"));

        f.ui().btnLoad->setEnabled(true);
        f.ui().btnLoad->click();
        QCOMPARE(f.window().statusText(2), QStringLiteral("rawdata.csv nicht gefunden!"));
        // The samples of the reading pass have to survive the failed load.
        QCOMPARE(f.window().Model.RawData, samples);
        QVERIFY(f.ui().SynMemo1->toPlainText().contains(QStringLiteral("rawdata.csv nicht gefunden!")));

        // Too few samples: nothing is written.
        f.window().Model.RawData = samples.mid(0, 100);
        // Only 100 of the 120 samples are left, which is too few for a backup.
        f.ui().btnBackup->click();
        QCOMPARE(f.window().statusText(2), QStringLiteral("Nicht genügend Daten zum Speichern vorhanden!"));
        QVERIFY(!QFile::exists(dataFile(f, QStringLiteral("20240614_rawdata.csv"))));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    }

    // A raw state that fails in any step of its load, the evaluation
    // included, leaves the lists as they were.
    void failedLoadChangesNothing()
    {
        // Each row stops the load in a different way. The first two have unusable file contents
        // with a valid peak; the last has well-formed samples, but its peak "x" is no number, so
        // the failure comes from the evaluation.
        struct Case {
            const char *name;
            QByteArray raw;
            const char *peak;
        } cases[] = {
            {"carriage returns only", "\r\r\r\r", "4231"},
            {"garbage first line", "garbage\n2024-06-12;08:00;1200;0;20;0;0;0;0;0;0;230;5000;300;2000;0\n", "4231"},
            {"evaluation fails",
             "2024-06-12;08:00;1200;0;20;0;0;0;0;0;0;230;5000;300;2000;0\n"
             "2024-06-12;08:05;1200;100;20;0;0;0;0;0;0;230;5000;300;2000;0\n",
             "x"},
        };
        for (const Case &c : cases) {
            WindowFixture f;
            readFixture(f);
            QTemporaryDir program;
            f.window().backupCommands->programDirectory = program.path();
            suite::writeFileBytes(QDir(program.path()).filePath(QStringLiteral("rawdata.csv")), c.raw);
            // Set after readFixture, so the reading pass has already filled the lists with the
            // valid peak and there is something to lose.
            f.ui().edPeak->setText(QString::fromUtf8(c.peak));
            // Copies the whole model before the click; the four lists are compared with this copy
            // afterwards.
            const lumora::DataModel before = f.window().Model;

            f.ui().btnLoad->setEnabled(true);
            f.ui().btnLoad->click();
            // The file does exist here: contents that cannot be used are reported with the same
            // text as a missing file. The case name is given as the message because the loop would
            // otherwise not show which row failed.
            QVERIFY2(f.window().statusText(2) == QStringLiteral("rawdata.csv nicht gefunden!"), c.name);
            QVERIFY2(f.window().Model.RawData == before.RawData, c.name);
            QVERIFY2(f.window().Model.DaysHist == before.DaysHist, c.name);
            QVERIFY2(f.window().Model.ReadFileList == before.ReadFileList, c.name);
            QVERIFY2(f.window().Model.DayIndex == before.DayIndex, c.name);
            QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        }
    }

    // "Stand Laden" after a simulation: the statistics page shows no view,
    // so its chart is cleared with the simulation's title and axes; the
    // next choice of a view draws the loaded state.
    void loadAfterASimulationClearsTheStatistics()
    {
        WindowFixture f;
        readFixture(f);
        QTemporaryDir program;
        f.window().backupCommands->programDirectory = program.path();
        Ui::TForm1 &ui = f.ui();
        // Saved before the simulation, so that the later load finds a rawdata.csv with the state
        // that was read.
        ui.btnSave->click();
        ui.RadioGroup7->setItemIndex(2);
        f.window().btnSimuClick();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        StatisticsPage &stat = *f.window().statisticsPage;
        // Makes sure that the simulation has really drawn its chart; otherwise the cleared title
        // below would prove nothing.
        QVERIFY(stat.chart()->title().startsWith(QStringLiteral("Begrenzung 70")));

        ui.btnLoad->setEnabled(true);
        ui.btnLoad->click();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        // Here the load ends on page 3, unlike in rawStateSavedAndLoadedBack, where it starts from
        // page 5 and ends on page 2.
        QCOMPARE(ui.pcMain->currentIndex(), 3);
        QCOMPARE(stat.chart()->title(), QStringLiteral("Statistik"));
        QCOMPARE(ui.chStat->yAxis->label(), QString());
        QCOMPARE(ui.chStat->xAxis->label(), QString());
        QCOMPARE(stat.chStatBarSeries1->barCount(), 0);
        QCOMPARE(stat.chStatBarSeries2->barCount(), 0);
        f.saveScreenshot(QStringLiteral("backups_load_after_simulation"));

        ui.rgAuswertung->setItemIndex(0);
        QCOMPARE(stat.chart()->title(), QStringLiteral("Maximale Leistung je Tag"));
        QCOMPARE(stat.chStatBarSeries1->barCount(), 4); // one archived day, three read
    }

    // Follows one backup through its whole life: written, loaded by the dialog, refused for a day
    // that is present, written for a day that is missing, and restore mode ended. The steps build
    // on each other, so their order matters.
    void backupRestoresADay()
    {
        WindowFixture f;
        readFixture(f);
        Ui::TForm1 &ui = f.ui();
        TForm1 &w = f.window();

        ui.btnBackup->click();
        // The name carries the last day, but the file holds all three: loading it brings back 120
        // samples, and 2024-06-13 is restored from it.
        const QString backup = dataFile(f, QStringLiteral("20240614_rawdata.csv"));
        QCOMPARE(w.statusText(2), QStringLiteral("Backup gespeichert in: ") + backup);
        QVERIFY(QFile::exists(dataFile(f, QStringLiteral("arch_20240614_days_hist.csv"))));

        // A cancelled dialog loads nothing.
        w.backupCommands->openFileDialog = [](const FileDialogRequest &) { return QString(); };
        ui.btnTag->click();
        QCOMPARE(w.backupCommands->restoreMode(), 0);

        FileDialogRequest asked;
        w.backupCommands->openFileDialog = [&](const FileDialogRequest &request) {
            asked = request;
            return backup;
        };
        // Emptied so that the 120 samples counted after the click can only come from the backup
        // file.
        w.Model.RawData.clear();
        ui.pcMain->setCurrentIndex(1);
        ui.btnTag->click();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        QCOMPARE(asked.title, QStringLiteral("Lade Backup-Datei zum Wiederherstellen eines Tages..."));
        QCOMPARE(asked.directory, f.dataDir());
        QCOMPARE(asked.fileName, QStringLiteral("rawdata.csv"));
        QCOMPARE(w.backupCommands->restoreMode(), 1);
        QCOMPARE(w.Model.RawData.size(), 120);
        QCOMPARE(ui.pcMain->currentIndex(), 0);
        QVERIFY(ui.cbAuswerteTag->styleSheet().contains(QStringLiteral("#ff8000")));
        // Loading wrote no day file yet: the first comes with the next redraw.
        const QString restored = dataFile(f, QStringLiteral("plant-240613000000"));
        // A restored file ends in 000000, the file that was read in 235500, so the two names of
        // one day never collide.
        QVERIFY(!QFile::exists(restored));

        // A day whose day file is in the data directory is not written a
        // second time: the next read would count it twice.
        selectDay(f, QStringLiteral("2024-06-13"));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        QCOMPARE(w.statusText(2),
                 QStringLiteral("Tag 2024-06-13 nicht wiederhergestellt, Tagesdatei vorhanden: plant-240613235500"));
        QVERIFY(!QFile::exists(restored));
        f.saveScreenshot(QStringLiteral("backups_restore_day_present"));

        // The day the restore is for: its file is gone from the data directory.
        QVERIFY(QFile::remove(dataFile(f, QStringLiteral("plant-240613235500"))));
        selectDay(f, QStringLiteral("2024-06-13"));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        QCOMPARE(w.statusText(2), QStringLiteral("plant-240613000000 wiederhergestellt"));
        const QStringList lines = suite::readTextLines(restored);
        // Six lines of head, 40 samples and the closing mark. The head ends with the section mark
        // at index 4 and the column names at index 5, so the first sample is at index 6.
        QCOMPARE(lines.size(), 6 + 40 + 1);
        QVERIFY(lines[0].startsWith(QStringLiteral("20240613;000000;plant;")));
        QCOMPARE(lines[4], QStringLiteral("[wr]"));
        QVERIFY(lines[6].startsWith(QStringLiteral("300;2024-06-13 08:00:00;")));
        QVERIFY(lines[6].contains(QStringLiteral(";1200;")));
        QCOMPARE(lines.last(), QStringLiteral("[wr_ende]"));
        f.saveScreenshot(QStringLiteral("backups_restore_mode"));

        // A second click only ends restore mode.
        ui.btnTag->click();
        // The dialog handler still returns the backup, so a click that loaded it again would leave
        // the mode at 1.
        QCOMPARE(w.backupCommands->restoreMode(), 0);
        QVERIFY(ui.cbAuswerteTag->styleSheet().isEmpty());
        QFile::remove(restored);
        selectDay(f, QStringLiteral("2024-06-12"));
        QVERIFY(!QFile::exists(dataFile(f, QStringLiteral("plant-240612000000"))));
    }

    void yieldCorrectionRewritesTheShownDay()
    {
        WindowFixture f;
        readFixture(f);
        // The correction is offered in the yield mode of the day view only.
        f.ui().RadioGroup2->setItemIndex(1);
        f.ui().RadioGroup2->setItemIndex(0);
        // A disabled action ignores trigger(), so this has to hold for the correction below to run
        // at all.
        QVERIFY(f.window().MenuItem3->isEnabled());
        selectDay(f, QStringLiteral("2024-06-13"));
        const QString other = dataFile(f, QStringLiteral("plant-240612235500"));
        // Kept as raw bytes, so that even a changed line ending in the file of another day would
        // be noticed.
        const QByteArray otherBefore = suite::readFileBytes(other);
        f.window().MenuItem3->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        // 1200 W for 300 s is 0.100 kWh a sample: 0.100 to 4.000.
        const QStringList lines = suite::readTextLines(dataFile(f, QStringLiteral("plant-240613235500")));
        QCOMPARE(lines[6].split(u';').at(4), QStringLiteral("0.100"));
        // The 40th sample is at index 6 + 39 = 45, and 40 times 0.100 gives 4.000: the column is a
        // running sum over the day.
        QCOMPARE(lines[45].split(u';').at(4), QStringLiteral("4.000"));
        QCOMPARE(lines[5].split(u';').at(4), QStringLiteral("E_DAY"));
        QCOMPARE(suite::readFileBytes(other), otherBefore);
        QVERIFY(f.ui().SynMemo1->toPlainText().contains(dataFile(f, QStringLiteral("plant-240613235500"))
                                                        + QStringLiteral(" korrigiert")));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// it.
QTEST_MAIN(TestBackups)
#include "tst_backups.moc"
