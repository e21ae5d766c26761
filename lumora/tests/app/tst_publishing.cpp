#include "windowfixture.h"

#include "backupcommands.h"
#include "ftppage.h"
#include "ftptestserver.h"
#include "fullfilesystem.h"
#include "htmltable.h"
#include "settingskeys.h"
#include "textfile.h"

#include <QtTest>

using lumora::test::FtpTestServer;
using lumora::test::WindowFixture;

// The fixture folder publishing/window: two day files, 14 June 2024 (20500 Wh)
// and 15 June 2024 up to 10:07 (3300 Wh), one active string. The window's
// clock says 15 June 2024, 12:00, so today's samples at 10:00 and 10:05 go
// into the minute file and the one at 10:07 does not. The owner's page is
// publishing/page.html: two head lines, 31 lines for the table, three tail
// lines; the table starts at line 2.
class TestPublishing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passWritesThePortalFilesTableAndImagesAndUploadsThem();
    void noFtpOptionWritesLocallyOnly();
    void missingPageIsFetchedAndThePortalFilesStillGoUp();
    void imageThatCannotBeWrittenEndsTheEvaluationBeforeTheUpload();
    void fullDiskKeepsThePageAndUploadsNothing();
    void loadedStateOrBackupPublishesNothing();
    void pageLeftWithoutTheTableSaysWhy();
    void identityOfARealPlantIsPublishedWhole();

private:
    // The publish settings on, the homepage account on the server; with the
    // owner's page in the data directory or without it.
    enum class Page { Present, Missing };
    static void setUp(WindowFixture &f, FtpTestServer *server, Page page);
    static QStringList lines(const QString &path) { return suite::readTextLines(path); }
    static QStringList expected(const QString &name)
    {
        return suite::readTextLines(QStringLiteral(LUMORA_TEST_DATA_DIR "/publishing/") + name);
    }
};

void TestPublishing::setUp(WindowFixture &f, FtpTestServer *server, Page page)
{
    f.copyFixture(QStringLiteral("publishing/window"));
    if (page == Page::Present)
        f.copyFile(QStringLiteral(LUMORA_TEST_DATA_DIR "/publishing/page.html"), QStringLiteral("index.html"));
    f.useDataDirectory(QStringLiteral("plant-*"));
    Ui::TForm1 &ui = f.ui();
    ui.edPeak->setText(QStringLiteral("4231"));
    ui.edSpezJE->setText(QStringLiteral("900"));
    ui.edKorrFak->setText(QStringLiteral("0"));
    ui.deServer->setText(QDir(f.dataDir()).filePath(QStringLiteral("index.html")));
    ui.CheckBox1->setChecked(true);
    ui.edHTMLzeile->setValue(2);
    ui.cbActFTPhtml->setChecked(true);
    if (server) {
        QDir(server->homePath()).mkdir(QStringLiteral("www"));
        ui.edHTMLserver->setText(server->host());
        ui.edHTMLuser->setText(FtpTestServer::user);
        ui.edHTMLpasw->setText(FtpTestServer::password);
        ui.edHTMLfolder->setText(QStringLiteral("www"));
    }
}

