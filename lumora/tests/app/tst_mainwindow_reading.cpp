/*
 * Drives reading passes of the main window over a temporary data directory and checks which day
 * files reach the reader, what the model then holds, and what the status text, protocol and reload
 * timer show. Each test builds its own WindowFixture, fills the directory, points the window at it
 * and starts passes, mostly through readPass(). Where the calls themselves matter, WatchedReader
 * is installed as ReaderOverride before the pass. Its static record and hook are shared by the
 * whole run, so init() resets them before each test.
 */
#include "backupcommands.h"
#include "windowfixture.h"

#include <QtTest>

using lumora::test::WindowFixture;

namespace {

// Reads with the datawarehouse reader and records the files of each call.
// The hook runs after each file, while the pass lets events through.
struct WatchedReader {
    // Static because read() is a static function and has no object to keep state in. One entry per
    // call, so the size counts passes that reached the reader, not files.
    static inline QList<QStringList> calls;
    static inline std::function<void()> duringPass;

    static void read(const QStringList &files, QStringList &rawData, lumora::ReportSink &sink,
                     const lumora::ReaderOptions &options)
    {
        // Recorded before any file is read, so a call counts even if reading it fails.
        calls.append(files);
        for (int i = 0; i < files.size(); ++i) {
            // One file per call, so that the hook gets its turn between files. The same rawData
            // goes into each call and gathers the samples of the whole pass.
            lumora::ReadTLXProFiles({files[i]}, rawData, sink, options);
            sink.setProgress(i);
            if (duringPass)
                duringPass();
        }
    }
};

QString day(int d)
{
    // The day is padded to two digits to match the fixture names: day(3) gives
    // "plant-240603235500".
    return QStringLiteral("plant-2406") + QString::number(d).rightJustified(2, u'0') + QStringLiteral("235500");
}

} // namespace

// Reading passes of the main window over a data directory of day files.
class TestMainWindowReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void firstPassReadsAllDayFiles();
    void secondPassWithoutNewFileDoesNothing();
    void addedDayFileIsReadAlone();
    void deletedDayFileStartsAfresh();
    void typeChangeReadsEverythingAgain();
    void nothingFound();
    void brokenDayFileEndsThePass();
    void requestsDuringAPassStartNothing();
    void reloadTickEmptiesTheProtocol();
    void longestReloadPeriodStillFires();
    void leftoverTemporaryIsNoDayAndGoesAtTheNextStart();
};

// Qt Test runs this before each test function. A hook left from an earlier test would hold
// references to local variables that no longer exist.
void TestMainWindowReading::init()
{
    WatchedReader::calls.clear();
    WatchedReader::duringPass = nullptr;
}

void TestMainWindowReading::firstPassReadsAllDayFiles()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("window/plant"));
    f.useDataDirectory();
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    const lumora::DataModel &m = f.window().Model;
    QCOMPARE(m.ReadFileList.size(), 3);
    // Three day files with two samples each.
    QCOMPARE(m.RawData.size(), 6);
    QCOMPARE(m.RawData.first(),
             QStringLiteral("2024-06-01;08:00;500;250;30;3000;1000;3000;1000;0;0;230;5000;300;1800;0"));
    QVERIFY(m.RawData.last().startsWith(QStringLiteral("2024-06-03;17:45;950;16100;")));
    // These history lines are from 2023, while the samples are from June 2024, so they are not
    // derived from the days just read.
    QCOMPARE(m.DaysHist, (QStringList{"2023-05-01;5120;30100;06:10;20:05", "2023-05-02;4980;28750;06:12;20:01"}));
    // The time is that of the last sample, 17:45 on the third day.
    QCOMPARE(f.window().statusText(2), QStringLiteral("Stand: 17:45 Uhr"));
    // The casts give the braced list one common element type, which the range-for needs to deduce
    // it.
    for (QWidget *w : {(QWidget *)f.ui().btnSave, (QWidget *)f.ui().btnBackup, (QWidget *)f.ui().btnSimu,
                       (QWidget *)f.ui().btnArch, (QWidget *)f.ui().btnStarten, (QWidget *)f.ui().RadioGroup3})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    // The override cursor belongs to the whole application, so one left set would outlast the
    // pass.
    QVERIFY(!QApplication::overrideCursor());
    f.saveScreenshot(QStringLiteral("after_first_pass"));
}

