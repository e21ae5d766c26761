/*
 * Runs DownloadMissingFiles against a fixture FTP server and checks the local folder, the protocol
 * and lamp states, and the returned result against each other. DownloadRun holds the
 * configuration, the client and the recorders. startServer() comes first, because it fills both
 * folders and sets the host; then a test adjusts `config`, and run() makes one pass. The recorders
 * go on collecting from pass to pass, so tests with several passes clear what they compare. Later
 * tests look at what broken transfers, odd names, a full disk or a power cut may leave behind.
 */
#include "ftpdownload.h"
#include "ftptestserver.h"
#include "fullfilesystem.h"
#include "readers.h"
#include "recordingsink.h"
#include "syncwatch.h"
#include "testdata.h"
#include "textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumora;
using lumora::test::copyTree;
using lumora::test::dataPath;
using lumora::test::FtpTestServer;
using lumora::test::readAll;
using lumora::test::RecordingSink;
using lumora::test::sameLines;
using lumora::test::SilentListener;
using lumora::test::SyncWatch;

namespace {

// Every entry of a folder, hidden ones and sub-folders included.
QStringList entries(const QString &dir)
{
    // Sorted by name, so that the result can be compared with a literal list.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A download run against the fixture server, with the lamp and the client's
// status lines recorded.
class DownloadRun : public ::testing::Test {
protected:
    // Starts a new server with the given knobs and copies the fixture trees to the server's home
    // folder and to `local`. A second call in one test brings the local fixture files back. A
    // failed assertion in here returns from this method alone; the calling test goes on.
    void startServer(const QStringList &serverArgs = {})
    {
        server = std::make_unique<FtpTestServer>(serverArgs);
        ASSERT_TRUE(server->isRunning()) << server->startError().toStdString();
        copyTree(dataPath(QStringLiteral("ftp/server")), server->homePath());
        copyTree(dataPath(QStringLiteral("ftp/local")), local.path());
        config.account.host = server->host();
    }

    // Makes one pass with the present `config`. The read timeout is set here on each call, so a
    // test that needs another value has to call DownloadMissingFiles itself. The lamp states and
    // client lines are appended to those of earlier passes.
    FtpDownloadResult run()
    {
        client.ReadTimeout = 2000;
        client.setStatusHandler([this](const QString &line) { clientLines.append(line); });
        return DownloadMissingFiles(config, client, sink, [this](FtpLamp state) { lamps.append(state); });
    }

    // Loads the expected protocol and fills in the two values that change from run to run: the
    // temporary folder and the server's host. Call it after startServer(), which sets the host.
    QStringList expected(const QString &file) const
    {
        QStringList lines = suite::readTextLines(dataPath(QStringLiteral("ftp/") + file));
        for (QString &line : lines)
            line.replace(QStringLiteral("{LOCAL}"), local.path())
                .replace(QStringLiteral("{HOST}"), config.account.host);
        return lines;
    }

    // Searches the three places where the password could surface: the protocol, the history of
    // status slot 2, where downloads and failures are reported, and the client's own lines.
    void expectNoPassword() const
    {
        for (const QStringList *lines : {&sink.protocolLines, &sink.statusHistory[2], &clientLines}) {
            for (const QString &line : *lines)
                EXPECT_FALSE(line.contains(FtpTestServer::password)) << line.toStdString();
        }
    }

    // Created by startServer() and not with the fixture, so that a test can choose the knobs or
    // replace the server between cases.
    std::unique_ptr<FtpTestServer> server;
    QTemporaryDir local;
    // Filled by position, so the values must follow the order of the struct's fields. The host
    // stays empty until startServer() knows it. `local` must be declared above this member,
    // because its path is used here.
    FtpDownloadConfig config{true,
                             false,
                             {QString(), FtpTestServer::user, FtpTestServer::password, QStringLiteral("\\pv\\data")},
                             QStringLiteral("wr4711-*.csv"),
                             local.path(),
                             TypeTLXPro,
                             false,
                             0};
    FtpClient client;
    RecordingSink sink;
    QList<FtpLamp> lamps;
    QStringList clientLines;
};

} // namespace

// The server has five matching files and the local folder two. One pair differs only in case,
// "WR4711-240611213000.CSV" on the server, and still counts as the same file, so 5 - 2 = 3 files
// are missing.
TEST_F(DownloadRun, FirstRunFetchesTheMissingFilesSecondRunNothing)
{
    startServer();
    const FtpDownloadResult first = run();
    EXPECT_TRUE(first.started);
    EXPECT_FALSE(first.failed);
    EXPECT_TRUE(sameLines(expected(QStringLiteral("expected_first_run.txt")), sink.protocolLines));
    EXPECT_EQ(first.downloaded,
              (QStringList{"wr4711-240613213000.csv", "wr4711-240614213000.csv", "wr4711-240615213000.csv"}));
    EXPECT_EQ(first.downloadRunCount, 1);
    EXPECT_EQ(sink.status[2], QStringLiteral("wr4711-240615213000.csv downloaded"));
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Idle}));
    EXPECT_FALSE(client.Connected());
    // Byte for byte: CRLF line ends survive the transfer.
    EXPECT_EQ(readAll(local.filePath(QStringLiteral("wr4711-240614213000.csv"))),
              readAll(server->homePath(QStringLiteral("pv/data/wr4711-240614213000.csv"))));
    // The name that differs only in case was not fetched beside the local copy.
    EXPECT_EQ(entries(local.path()),
              (QStringList{"wr4711-240611213000.csv", "wr4711-240612213000.csv", "wr4711-240613213000.csv",
                           "wr4711-240614213000.csv", "wr4711-240615213000.csv"}));

    sink.protocolLines.clear();
    // The run counter comes back in the result and has to be carried into the next configuration
    // by hand: 1 goes in, 2 comes out.
    config.downloadRunCount = first.downloadRunCount;
    config.account.folder = QStringLiteral("\\pv\\data");
    const FtpDownloadResult second = run();
    EXPECT_TRUE(sameLines(expected(QStringLiteral("expected_second_run.txt")), sink.protocolLines));
    EXPECT_TRUE(second.downloaded.isEmpty());
    EXPECT_EQ(second.downloadRunCount, 2);
    expectNoPassword();
}