void TestPublishing::passWritesThePortalFilesTableAndImagesAndUploadsThem()
{
    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    WindowFixture f;
    setUp(f, &server, Page::Present);
    const QDir data(f.dataDir());
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));

    QCOMPARE(lines(data.filePath("months.js")), expected("window_expected_months.js"));
    QCOMPARE(lines(data.filePath("days_hist.js")), expected("window_expected_days_hist.js"));
    QCOMPARE(lines(data.filePath("min_day.js")), expected("window_expected_min_day.js"));
    const QStringList baseVars = lines(data.filePath("base_vars.js"));
    QCOMPARE(baseVars.size(), 19);
    QCOMPARE(baseVars[9],
             QStringLiteral("WRInfo[0]=new Array(\"Danfoss TLX Pro\",\"139F0042AB\",4231,0,\"TLXPro10k\",1,"
                            "null,null,0,null,1,0,1,1000,null)"));

    // The table took lines 2 to 32; head and tail kept their bytes.
    const QList<QByteArray> original =
        suite::readByteLines(QStringLiteral(LUMORA_TEST_DATA_DIR "/publishing/page.html"));
    const QList<QByteArray> page = suite::readByteLines(data.filePath("index.html"));
    QCOMPARE(page.size(), 36);
    QCOMPARE(page.mid(0, 2), original.mid(0, 2));
    QCOMPARE(page.mid(33), original.mid(33));
    QVERIFY(page[2].endsWith("<!-- Lumora  V4.6  04/2024 -->"));
    QCOMPARE(page[5], QByteArray("       <td style=\"font-size:1.5em;\">139F0042AB</td></tr>"));
    QCOMPARE(page[26], QByteArray("   <tr><td>Tagesertrag Saturday, 15. Jun. 2024 (10:07h):</td><td></td>"));

    for (const char *image : {"index1.png", "index2.png"}) {
        QImage png(data.filePath(QString::fromLatin1(image)));
        QVERIFY2(!png.isNull() && png.width() > 50, image);
    }
    // For a person to look at: the two images as the web page shows them.
    if (const QString shots = qEnvironmentVariable("LUMORA_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        for (const char *image : {"index1.png", "index2.png"}) {
            QFile::remove(QDir(shots).filePath(QStringLiteral("publishing_") + QString::fromLatin1(image)));
            QFile::copy(data.filePath(QString::fromLatin1(image)),
                        QDir(shots).filePath(QStringLiteral("publishing_") + QString::fromLatin1(image)));
        }
    }
    // The page the user was on is shown again.
    QCOMPARE(f.ui().pcMain->currentIndex(), f.window().pageNavigator->lastMainPage());

    for (const char *name :
         {"base_vars.js", "months.js", "days_hist.js", "min_day.js", "index.html", "index1.png", "index2.png"}) {
        QFile sent(server.homePath(QStringLiteral("www/") + QString::fromLatin1(name)));
        QFile kept(data.filePath(QString::fromLatin1(name)));
        QVERIFY2(sent.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly), name);
        QVERIFY2(sent.readAll() == kept.readAll(), name);
    }
    const QStringList protocol = f.ui().SynMemo1->toPlainText().split(u'\n');
    QVERIFY2(protocol.contains(QStringLiteral("index2.png uploaded")), qPrintable(protocol.join(u'\n')));
    QCOMPARE(f.window().ftpPage->ftpStatus(), lumora::FtpLamp::Idle);
}

void TestPublishing::noFtpOptionWritesLocallyOnly()
{
    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    WindowFixture f({QStringLiteral("--noftp")});
    setUp(f, &server, Page::Present);
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    const QDir data(f.dataDir());
    for (const char *name : {"base_vars.js", "months.js", "days_hist.js", "min_day.js", "index1.png", "index2.png"})
        QVERIFY2(data.exists(QString::fromLatin1(name)), name);
    QVERIFY(QDir(server.homePath(QStringLiteral("www"))).isEmpty());
    QCOMPARE(f.window().ftpPage->ftpStatus(), lumora::FtpLamp::Idle);
}

void TestPublishing::missingPageIsFetchedAndThePortalFilesStillGoUp()
{
    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    WindowFixture f;
    setUp(f, &server, Page::Missing);
    const QByteArray remotePage = "<html>\n<body>\n</body>\n</html>\n";
    server.putFile(QStringLiteral("www/index.html"), remotePage);
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    const QDir data(f.dataDir());

    QFile fetched(data.filePath("index.html"));
    QVERIFY(fetched.open(QIODevice::ReadOnly));
    QCOMPARE(fetched.readAll(), remotePage);
    QVERIFY(!data.exists("index1.png"));
    QVERIFY(!data.exists("index2.png"));
    for (const char *name : {"base_vars.js", "months.js", "days_hist.js", "min_day.js"})
        QVERIFY2(QFile::exists(server.homePath(QStringLiteral("www/") + QString::fromLatin1(name))), name);
    const QStringList protocol = f.ui().SynMemo1->toPlainText().split(u'\n');
    QVERIFY2(protocol.contains(QStringLiteral("index.html downloaded")), qPrintable(protocol.join(u'\n')));
}

void TestPublishing::imageThatCannotBeWrittenEndsTheEvaluationBeforeTheUpload()
{
    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    WindowFixture f;
    setUp(f, &server, Page::Present);
    // A folder in the place of the month image.
    QVERIFY(QDir(f.dataDir()).mkdir(QStringLiteral("index2.png")));
    f.readPass();
    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors[0].contains(QStringLiteral("index2.png")), qPrintable(f.errors[0]));
    QVERIFY(QDir(server.homePath(QStringLiteral("www"))).isEmpty());
    QCOMPARE(f.ui().pcMain->currentIndex(), f.window().pageNavigator->lastMainPage());
}