void TestMainWindowReading::secondPassWithoutNewFileDoesNothing()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("window/plant"));
    f.useDataDirectory();
    f.window().ReaderOverride = &WatchedReader::read;
    f.readPass();
    QCOMPARE(WatchedReader::calls.size(), 1);

    // Marks that a reader, an evaluation or a status text would overwrite.
    const QStringList rawBefore = f.window().Model.RawData;
    f.window().setStatusText(2, QStringLiteral("untouched"));
    f.ui().cbAuswerteTag->addItem(QStringLiteral("mark"));
    const QString protocolBefore = f.ui().SynMemo1->toPlainText();

    f.readPass();
    // Still one call: with no new file the reader is not even called with an empty list.
    QCOMPARE(WatchedReader::calls.size(), 1);
    QCOMPARE(f.window().Model.RawData, rawBefore);
    QCOMPARE(f.window().statusText(2), QStringLiteral("untouched"));
    QVERIFY(f.ui().cbAuswerteTag->findText(QStringLiteral("mark")) >= 0);
    // Only the download step before the pass writes its line (FTP is off).
    QCOMPARE(f.ui().SynMemo1->toPlainText(),
             protocolBefore + QStringLiteral("\nFTP not allowed or missing parameter!"));
}

void TestMainWindowReading::addedDayFileIsReadAlone()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("window/plant"));
    // Removed before the first pass, which therefore sees days 1 and 2 only and yields four
    // samples.
    f.removeFile(day(3));
    f.useDataDirectory();
    f.window().ReaderOverride = &WatchedReader::read;
    f.readPass();
    QCOMPARE(f.window().Model.RawData.size(), 4);
    f.window().Model.DaysHist.append(QStringLiteral("kept;0;0;12:00;12:00")); // no fresh start may drop it

    f.copyFile(QStringLiteral(LUMORA_TEST_DATA_DIR "/window/plant/") + day(3), day(3));
    f.readPass();
    QCOMPARE(WatchedReader::calls.size(), 2);
    QCOMPARE(WatchedReader::calls.last(), QStringList{QDir(f.dataDir()).filePath(day(3))});
    const QStringList &raw = f.window().Model.RawData;
    QCOMPARE(raw.size(), 6);
    // Indexes 3 and 4 are the seam: the last sample of day 2, then the first of the added day. New
    // samples are appended behind the old ones.
    QVERIFY(raw[3].startsWith(QStringLiteral("2024-06-02;17:40;800;14200;")));
    QVERIFY(raw[4].startsWith(QStringLiteral("2024-06-03;08:10;700;400;")));
    QVERIFY(f.window().Model.DaysHist.contains(QStringLiteral("kept;0;0;12:00;12:00")));
    QCOMPARE(f.window().statusText(2), QStringLiteral("Stand: 17:45 Uhr"));
}

void TestMainWindowReading::deletedDayFileStartsAfresh()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("window/plant"));
    f.useDataDirectory();
    f.window().ReaderOverride = &WatchedReader::read;
    f.readPass();
    // Emptied so that the history lines compared at the end can only come from the second pass.
    f.window().Model.DaysHist.clear();

    f.removeFile(day(1)); // archived, for instance
    f.readPass();
    // Both remaining files are read again although the first pass had read them. Samples of the
    // deleted day cannot stay behind, which leaves 6 - 2 = 4.
    QCOMPARE(WatchedReader::calls.last(),
             (QStringList{QDir(f.dataDir()).filePath(day(2)), QDir(f.dataDir()).filePath(day(3))}));
    const lumora::DataModel &m = f.window().Model;
    QCOMPARE(m.RawData.size(), 4);
    QVERIFY(m.RawData.first().startsWith(QStringLiteral("2024-06-02;08:05;")));
    QCOMPARE(m.DaysHist, (QStringList{"2023-05-01;5120;30100;06:10;20:05", "2023-05-02;4980;28750;06:12;20:01"}));
}