TEST_F(DownloadRun, FileListsOnlyInTheFirstRunAndNeverWhenSwitchedOff)
{
    startServer();
    config.noFileList = true;
    run();
    // This file lies on both sides, so it is not downloaded and its name could reach the protocol
    // only through a file list. The name of a missing file would also appear when it is
    // downloaded. The two count lines stay even without the lists.
    EXPECT_FALSE(sink.protocolLines.contains(QStringLiteral("wr4711-240612213000.csv")));
    EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("5 files on FTP server:")));
    EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("2 files in local directory:")));

    // The count stops at 100.
    config.noFileList = false;
    config.downloadRunCount = kMaxDownloadRunCount;
    // At the limit the count stays, and one below it still goes up by one, so the cap neither lets
    // it pass nor stops it early.
    EXPECT_EQ(run().downloadRunCount, kMaxDownloadRunCount);
    config.downloadRunCount = kMaxDownloadRunCount - 1;
    EXPECT_EQ(run().downloadRunCount, kMaxDownloadRunCount);
}

TEST_F(DownloadRun, MissingPreconditionsMakeNoConnection)
{
    startServer();
    // Copied after startServer() has set the host, so each case spoils one value of an otherwise
    // complete configuration.
    const FtpDownloadConfig good = config;
    struct Case {
        const char *what;
        std::function<void(FtpDownloadConfig &)> spoil;
    };
    const Case cases[] = {
        {"FTP not allowed", [](FtpDownloadConfig &c) { c.ftpAllowed = false; }},
        {"no host", [](FtpDownloadConfig &c) { c.account.host.clear(); }},
        {"no user", [](FtpDownloadConfig &c) { c.account.user.clear(); }},
        {"no password", [](FtpDownloadConfig &c) { c.account.password.clear(); }},
        {"no data directory", [](FtpDownloadConfig &c) { c.localDirectory.clear(); }},
        {"option noftp", [](FtpDownloadConfig &c) { c.noFtpOption = true; }},
    };
    for (const Case &c : cases) {
        config = good;
        c.spoil(config);
        sink.protocolLines.clear();
        const FtpDownloadResult result = run();
        // A missing precondition ends the run before it counts as started: one protocol line, no
        // client line, no lamp, and the counter stays 0. A refused login, in contrast, raises the
        // counter to 1.
        EXPECT_FALSE(result.started) << c.what;
        EXPECT_EQ(result.downloadRunCount, 0) << c.what;
        EXPECT_EQ(sink.protocolLines, QStringList{"FTP not allowed or missing parameter!"}) << c.what;
        EXPECT_TRUE(clientLines.isEmpty()) << c.what << ": " << clientLines.join(u'|').toStdString();
        EXPECT_TRUE(lamps.isEmpty()) << c.what;
    }
    EXPECT_EQ(entries(local.path()).size(), 2);
}