// The owner's page on a full disk: the page keeps every byte and is not
// uploaded, each portal file says it was not saved, and the first image that
// cannot be written ends the evaluation before anything goes up.
void TestPublishing::fullDiskKeepsThePageAndUploadsNothing()
{
    suite::test::FullFileSystem disk;
    if (!disk.available())
        QSKIP(qPrintable(disk.whyUnavailable()));
    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    WindowFixture f;
    setUp(f, &server, Page::Missing);
    const QString page = disk.filePath(QStringLiteral("index.html"));
    QVERIFY(QFile::copy(QStringLiteral(LUMORA_TEST_DATA_DIR "/publishing/page.html"), page));
    const QByteArray before = suite::readFileBytes(page);
    f.ui().deServer->setText(page);
    disk.fill();

    f.readPass();
    QCOMPARE(suite::readFileBytes(page), before);
    const QStringList protocol = f.ui().SynMemo1->toPlainText().split(u'\n');
    QVERIFY2(protocol.contains(QStringLiteral("Could not save ") + page), qPrintable(protocol.join(u'\n')));
    for (const char *name : {"base_vars.js", "months.js", "days_hist.js", "min_day.js"})
        QVERIFY2(protocol.contains(QString::fromLatin1(name) + QStringLiteral(" Speichern nicht möglich!")), name);
    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors[0].contains(QStringLiteral("index1.png")), qPrintable(f.errors[0]));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"index.html"});
    QVERIFY(QDir(server.homePath(QStringLiteral("www"))).isEmpty());
    QCOMPARE(f.ui().pcMain->currentIndex(), f.window().pageNavigator->lastMainPage());
}

// A page that does not take the table is left as it is, and the protocol
// says which page and why; no image is made for it.
void TestPublishing::pageLeftWithoutTheTableSaysWhy()
{
    struct Case {
        const char *what;
        int pageLines; // of publishing/page.html; 0: no page, -1: a folder in its place
        int first;
        QString reason; // after "HTML table not written to <page>: "
    };
    const Case cases[] = {
        {"too short", 35, 2,
         QStringLiteral("the page has 35 lines; the table from line 2 needs 36 (31 for the table, 3 after it)")},
        {"line beyond the page", 36, 40, QStringLiteral("line 40 is beyond the end of the page (36 lines)")},
        {"unreadable", -1, 2, QStringLiteral("the page cannot be read: ")},
        {"missing and not fetched", 0, 2, QStringLiteral("the page does not exist")},
    };
    for (const Case &c : cases) {
        WindowFixture f({QStringLiteral("--noftp")});
        setUp(f, nullptr, Page::Missing);
        const QString path = QDir(f.dataDir()).filePath(QStringLiteral("index.html"));
        QList<QByteArray> page =
            suite::readByteLines(QStringLiteral(LUMORA_TEST_DATA_DIR "/publishing/page.html")).mid(0, c.pageLines);
        if (c.pageLines > 0)
            suite::writeByteLines(path, page);
        else if (c.pageLines < 0)
            QVERIFY(QDir(f.dataDir()).mkdir(QStringLiteral("index.html")));
        f.ui().edHTMLzeile->setValue(c.first);
        f.readPass();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));

        const QString wanted = QStringLiteral("HTML table not written to ") + path + QStringLiteral(": ") + c.reason;
        const QStringList protocol = f.ui().SynMemo1->toPlainText().split(u'\n');
        QVERIFY2(std::count_if(protocol.cbegin(), protocol.cend(),
                               [&](const QString &line) { return line.startsWith(wanted); })
                     == 1,
                 qPrintable(QString::fromLatin1(c.what) + QStringLiteral(": ") + protocol.join(u'\n')));
        if (c.pageLines > 0)
            QCOMPARE(suite::readByteLines(path), page);
        QVERIFY2(!QFile::exists(lumora::ChartImagePath(path, 1)), c.what);
        QVERIFY2(QFile::exists(QDir(f.dataDir()).filePath(QStringLiteral("months.js"))), c.what);
    }
}