void TestMainWindowReading::typeChangeReadsEverythingAgain()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("window/plant"));
    f.useDataDirectory();
    f.window().ReaderOverride = &WatchedReader::read;
    f.readPass();

    f.ui().RadioGroup6->setItemIndex(lumora::TypeKaco);
    QCOMPARE(f.window().XMLPropStorage1.value(lumora::key::InverterType), QStringLiteral("1"));
    // The model is emptied by the change itself, before any further pass.
    QVERIFY(f.window().Model.RawData.isEmpty());
    QVERIFY(f.window().Model.ReadFileList.isEmpty());
    QVERIFY(f.window().Model.DaysHist.isEmpty());
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false when
    // only a parent, such as another page, is not shown.
    QVERIFY(f.ui().btnTag->isHidden());
    QCOMPARE(WatchedReader::calls.size(), 1); // no pass of its own

    f.ui().RadioGroup6->setItemIndex(lumora::TypeTLXPro);
    QVERIFY(!f.ui().btnTag->isHidden());
    // A disabled button ignores a simulated click, so the test enables it itself.
    f.ui().btnEinlesen->setEnabled(true);
    QTest::mouseClick(f.ui().btnEinlesen, Qt::LeftButton);
    QCOMPARE(WatchedReader::calls.size(), 2);
    // All three files again, unchanged as they are, because the type change had emptied the list
    // of read files.
    QCOMPARE(WatchedReader::calls.last().size(), 3);
    QCOMPARE(f.window().Model.RawData.size(), 6);
}

void TestMainWindowReading::nothingFound()
{
    WindowFixture f;
    f.useDataDirectory(QStringLiteral("plant-*"));
    // A marker: a pass that finds nothing must leave the samples already held alone.
    f.window().Model.RawData.append(QStringLiteral("kept"));
    f.readPass();
    const QString message =
        QStringLiteral("Nichts gefunden! Prüfe Lokales Datenverzeichnis (Kopie Datawarehouse) / Dateifilter.");
    QCOMPARE(f.window().statusText(2), message);
    QCOMPARE(f.ui().SynMemo1->toPlainText().split(u'\n').last(), message);
    QCOMPARE(f.window().Model.RawData, QStringList{QStringLiteral("kept")});
    QVERIFY(!f.ui().btnSave->isEnabled());

    // An empty filter finds nothing either, even with day files present.
    f.copyFixture(QStringLiteral("window/plant"));
    f.ui().edFilter->clear();
    // Cleared so that the message checked next must come from this pass and not from the one
    // before.
    f.window().setStatusText(2, QString());
    f.readPass();
    QCOMPARE(f.window().statusText(2), message);
    QVERIFY(f.window().Model.ReadFileList.isEmpty());
}

void TestMainWindowReading::brokenDayFileEndsThePass()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("window/broken"));
    f.useDataDirectory();
    f.readPass();

    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors.first().contains(QStringLiteral("1x200")), qPrintable(f.errors.first()));
    QVERIFY(f.ui().SynMemo1->toPlainText().endsWith(f.errors.first()));
    const lumora::DataModel &m = f.window().Model;
    // The broken file counts as read although it failed, while day 3 was never reached. That is
    // why the next pass does not stumble over day 2 again.
    QCOMPARE(m.ReadFileList, (QStringList{QDir(f.dataDir()).filePath(day(1)), QDir(f.dataDir()).filePath(day(2))}));
    // Only a lower bound: the two samples of day 1 are certain, and how many of the broken file
    // were kept is left open.
    QVERIFY(m.RawData.size() >= 2);
    QVERIFY(m.RawData[1].startsWith(QStringLiteral("2024-06-01;17:30;900;15500;")));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!f.ui().btnSave->isEnabled()); // no evaluation ran
    QVERIFY(f.window().isVisible());

    // The next pass goes on with the file after the broken one.
    const qsizetype before = m.RawData.size();
    f.readPass();
    QCOMPARE(f.errors.size(), 1);
    // The reference m shows the live model, so the two samples of day 3 appear here without
    // fetching it again.
    QCOMPARE(m.RawData.size(), before + 2);
    QVERIFY(m.RawData.last().startsWith(QStringLiteral("2024-06-03;17:45;950;16100;")));
    QCOMPARE(f.window().statusText(2), QStringLiteral("Stand: 17:45 Uhr"));
}