TEST_F(DownloadRun, FolderFormsReachTheSameFolder)
{
    startServer();
    // Backslashes, slashes at either end and blanks around the path all lead to /pv/data. The
    // first form fetches the missing files and leaves nothing for the later ones, so the checks
    // use the server's file count and its reply to the folder change, not the downloads.
    for (const char *folder : {"\\pv\\data", "/pv/data/", "pv/data", " pv/data/ "}) {
        config.account.folder = QString::fromUtf8(folder);
        sink.protocolLines.clear();
        const FtpDownloadResult result = run();
        EXPECT_FALSE(result.failed) << folder << ": " << sink.protocolLines.join(u'|').toStdString();
        EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("5 files on FTP server:"))) << folder;
        EXPECT_TRUE(clientLines.contains(QStringLiteral("250 \"/pv/data\" is the current directory."))) << folder;
        // Cleared, or the 250 reply to an earlier form would satisfy the check for the next one.
        clientLines.clear();
    }
}

TEST_F(DownloadRun, WrongPasswordIsTheListFailureWithTheRedLamp)
{
    startServer();
    config.account.password = QStringLiteral("not-the-password");
    const FtpDownloadResult result = run();
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.downloadRunCount, 1);
    // The login belongs to the step reported as "list", so a refused password appears as a failure
    // of that command, followed by the server's own reply.
    const QString failure = QStringLiteral("Exception from FTP command \"list\": 530 Authentication failed.");
    EXPECT_EQ(sink.status[2], failure);
    // Skips the seven opening lines of the run. What remains is the failure and the closing line,
    // whose time is fixed in these tests so that it can be compared as a whole.
    const QStringList tail = sink.protocolLines.mid(7);
    EXPECT_EQ(tail, (QStringList{failure, "FTP download done at   : 12:00:00"}));
    // Error stands between Download and Idle: the lamp goes back to idle after a failure too, so
    // the red state lasts only until the run ends.
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Error, FtpLamp::Idle}));
    EXPECT_FALSE(client.Connected());
    for (const QString &line : clientLines)
        EXPECT_FALSE(line.contains(QStringLiteral("not-the-password"))) << line.toStdString();
}

TEST_F(DownloadRun, SilentServerEndsInTheReadTimeout)
{
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    config.account.host = silent.host();
    client.ReadTimeout = 1000;
    QElapsedTimer clock;
    clock.start();
    // Calls the function directly, because run() would set the read timeout back to 2000.
    const FtpDownloadResult result =
        DownloadMissingFiles(config, client, sink, [this](FtpLamp state) { lamps.append(state); });
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(result.failed);
    EXPECT_TRUE(sink.status[2].startsWith(QStringLiteral("Exception from FTP command \"list\": ")))
        << sink.status[2].toStdString();
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Error, FtpLamp::Idle}));
}

