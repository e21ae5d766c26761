/*
 * Drives the FTP page of the real window against a test server and checks what a user would see:
 * the lamp, the status bar, the log and the files that arrive. Tests that connect start the server
 * first and enter its address and account in the window's fields, then click a button or call the
 * download directly. The server is declared before the window, so it is destroyed after it and
 * outlives the window's client. Two rules run through the tests: the password does not show up in
 * the log, and the log is cleared only after it has been written.
 */
#include "ftppage.h"
#include "ftptestserver.h"
#include "testdata.h"
#include "texts.h"
#include "windowfixture.h"

#include <QtTest>

using lumora::FtpLamp;
using lumora::test::copyTree;
using lumora::test::dataPath;
using lumora::test::FtpTestServer;
using lumora::test::WindowFixture;

namespace {

// Reads the colour in the middle of the lamp from a grabbed picture, so it checks what is painted
// rather than the stored state. The centre is taken from the image's own size, which keeps it
// right on a scaled display.
QColor lampPixel(WindowFixture &f)
{
    const QImage image = f.ui().Shape4->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The lamp states the window painted, in order: a lamp is repainted at once
// whenever its state changes, before the blocking call it announces.
class LampWatch : public QObject {
public:
    // The filter keeps a reference to the fixture, so a watch must be declared after its fixture
    // and go first. Qt drops the filter when the watch is destroyed.
    explicit LampWatch(WindowFixture &f) : m_f(f) { f.ui().Shape4->installEventFilter(this); }
    QList<FtpLamp> painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Several paints in one state count once, so the list holds changes only. The state is
        // read during the paint event: a change that is not followed by a repaint before the next
        // change would be absent.
        if (event->type() == QEvent::Paint
            && (painted.isEmpty() || painted.constLast() != m_f.window().ftpPage->ftpStatus()))
            painted.append(m_f.window().ftpPage->ftpStatus());
        // False passes the event on, so the lamp still paints itself.
        return false;
    }

private:
    WindowFixture &m_f;
};

// The log as lines. An empty log gives one empty string, not an empty list.
QStringList logLines(WindowFixture &f)
{
    return f.ui().SynMemo1->toPlainText().split(u'\n');
}

// The datawarehouse account of the window pointed at the test server.
void enterAccount(WindowFixture &f, const FtpTestServer &server, const QString &password)
{
    f.ui().edServerName->setText(server.host());
    f.ui().edUser->setText(FtpTestServer::user);
    f.ui().edPasw->setText(password);
    // Typed with backslashes; the server's answer in the status bar reads /pv/data.
    f.ui().edFolder->setText(QStringLiteral("\\pv\\data"));
}

} // namespace

class TestFtpPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedTestLeavesTheLampRed();
    void lampColours();
    void downloadFetchesMissingFilesAndCounts();
    void optionNoFtpMakesNoConnection();
    void passiveModeAndTimeoutReachTheClient();
    void savedLogHoldsNoPasswordAndIsClearedAfterWriting();
    void failedSaveKeepsTheLog();
};

void TestFtpPage::failedTestLeavesTheLampRed()
{
    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    WindowFixture f;
    f.useDataDirectory(QStringLiteral("wr4711-*.csv"));
    // As after a click on the settings tab: window activations start no pass.
    f.ui().pcMain->setCurrentIndex(5);
    // The page shown and the page remembered are kept apart, so both are set. With 5 remembered,
    // an activation of the window does not arm the start timer.
    f.window().pageNavigator->setLastMainPage(5);
    f.ui().pcSettings->setCurrentWidget(f.ui().tsFTP);
    enterAccount(f, server, QStringLiteral("wrong-password"));
    LampWatch lamp(f);
    f.ui().btnTestFTP->click();
    // mid() gives an empty list when nothing was painted, so this check fails cleanly and the test
    // returns before constLast() could touch an empty list.
    QCOMPARE(lamp.painted.mid(0, 1), QList<FtpLamp>{FtpLamp::Test});
    QCOMPARE(lamp.painted.constLast(), FtpLamp::Error);

    QCOMPARE(f.window().statusText(2), QStringLiteral("530 Authentication failed."));
    const QStringList log = logLines(f);
    QVERIFY(log.contains(QStringLiteral("Test FTP datawarehouse")));
    QVERIFY(log.contains(server.host()));
    // The server's reply is passed on word for word, to the status bar and as the last line of the
    // log.
    QCOMPARE(log.constLast(), QStringLiteral("530 Authentication failed."));
    QCOMPARE(f.window().ftpPage->ftpStatus(), FtpLamp::Error);
    QCOMPARE(lampPixel(f), QColor(255, 0, 0));
    QVERIFY(!f.window().ftpPage->isConnected());
    // A rejected password must stay out of the log just like a valid one.
    QVERIFY(!f.ui().SynMemo1->toPlainText().contains(QStringLiteral("wrong-password")));
    f.saveScreenshot(QStringLiteral("ftp_settings_after_failed_test"));

    // The right password: the server's folder in the status bar, lamp idle.
    f.ui().edPasw->setText(FtpTestServer::password);
    // The first attempt ended at the login, before a folder was needed. Now the folder has to
    // exist, or the test would fail for another reason.
    QDir().mkpath(server.homePath(QStringLiteral("pv/data")));
    f.ui().btnTestFTP->click();
    QCOMPARE(f.window().statusText(2), QStringLiteral("/pv/data"));
    QCOMPARE(f.window().ftpPage->ftpStatus(), FtpLamp::Idle);
    // Polls for at most 100 ms and asks just that the red is gone; the exact idle colour is
    // checked in the next test.
    QVERIFY(QTest::qWaitFor([&] { return lampPixel(f) != QColor(255, 0, 0); }, 100));
}