// The server's day files of a real plant: a definition line with the
// plant's name as a fourth field, a type with a blank, and a day without
// "[wr]". Serial and type reach the status bar, the settings (and so the
// caption at the next start), the table and the portal whole.
void TestPublishing::identityOfARealPlantIsPublishedWhole()
{
    WindowFixture f({QStringLiteral("--noftp")});
    f.copyFixture(QStringLiteral("tlxpro/real_plant"));
    f.copyFile(QStringLiteral(LUMORA_TEST_DATA_DIR "/publishing/page.html"), QStringLiteral("index.html"));
    f.useDataDirectory(QStringLiteral("plant-*"));
    Ui::TForm1 &ui = f.ui();
    ui.edPeak->setText(QStringLiteral("4231"));
    ui.deServer->setText(QDir(f.dataDir()).filePath(QStringLiteral("index.html")));
    ui.CheckBox1->setChecked(true);
    ui.edHTMLzeile->setValue(2);
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));

    QCOMPARE(f.window().Model.RawData.size(), 7); // the day without "[wr]" too
    QCOMPARE(f.window().statusText(0), QStringLiteral("Inverter Group"));
    QCOMPARE(f.window().statusText(1), QStringLiteral("909402N262"));
    QCOMPARE(f.window().XMLPropStorage1.value(lumora::key::InverterName), QStringLiteral("Inverter Group"));
    QCOMPARE(f.window().XMLPropStorage1.value(lumora::key::InverterID), QStringLiteral("909402N262"));
    const QDir data(f.dataDir());
    QCOMPARE(suite::readByteLines(data.filePath("index.html"))[5],
             QByteArray("       <td style=\"font-size:1.5em;\">909402N262</td></tr>"));
    QVERIFY2(lines(data.filePath("base_vars.js"))[9].startsWith(
                 QStringLiteral("WRInfo[0]=new Array(\"Danfoss TLX Pro\",\"909402N262\",4231,0,\"Inverter Group\",")),
             qPrintable(lines(data.filePath("base_vars.js"))[9]));
}

QTEST_MAIN(TestPublishing)
// A loaded raw state or backup may be a demo or an old state: evaluating it
// must not replace the owner's portal files, page or web space.
void TestPublishing::loadedStateOrBackupPublishesNothing()
{
    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    WindowFixture f;
    setUp(f, &server, Page::Present);
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    TForm1 &w = f.window();
    const QDir data(f.dataDir());
    const QStringList published{"base_vars.js", "months.js", "days_hist.js", "min_day.js", "index1.png", "index2.png"};
    for (const QString &name : published)
        QVERIFY2(data.exists(name) && QFile::exists(server.homePath(QStringLiteral("www/") + name)), qPrintable(name));

    // The state to load, then everything published by the pass taken away.
    QTemporaryDir program;
    w.backupCommands->programDirectory = program.path();
    suite::writeTextLines(QDir(program.path()).filePath(QStringLiteral("rawdata.csv")), w.Model.RawData);
    const QString backup = data.filePath(QStringLiteral("20240614_rawdata.csv"));
    suite::writeTextLines(backup, w.Model.RawData);
    for (const QString &name : published)
        QVERIFY(QFile::remove(data.filePath(name)));
    QVERIFY(QDir(server.homePath(QStringLiteral("www"))).removeRecursively());
    QVERIFY(QDir(server.homePath()).mkdir(QStringLiteral("www")));
    const QByteArray page = suite::readFileBytes(data.filePath(QStringLiteral("index.html")));

    f.ui().btnLoad->setEnabled(true);
    f.ui().btnLoad->click();
    w.backupCommands->openFileDialog = [&](const FileDialogRequest &) { return backup; };
    f.ui().btnTag->click();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    QCOMPARE(w.backupCommands->restoreMode(), 1);
    QCOMPARE(w.Model.RawData, suite::readTextLines(backup));

    for (const QString &name : published)
        QVERIFY2(!data.exists(name), qPrintable(name));
    QCOMPARE(suite::readFileBytes(data.filePath(QStringLiteral("index.html"))), page);
    QVERIFY(QDir(server.homePath(QStringLiteral("www"))).isEmpty());
    QCOMPARE(w.ftpPage->ftpStatus(), lumora::FtpLamp::Idle);
}

#include "tst_publishing.moc"