TEST_F(DownloadRun, CutTransferStopsTheRunAndLeavesNoMatchingFile)
{
    // The cut file is the second of the three missing ones, so the run has one success behind it
    // and one file still ahead when it fails.
    startServer({QStringLiteral("--cut"), QStringLiteral("wr4711-240614213000.csv")});
    const FtpDownloadResult result = run();
    EXPECT_TRUE(result.failed);
    // The finished file stays in the result although the run failed, and the third one is not
    // tried any more.
    EXPECT_EQ(result.downloaded, QStringList{"wr4711-240613213000.csv"});
    const QString target = local.path() + QStringLiteral("/wr4711-240614213000.csv");
    EXPECT_TRUE(sink.status[2].startsWith(QStringLiteral("Exception from FTP command \"get\": ")));
    EXPECT_TRUE(sink.status[2].endsWith(QStringLiteral(" at file ") + target)) << sink.status[2].toStdString();
    // A failed fetch of a missing file ends the run at once: the failure is the last protocol
    // line, without the closing line that follows a failed "list".
    EXPECT_EQ(sink.protocolLines.constLast(), sink.status[2]);
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Error, FtpLamp::Idle}));
    // Neither the cut file nor a partial copy of it under any name.
    EXPECT_EQ(entries(local.path()),
              (QStringList{"wr4711-240611213000.csv", "wr4711-240612213000.csv", "wr4711-240613213000.csv"}));
}

TEST_F(DownloadRun, UnsafeNamesFromTheServerAreSkipped)
{
    // Each knob puts one made-up name into the server's listing: one with slashes, one with a
    // backslash and one with a control character. All three fit the mask, so it is the name check
    // that has to stop them.
    startServer({QStringLiteral("--fake-name"), QStringLiteral("wr4711-x/../../evil.csv"),
                 QStringLiteral("--fake-name"), QStringLiteral("wr4711-..\\240698.csv"), QStringLiteral("--fake-name"),
                 QStringLiteral("wr4711-240697\x07.csv")});
    QTemporaryDir parent;
    // The data directory lies one level down in `parent`. Joined to it, "wr4711-x/../../evil.csv"
    // would lead to "evil.csv" beside "data", where the last check of this test would find it.
    config.localDirectory = parent.filePath(QStringLiteral("data"));
    QDir().mkpath(config.localDirectory);
    copyTree(local.path(), config.localDirectory);
    const FtpDownloadResult result = run();
    EXPECT_FALSE(result.failed) << sink.protocolLines.join(u'|').toStdString();
    EXPECT_EQ(result.downloaded.size(), 3);
    // The protocol shows the control character as the text \x07 and not as the raw byte.
    for (const char *line : {"Skipped file name from server: \"wr4711-x/../../evil.csv\"",
                             "Skipped file name from server: \"wr4711-..\\240698.csv\"",
                             "Skipped file name from server: \"wr4711-240697\\x07.csv\""})
        EXPECT_TRUE(sink.protocolLines.contains(QString::fromUtf8(line))) << line;
    // Skipped names are left out of the count: 5, not 8.
    EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("5 files on FTP server:")));
    EXPECT_EQ(entries(parent.path()), QStringList{"data"});
}