void TestMainWindowReading::requestsDuringAPassStartNothing()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("window/plant"));
    f.useDataDirectory();
    f.ui().spePeriod->setValue(5);
    f.window().ReaderOverride = &WatchedReader::read;
    TForm1 &w = f.window();
    int hookRuns = 0;
    WatchedReader::duringPass = [&] {
        // The counter goes up on every run, but only the first run, where it is still 0, goes on
        // to make the requests.
        if (hookRuns++ > 0)
            return;
        // Inside the lambda a failed check leaves only the lambda. The failure is still recorded,
        // but the pass and the rest of the test go on.
        QVERIFY(w.isReading());
        w.btnEinlesenClick();
        w.ReadAllData();
        w.FormActivate();
        w.tmrStartTimer();
        // The ignored tick leaves the reload period armed.
        QVERIFY(w.tmrStart->isActive());
        QCOMPARE(w.tmrStart->interval(), 5 * 60000);
        QTest::mouseClick(f.ui().btnEinlesen, Qt::LeftButton);
        f.ui().RadioGroup6->setItemIndex(lumora::TypeSMASpot); // refused
        QCOMPARE(f.ui().RadioGroup6->itemIndex(), int(lumora::TypeTLXPro));
        w.close(); // closes when the pass has ended
        QVERIFY(w.isVisible());
    };
    f.readPass();
    // One run for each of the three files. A nested pass through the reader would have raised the
    // count.
    QCOMPARE(hookRuns, 3);
    QCOMPARE(WatchedReader::calls.size(), 1);
    QCOMPARE(w.Model.RawData.size(), 6);
    QCOMPARE(w.Model.ReadFileList.size(), 3);
    QCOMPARE(w.XMLPropStorage1.value(lumora::key::InverterType), QStringLiteral("0"));
    QVERIFY(!w.isVisible());
    QVERIFY(!w.isReading());
}

void TestMainWindowReading::reloadTickEmptiesTheProtocol()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("window/plant"));
    f.useDataDirectory();
    f.ui().spePeriod->setValue(5);
    QVERIFY(f.ui().SynMemo1->toPlainText().startsWith(QStringLiteral("/opt/lumora/Lumora")));
    f.window().tmrStartTimer();
    QVERIFY(!f.ui().SynMemo1->toPlainText().contains(QStringLiteral("Start  :")));
    QVERIFY(f.window().tmrStart->isActive());
    QCOMPARE(f.window().tmrStart->interval(), 300000);
    QCOMPARE(f.window().Model.RawData.size(), 6);
    // Stopped so that the next check proves the read button arms it, not the tick before.
    f.window().tmrStart->stop();

    // After the read button the period is armed again only with samples.
    f.readPass();
    QVERIFY(f.window().tmrStart->isActive());
    f.window().tmrStart->stop();
    WindowFixture empty;
    empty.useDataDirectory();
    empty.ui().spePeriod->setValue(5);
    empty.readPass();
    QVERIFY(!empty.window().tmrStart->isActive());
}

// The longest period the setting takes is a timer Qt accepts, armed by every
// road that arms it: the setting, the read button and the tick itself.
void TestMainWindowReading::longestReloadPeriodStillFires()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("window/plant"));
    f.useDataDirectory();
    f.readPass();
    QSpinBox *period = f.ui().spePeriod;
    period->setValue(period->maximum());
    // Computed in 64 bits because the product comes close to the int limit: 35791 minutes are
    // 2147460000 ms and still fit, 35792 would not.
    const qint64 expected = qint64(period->value()) * 60000;
    QVERIFY(period->value() >= 35000); // more than three weeks
    // The first entry is empty because setValue() above has already armed the timer.
    const std::function<void()> arms[] = {[] {}, [&] { f.readPass(); }, [&] { f.window().tmrStartTimer(); }};
    for (const auto &arm : arms) {
        arm();
        QCOMPARE(qint64(f.window().tmrStart->interval()), expected);
        // remainingTime() is -1 for a timer that is not running, so this also shows that it was
        // started.
        QVERIFY(f.window().tmrStart->remainingTime() > 0);
    }
    f.window().tmrStart->stop();
}