// Download green, upload blue, test black, error red, idle the window's own
// colour.
void TestFtpPage::lampColours()
{
    WindowFixture f;
    f.show();
    struct Case {
        FtpLamp state;
        QColor colour;
    } cases[] = {{FtpLamp::Download, QColor(0, 128, 0)},
                 {FtpLamp::Upload, QColor(0, 0, 255)},
                 {FtpLamp::Test, QColor(0, 0, 0)},
                 {FtpLamp::Error, QColor(255, 0, 0)}};
    for (const Case &c : cases) {
        // Sets the state directly, so the colours are checked without a connection.
        f.window().ftpPage->ShowFTPStatus(c.state);
        QCOMPARE(lampPixel(f), c.colour);
    }
    f.window().ftpPage->ShowFTPStatus(FtpLamp::Idle);
    QCOMPARE(lampPixel(f), f.ui().Shape4->palette().color(QPalette::Window));
}

void TestFtpPage::downloadFetchesMissingFilesAndCounts()
{
    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    copyTree(dataPath(QStringLiteral("ftp/server")), server.homePath());
    WindowFixture f;
    f.copyFixture(QStringLiteral("ftp/local"));
    f.useDataDirectory(QStringLiteral("wr4711-*.csv"));
    enterAccount(f, server, FtpTestServer::password);
    // The download needs this switch as well as the account.
    f.ui().cbActFTP->setChecked(true);

    LampWatch lamp(f);
    f.window().ftpPage->DownloadMissingFiles();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    // The whole sequence, so a brief error state between the two would fail the test too.
    QCOMPARE(lamp.painted, (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Idle}));
    for (const char *name : {"wr4711-240613213000.csv", "wr4711-240614213000.csv", "wr4711-240615213000.csv"})
        QVERIFY2(QFile::exists(QDir(f.dataDir()).filePath(QString::fromUtf8(name))), name);
    QCOMPARE(f.window().ftpPage->downloadRunCount(), 1);
    QCOMPARE(f.window().ftpPage->ftpStatus(), FtpLamp::Idle);
    QVERIFY(!f.window().ftpPage->isConnected());
    const QStringList log = logLines(f);
    QVERIFY(log.contains(QStringLiteral("wr4711-240615213000.csv downloaded")));
    // The fixture's clock stands at 12:00:05 on 2024-06-15, which makes times and dated file names
    // predictable.
    QVERIFY(log.contains(QStringLiteral("FTP download done at   : 12:00:05")));
    // The server's side of the dialogue reaches the log, the password never.
    QVERIFY(log.contains(QStringLiteral("230 Login successful.")));
    QVERIFY(log.contains(QStringLiteral("PASS ****")));
    QVERIFY(!f.ui().SynMemo1->toPlainText().contains(FtpTestServer::password));

    f.ui().pcMain->setCurrentIndex(5);
    f.ui().pcSettings->setCurrentWidget(f.ui().tsProt);
    f.saveScreenshot(QStringLiteral("ftp_log_after_download"));

    // The second run lists only the counts and fetches nothing.
    const qsizetype mark = logLines(f).size();
    f.window().ftpPage->DownloadMissingFiles();
    QCOMPARE(f.window().ftpPage->downloadRunCount(), 2);
    const QStringList second = logLines(f).mid(mark);
    // Two files lay in the folder at the start and three were fetched: 2 + 3 = 5.
    QVERIFY(second.contains(QStringLiteral("5 files in local directory:")));
    QVERIFY(!second.contains(QStringLiteral("wr4711-240612213000.csv")));
    QVERIFY(second.filter(QStringLiteral(" downloaded")).isEmpty());
}