TEST_F(DownloadRun, SmaSpotNewestFileIsContinuedInPlace)
{
    startServer();
    const QByteArray day1 = "Datum;Zeit;Pac\r\n01.01.2024;12:00;1500\r\n";
    const QByteArray day2 = "Datum;Zeit;Pac\r\n02.01.2024;10:00;800\r\n02.01.2024;10:05;950\r\n";
    server->putFile(QStringLiteral("spot/spot-20240101.csv"), day1);
    server->putFile(QStringLiteral("spot/spot-20240102.csv"), day2);
    QFile::remove(local.filePath(QStringLiteral("wr4711-240611213000.csv")));
    QFile::remove(local.filePath(QStringLiteral("wr4711-240612213000.csv")));
    suite::writeFileBytes(local.filePath(QStringLiteral("spot-20240101.csv")), day1);
    // Cuts the day before its 10:05 row, so the local copy holds the header and the 10:00 row,
    // like a file fetched while the day was still running.
    suite::writeFileBytes(local.filePath(QStringLiteral("spot-20240102.csv")),
                          day2.left(day2.indexOf("02.01.2024;10:05")));
    config.inverterType = TypeSMASpot;
    config.fileFilter = QStringLiteral("spot-*.csv");
    config.account.folder = QStringLiteral("spot");

    const FtpDownloadResult result = run();
    EXPECT_FALSE(result.failed) << sink.protocolLines.join(u'|').toStdString();
    EXPECT_EQ(result.downloaded, QStringList{"spot-20240102.csv"});
    // The count is 1 although two matching files lie in the folder: the newest local copy is not
    // taken as present, which is why it is fetched again. The older day is, and stays out of the
    // downloads.
    EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("1 files in local directory:")));
    EXPECT_EQ(readAll(local.filePath(QStringLiteral("spot-20240102.csv"))), day2);
    EXPECT_EQ(readAll(local.filePath(QStringLiteral("spot-20240101.csv"))), day1);
}

// The newest SMA Spot file is fetched again whole and replaces the local
// copy; whatever becomes of it, the files listed after it arrive.
TEST_F(DownloadRun, SmaSpotNewestFileNeverBlocksTheLaterFiles)
{
    struct Case {
        const char *name;
        QStringList serverArgs;
        QByteArray remote; // the server's copy of 2 January
        QByteArray local;  // the local copy of 2 January before the run
        QByteArray after;  // and after it
        bool failed;
        const char *logLine; // a line the log must hold, or none
    };
    const QByteArray full = "full day\r\n";
    const QByteArray longer = "a longer copy of a file the server has replaced\r\n";
    // Size decides: a server copy at least as long as the local one replaces it, a shorter one is
    // dropped with a log line. "past day\r\n" and "full day\r\n" both have 10 bytes, so the
    // server's copy wins; with 49 bytes locally against 10, the local copy stays. A kept file is
    // no failure.
    const QList<Case> cases{
        {"server without REST", {QStringLiteral("--no-rest")}, full, "half", full, false, nullptr},
        {"same length", {}, full, "past day\r\n", full, false, "spot-20240102.csv downloaded"},
        // The owner's lines are never given up for a shorter copy.
        {"local copy longer than the server's",
         {},
         full,
         longer,
         longer,
         false,
         "spot-20240102.csv kept: the server's copy (10 bytes) is shorter than the local one (49 bytes)"},
        {"server's copy empty",
         {},
         "",
         "06:00\n",
         "06:00\n",
         false,
         "spot-20240102.csv kept: the server's copy (0 bytes) is shorter than the local one (6 bytes)"},
        {"transfer of the newest file cut",
         {QStringLiteral("--cut"), QStringLiteral("spot-20240102.csv")},
         full,
         "half",
         "half",
         true,
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old server goes before the next one starts, and the local folder is emptied, so no
        // case sees files from the one before.
        server.reset();
        for (const QString &name : entries(local.path()))
            QFile::remove(local.filePath(name));
        sink.protocolLines.clear();
        startServer(c.serverArgs);
        server->putFile(QStringLiteral("spot/spot-20240102.csv"), c.remote);
        // Missing locally in each case, so it shows whether the run gets past the newest local
        // copy.
        server->putFile(QStringLiteral("spot/spot-20240103.csv"), "next day\r\n");
        // startServer() has just copied these two in again. Without them the closing check can
        // name the two spot files alone.
        QFile::remove(local.filePath(QStringLiteral("wr4711-240611213000.csv")));
        QFile::remove(local.filePath(QStringLiteral("wr4711-240612213000.csv")));
        suite::writeFileBytes(local.filePath(QStringLiteral("spot-20240102.csv")), c.local);
        config.inverterType = TypeSMASpot;
        config.fileFilter = QStringLiteral("spot-*.csv");
        config.account.folder = QStringLiteral("spot");

        const FtpDownloadResult result = run();
        EXPECT_EQ(result.failed, c.failed) << sink.protocolLines.join(u'|').toStdString();
        EXPECT_EQ(readAll(local.filePath(QStringLiteral("spot-20240102.csv"))), c.after);
        EXPECT_EQ(readAll(local.filePath(QStringLiteral("spot-20240103.csv"))), QByteArray("next day\r\n"));
        EXPECT_TRUE(result.downloaded.contains(QStringLiteral("spot-20240103.csv")));
        // The closing line is expected in the failed case too. A failed second fetch of the newest
        // copy is noted and the run goes on, whereas a failed fetch of a missing file stops it.
        EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("FTP download done at   : 12:00:00")));
        if (c.logLine) {
            EXPECT_TRUE(sink.protocolLines.contains(QString::fromUtf8(c.logLine)))
                << sink.protocolLines.join(u'|').toStdString();
        }
        if (c.failed) {
            // Searched for and not taken from the end of the protocol, because the lines of the
            // later file follow it.
            const auto failure =
                std::find_if(sink.protocolLines.begin(), sink.protocolLines.end(), [](const QString &l) {
                    return l.startsWith(QStringLiteral("Exception from FTP command \"get\": "));
                });
            ASSERT_NE(failure, sink.protocolLines.end());
            EXPECT_TRUE(
                failure->endsWith(QStringLiteral(" at file ") + local.filePath(QStringLiteral("spot-20240102.csv"))))
                << failure->toStdString();
        }
        // Hidden names are included, so a replaced, kept or cut copy must not leave a temporary
        // file either.
        EXPECT_EQ(entries(local.path()), (QStringList{"spot-20240102.csv", "spot-20240103.csv"}));
    }
}