// A write interrupted by a kill or a power cut leaves its temporary beside
// the day files. Even a filter that takes every name does not read it as a
// day, and the next start removes it, and nothing but such leftovers: not
// the owner's hidden files, nor names that only look alike, nor another
// program's settings temporary in the home folder.
void TestMainWindowReading::leftoverTemporaryIsNoDayAndGoesAtTheNextStart()
{
    WindowFixture f;
    // Copied one by one, since the filter "*" could also match other files of the fixture folder.
    for (int d = 1; d <= 3; ++d)
        f.copyFile(QStringLiteral(LUMORA_TEST_DATA_DIR "/window/plant/") + day(d), day(d));
    const QString leftover = QStringLiteral(".plant-240603235500.Ab12Cd34.lumoratmp");
    // Holds a complete day, so reading it by mistake would give eight samples instead of six.
    f.copyFile(QStringLiteral(LUMORA_TEST_DATA_DIR "/window/plant/") + day(3), leftover);
    f.useDataDirectory(QStringLiteral("*"));
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    QCOMPARE(f.window().Model.ReadFileList.size(), 3);
    QCOMPARE(f.window().Model.RawData.size(), 6);

    const QDir data(f.dataDir());
    const QDir home(f.homeDir());
    QTemporaryDir program;
    // Near misses of the leftover name, in order: no suffix at all, no leading dot and another
    // ending, a different suffix, and a middle part of three characters instead of eight.
    const QStringList kept{QStringLiteral(".plant-notes"), QStringLiteral("plant-260704000000.AhKSee"),
                           QStringLiteral(".plant-240603235500.Ab12Cd34.tmp"),
                           QStringLiteral(".plant-240603235500.Ab1.lumoratmp")};
    for (const QString &name : kept)
        f.copyFile(QStringLiteral(LUMORA_TEST_DATA_DIR "/window/plant/") + day(1), name);
    const auto touch = [](const QString &path) { QVERIFY(QFile(path).open(QIODevice::WriteOnly)); };
    const QString settingsName = QFileInfo(f.window().XMLPropStorage1.fileName()).fileName();
    // Leftovers of the settings file and of its ".key" companion, built from the name the store
    // really uses. The "..Stashlog" one has the same form but another base name and must stay.
    touch(home.filePath(u'.' + settingsName + QStringLiteral(".Zz99Yy88.lumoratmp")));
    touch(home.filePath(u'.' + settingsName + QStringLiteral(".key.Zz99Yy88.lumoratmp")));
    touch(home.filePath(QStringLiteral("..Stashlog.Zz99Yy88.lumoratmp")));
    touch(QDir(program.path()).filePath(QStringLiteral(".rawdata.csv.Qq11Rr22.lumoratmp")));

    // Closed first, because the new window is constructed before the assignment destroys the old
    // one.
    f.form->close();
    f.form = std::make_unique<TForm1>(QStringList{QStringLiteral("/opt/lumora/Lumora")});
    f.form->backupCommands->programDirectory = program.path();
    f.show();
    // The new window must have taken up the same data directory, or the checks on the files there
    // would prove nothing about its start.
    QCOMPARE(f.ui().deLocal->text(), f.dataDir());
    QVERIFY(!data.exists(leftover));
    for (const QString &name : kept)
        QVERIFY2(data.exists(name), qPrintable(name));
    // QDir::Hidden is needed here, as names with a leading dot are otherwise not listed.
    QCOMPARE(home.entryList({QStringLiteral("*.lumoratmp")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("..Stashlog.Zz99Yy88.lumoratmp")});
    QVERIFY(QDir(program.path()).isEmpty());
}

QTEST_MAIN(TestMainWindowReading)
#include "tst_mainwindow_reading.moc"