void TestFtpPage::optionNoFtpMakesNoConnection()
{
    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    copyTree(dataPath(QStringLiteral("ftp/server")), server.homePath());
    WindowFixture f({QStringLiteral("--noftp")});
    f.copyFixture(QStringLiteral("ftp/local"));
    f.useDataDirectory(QStringLiteral("wr4711-*.csv"));
    enterAccount(f, server, FtpTestServer::password);
    // Account and switch are set as for a real download, which leaves the option as the reason for
    // the refusal.
    f.ui().cbActFTP->setChecked(true);
    f.window().ftpPage->DownloadMissingFiles();
    QCOMPARE(logLines(f).constLast(), QStringLiteral("FTP not allowed or missing parameter!"));
    // The greeting is the first thing a server sends, so its absence from the log shows that no
    // connection was opened.
    QVERIFY(!logLines(f).contains(QStringLiteral("220 pyftpdlib 1.5.7 ready.")));
    QCOMPARE(QDir(f.dataDir()).entryList(QDir::Files).size(), 2);
    QCOMPARE(f.window().ftpPage->downloadRunCount(), 0);
}

void TestFtpPage::passiveModeAndTimeoutReachTheClient()
{
    WindowFixture f;
    f.show();
    lumora::FtpClient &client = f.window().ftpPage->client();
    f.ui().cbPassivFTP->setChecked(true);
    QVERIFY(client.Passive);
    // The settings keep the switch as text: -1 for on, 0 for off.
    QCOMPARE(f.window().XMLPropStorage1.value(lumora::key::FTPpasv), QStringLiteral("-1"));
    QCOMPARE(logLines(f).constLast(), lumora::res::capftppasv);
    f.ui().cbPassivFTP->setChecked(false);
    QVERIFY(!client.Passive);
    QCOMPARE(f.window().XMLPropStorage1.value(lumora::key::FTPpasv), QStringLiteral("0"));
    // Still one line: switching passive mode off is not logged.
    QCOMPARE(logLines(f).count(lumora::res::capftppasv), 1);

    f.ui().SpinEdit4->setValue(7);
    // The field's value is multiplied by 1000 for both timeouts of the client, while the settings
    // keep the 7 as entered.
    QCOMPARE(client.ReadTimeout, 7000);
    QCOMPARE(client.ListenTimeout, 7000);
    QCOMPARE(f.window().XMLPropStorage1.value(lumora::key::FTPReadTimeout), QStringLiteral("7"));
}

void TestFtpPage::savedLogHoldsNoPasswordAndIsClearedAfterWriting()
{
    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    QDir().mkpath(server.homePath(QStringLiteral("pv/data")));
    WindowFixture f;
    f.useDataDirectory(QStringLiteral("wr4711-*.csv"));
    f.window().pageNavigator->setLastMainPage(5);
    enterAccount(f, server, FtpTestServer::password);
    f.ui().btnTestFTP->click();
    QCOMPARE(f.window().statusText(2), QStringLiteral("/pv/data"));

    QString title, proposed, filters, selected;
    const QString target = QDir(f.dataDir()).filePath(QStringLiteral("saved-log.txt"));
    // Stands in for the file dialog: it notes what the page proposes and answers with the target,
    // so no modal window stops the test.
    f.window().ftpPage->saveDialog = [&](QWidget *, const QString &t, const QString &p, const QString &fl,
                                         const QString &s) {
        title = t;
        proposed = p;
        filters = fl;
        selected = s;
        return target;
    };
    // Taken before the click, since a successful save empties the log.
    const QStringList before = logLines(f);
    f.ui().btnSaveProt->click();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    QCOMPARE(title, QStringLiteral("FTP Verbindungsprotokoll Speichern..."));
    QCOMPARE(proposed, f.dataDir() + QStringLiteral("/20240615_FTP Verbindungsprotokoll.txt"));
    QCOMPARE(filters.split(QStringLiteral(";;")).size(), 3);
    // The third of the three filters is the one preselected.
    QCOMPARE(selected, filters.split(QStringLiteral(";;")).at(2));

    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(!bytes.contains(FtpTestServer::password.toUtf8()));
    QVERIFY(bytes.contains("Test FTP datawarehouse\n"));
    // Blank lines are left out on both sides, so a line break at the end of the file does not
    // upset the count.
    QCOMPARE(QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts).size(), before.size() - before.count(QString()));
    // The note about the save is written after the clearing and is the one line left.
    QCOMPARE(logLines(f), QStringList{QStringLiteral("FTP protocol saved to ") + target});
}

void TestFtpPage::failedSaveKeepsTheLog()
{
    WindowFixture f;
    f.show();
    f.window().protocol(QStringLiteral("a line worth keeping"));
    const QString before = f.ui().SynMemo1->toPlainText();
    f.window().ftpPage->saveDialog = [&](QWidget *, const QString &, const QString &, const QString &,
                                         const QString &) {
        // The folder does not exist, so the file cannot be created.
        return QDir(f.dataDir()).filePath(QStringLiteral("no-such-folder/log.txt"));
    };
    f.ui().btnSaveProt->click();
    QCOMPARE(f.errors.size(), 1);
    // The old text must still lead the log; the report of the error may follow it.
    QVERIFY(f.ui().SynMemo1->toPlainText().startsWith(before));
}

QTEST_MAIN(TestFtpPage)
#include "tst_ftppage.moc"