// "." and ".." are no file names; a name that merely holds ".." is one.
TEST_F(DownloadRun, DotNamesAreSkippedAndTheLaterFilesArrive)
{
    startServer(
        {QStringLiteral("--fake-name"), QStringLiteral("."), QStringLiteral("--fake-name"), QStringLiteral("..")});
    server->putFile(QStringLiteral("pv/data/wr..csv"), "dots\r\n");
    // Lets the dot names through the mask. With the fixture's own filter they would be dropped as
    // not matching, and the name check would not be tested.
    config.fileFilter = QStringLiteral("*");
    const FtpDownloadResult result = run();
    EXPECT_FALSE(result.failed) << sink.protocolLines.join(u'|').toStdString();
    EXPECT_TRUE(result.downloaded.contains(QStringLiteral("wr..csv")));
    EXPECT_TRUE(result.downloaded.contains(QStringLiteral("wr4711-240615213000.csv")));
    for (const char *line : {"Skipped file name from server: \".\"", "Skipped file name from server: \"..\""})
        EXPECT_TRUE(sink.protocolLines.contains(QString::fromUtf8(line))) << line;
    EXPECT_EQ(readAll(local.filePath(QStringLiteral("wr..csv"))), QByteArray("dots\r\n"));
}

TEST_F(DownloadRun, NoMatchingNameMeansNoLocalSearchAndNoFetch)
{
    startServer();
    // A filter without any mask finds nothing, as in the local search.
    for (const char *filter : {"*.dat", "", " ; "}) {
        // Here an empty filter finds nothing, unlike in FileMask, where a filter without masks
        // accepts every name. The run therefore cannot hand an empty filter to FileMask and take
        // its answer as it is.
        config.fileFilter = QString::fromUtf8(filter);
        sink.protocolLines.clear();
        const FtpDownloadResult result = run();
        EXPECT_FALSE(result.failed) << filter;
        EXPECT_TRUE(result.downloaded.isEmpty()) << filter;
        // After the seven opening lines come the zero count, a blank line and the closing line. A
        // count of local files would stand between them if the local folder had been searched.
        EXPECT_EQ(sink.protocolLines.mid(7),
                  (QStringList{"0 files on FTP server:", "", "FTP download done at   : 12:00:00"}))
            << filter;
    }
    EXPECT_EQ(entries(local.path()).size(), 2);
}

// A power cut right after a run must not leave a day file's name on data
// that never reached the disk: each file is synced under its temporary name,
// before it gets its own, and the folder after the rename.
TEST_F(DownloadRun, DownloadsReachTheDiskBeforeTheirNames)
{
    startServer();
    // Has to exist before run(), or the syncs of the run would not be recorded.
    const SyncWatch watch;
    const FtpDownloadResult result = run();
    ASSERT_EQ(result.downloaded.size(), 3) << sink.protocolLines.join(u'|').toStdString();
    const QStringList synced = watch.syncedPaths();
    // A synced path that holds the final name but is not equal to it is the temporary file. Had
    // the sync come after the rename, the path would be the final one and the check would fail.
    // The temporary name must therefore contain the final name.
    for (const QString &name : result.downloaded) {
        const QString final = QDir(local.path()).filePath(name);
        EXPECT_TRUE(
            std::any_of(synced.begin(), synced.end(), [&](const QString &p) { return p != final && p.contains(name); }))
            << name.toStdString() << " in " << synced.join(u'|').toStdString();
    }
    EXPECT_TRUE(synced.contains(QDir(local.path()).canonicalPath())) << synced.join(u'|').toStdString();
}

// A day file left empty locally (a power cut after a download that was not
// synced) is fetched again when the server holds more; one that is empty on
// the server too stays as it is and is not reported.
TEST_F(DownloadRun, EmptyLocalDayFileIsFetchedAgainWhenTheServerHoldsMore)
{
    startServer();
    // Gives the server an empty file to match an empty local one, the case in which a new fetch
    // could bring nothing.
    server->putFile(QStringLiteral("pv/data/wr4711-240616213000.csv"), QByteArray());
    for (const char *name : {"wr4711-240611213000.csv", "wr4711-240612213000.csv", "wr4711-240616213000.csv"})
        suite::writeFileBytes(local.filePath(QString::fromLatin1(name)), QByteArray());

    const FtpDownloadResult result = run();
    EXPECT_FALSE(result.failed) << sink.protocolLines.join(u'|').toStdString();
    // The server's name differs from the local one in case: the local file
    // is filled, no second file appears.
    EXPECT_EQ(readAll(local.filePath(QStringLiteral("wr4711-240611213000.csv"))),
              readAll(server->homePath(QStringLiteral("pv/data/WR4711-240611213000.CSV"))));
    EXPECT_EQ(readAll(local.filePath(QStringLiteral("wr4711-240612213000.csv"))),
              readAll(server->homePath(QStringLiteral("pv/data/wr4711-240612213000.csv"))));
    EXPECT_EQ(readAll(local.filePath(QStringLiteral("wr4711-240616213000.csv"))), QByteArray());
    // Two refilled files and the three missing ones make five. The result gives the server's
    // spelling, so the first name is in capitals although the local file keeps its own.
    EXPECT_EQ(result.downloaded,
              (QStringList{"WR4711-240611213000.CSV", "wr4711-240612213000.csv", "wr4711-240613213000.csv",
                           "wr4711-240614213000.csv", "wr4711-240615213000.csv"}));
    // Six files: the five days from 240611 to 240615 and the empty 240616. A second file that
    // differed only in case would make seven.
    EXPECT_EQ(entries(local.path()).size(), 6);

    // Filled, they are left alone.
    sink.protocolLines.clear();
    EXPECT_TRUE(run().downloaded.isEmpty()) << sink.protocolLines.join(u'|').toStdString();
}

// A name with a CR inside and a folder whose name matches the filter: the
// transfer library hands the listing over with every CR turned into a line
// end, so the first name arrives cut at its CR, and the server refuses that
// part as it refuses the folder. Both are skipped with a log line, and the
// day files listed after them arrive, on every run.
TEST_F(DownloadRun, OddServerNamesAreSkippedAndTheLaterFilesArrive)
{
    startServer();
    server->putFile(QStringLiteral("odd/pv-240501\r120000"), "cr\r\n");
    QDir(server->homePath()).mkpath(QStringLiteral("odd/pv-240502"));
    server->putFile(QStringLiteral("odd/pv-240503120000"), "day 3\r\n");
    server->putFile(QStringLiteral("odd/pv-240504120000"), "day 4\r\n");
    config.account.folder = QStringLiteral("odd");
    config.fileFilter = QStringLiteral("pv-*");

    // The odd entries stay on the server and are met again in the second pass, where they must be
    // skipped anew. The two day files are fetched in the first pass and found in the second.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        sink.protocolLines.clear();
        const FtpDownloadResult result = run();
        const std::string log = sink.protocolLines.join(u'|').toStdString();
        EXPECT_FALSE(result.failed) << log;
        EXPECT_EQ(result.downloaded, pass == 1 ? (QStringList{"pv-240503120000", "pv-240504120000"}) : QStringList{});
        for (const char *name : {"pv-240501", "pv-240502"}) {
            // The text after the name is the server's own 550 reply, so the skip comes from its
            // refusal and not from the client's name check, which logs "Skipped file name from
            // server".
            const QRegularExpression skipped(
                QStringLiteral("^Skipped file \"%1\" on the server: 550 .+").arg(QString::fromLatin1(name)));
            EXPECT_GE(sink.protocolLines.indexOf(skipped), 0) << name << ": " << log;
        }
        EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("FTP download done at   : 12:00:00"))) << log;
        // `lamps` still holds the states of the first pass, so the last two are compared. An Error
        // before Idle would show up here: a refused name counts as skipped, not as a failed run.
        EXPECT_EQ(lamps.mid(lamps.size() - 2), (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Idle}));
    }
    EXPECT_EQ(readAll(local.filePath(QStringLiteral("pv-240504120000"))), QByteArray("day 4\r\n"));
    EXPECT_EQ(entries(local.path()), (QStringList{"pv-240503120000", "pv-240504120000", "wr4711-240611213000.csv",
                                                  "wr4711-240612213000.csv"}));
}

// A full disk: the run reports the file it could not write, leaves nothing
// under its name, no temporary, and the newest SMA Spot copy as it was.
TEST_F(DownloadRun, AFullDiskLeavesNoFileAndTheLocalCopiesAsTheyWere)
{
    suite::test::FullFileSystem disk;
    if (!disk.available())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    startServer();
    server->putFile(QStringLiteral("spot/spot-20240102.csv"), QByteArray(4096, 'x'));
    server->putFile(QStringLiteral("spot/spot-20240103.csv"), QByteArray(4096, 'y'));
    // Written before fill(), while there is still room. Its 6 bytes are fewer than the server's
    // 4096, so the run tries to replace the copy and does not keep it for its size.
    suite::writeFileBytes(disk.filePath(QStringLiteral("spot-20240102.csv")), "06:00\n");
    disk.fill();
    // Moves the target to the full disk; the files that startServer() put into `local` play no
    // part here.
    config.localDirectory = disk.path();
    config.inverterType = TypeSMASpot;
    config.fileFilter = QStringLiteral("spot-*.csv");
    config.account.folder = QStringLiteral("spot");

    const FtpDownloadResult result = run();
    EXPECT_TRUE(result.failed);
    EXPECT_TRUE(result.downloaded.isEmpty());
    EXPECT_TRUE(sink.status[2].startsWith(QStringLiteral("Exception from FTP command \"get\": ")))
        << sink.status[2].toStdString();
    // The status names the missing day, not the newest local copy: a failed replacement of that
    // copy lets the run go on, while the failure of a missing file ends it and is reported last.
    EXPECT_TRUE(
        sink.status[2].endsWith(QStringLiteral(" at file ") + disk.filePath(QStringLiteral("spot-20240103.csv"))))
        << sink.status[2].toStdString();
    EXPECT_EQ(readAll(disk.filePath(QStringLiteral("spot-20240102.csv"))), QByteArray("06:00\n"));
    // Hidden files are included, so a temporary file would be found. Folders do not count here,
    // unlike in entries().
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"spot-20240102.csv"});
}
