#include "archive.h"

#include "ftpdownload.h"
#include "readingrun.h"

#include "ftptestserver.h"
#include "recordingsink.h"
#include "testdata.h"
#include "textfile.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumora;
using lumora::test::dataPath;
using lumora::test::FtpTestServer;
using lumora::test::RecordingSink;
using lumora::test::sameLines;
using lumora::test::SilentListener;

namespace {

const QStringList kDayFiles{QStringLiteral("plant-230408235500"), QStringLiteral("plant-230409235500"),
                            QStringLiteral("plant-230410235500"), QStringLiteral("plant-230411235500")};

QStringList fileNames(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// An archive run over a copy of a fixture folder, on 2024-04-10 15:00 with
// an archive period of 365 days: 2023-04-10 is the last old day.
class ArchiveRun : public ::testing::Test {
protected:
    ArchiveRun() : sink(QDateTime(QDate(2024, 4, 10), QTime(15, 0)))
    {
        config.dataDirectory = data.path();
        config.fileFilter = QStringLiteral("plant-*");
        config.archivePeriodDays = 365;
        config.minPowerText = QStringLiteral("100");
        client.ReadTimeout = 2000;
        model.ReadFileList = {QStringLiteral("/elsewhere/plant-230411235500")};
        model.DaysHist = {QStringLiteral("from an earlier pass")};
    }

    void copyFixture(const QString &folder, const QStringList &only = {})
    {
        const QDir source(dataPath(QStringLiteral("archive/") + folder));
        for (const QString &name : source.entryList(QDir::Files)) {
            if (name.startsWith(QStringLiteral("expected")) || (!only.isEmpty() && !only.contains(name)))
                continue;
            QFile::copy(source.filePath(name), QDir(data.path()).filePath(name));
            QFile(QDir(data.path()).filePath(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    ArchiveResult run()
    {
        return ArchiveDayFiles(config, model, client, sink, [this](FtpLamp state) { lamps.append(state); });
    }

    // The per-line error of the fixture's bad E_DAY line.
    void takeBadLineError()
    {
        const QStringList errors = sink.takeErrors();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Fehler bei Archivierung: "))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QStringLiteral("xyz"))) << errors[0].toStdString();
    }

    QTemporaryDir data;
    RecordingSink sink;
    ArchiveConfig config;
    DataModel model;
    FtpClient client;
    QList<FtpLamp> lamps;
};

} // namespace

TEST_F(ArchiveRun, OldDaysSummarisedAndRenamedLocally)
{
    copyFixture(QStringLiteral("old_days"));
    const ArchiveResult r = run();
    takeBadLineError();
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.failed);
    const QStringList expected =
        suite::readTextLines(dataPath(QStringLiteral("archive/old_days/expected_days_hist.csv")));
    EXPECT_TRUE(
        sameLines(expected, suite::readTextLines(QDir(data.path()).filePath(QStringLiteral("arch_days_hist.csv")))));
    EXPECT_EQ(model.DaysHist, expected);
    EXPECT_TRUE(model.ReadFileList.isEmpty());
    EXPECT_EQ(fileNames(data.path()),
              (QStringList{"arch_days_hist.csv", "arch_plant-230408235500", "arch_plant-230409235500",
                           "arch_plant-230410235500", "plant-230411235500"}));
    EXPECT_EQ(sink.protocolLines.first(), QStringLiteral("Archive up to 2023-04-10"));
    EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("plant-230410235500 --> arch_plant-230410235500")));
    // No FTP: the lamp is never touched.
    EXPECT_TRUE(lamps.isEmpty());
}

TEST_F(ArchiveRun, TheLastFileWaitsForTheNextDay)
{
    // Without the 2023-04-11 file the 2023-04-10 day never ends.
    copyFixture(QStringLiteral("old_days"), kDayFiles.mid(0, 3));
    run();
    takeBadLineError();
    EXPECT_EQ(fileNames(data.path()), (QStringList{"arch_days_hist.csv", "arch_plant-230408235500",
                                                   "arch_plant-230409235500", "plant-230410235500"}));
    EXPECT_EQ(model.DaysHist, (QStringList{"2023-04-08;3650;21480;07:05;18:40", "2023-04-09;4000;18250;07:00;12:00"}));

    // One day in two files and nothing after it: neither file leaves the
    // reading set, since the day has no summary yet.
    QTemporaryDir other;
    config.dataDirectory = other.path();
    for (const char *latin : {"plant-230408120000", "plant-230408235500"}) {
        const QString name = QString::fromLatin1(latin);
        QFile::copy(dataPath(QStringLiteral("archive/one_day_two_files/") + name), QDir(other.path()).filePath(name));
    }
    const ArchiveResult r = run();
    EXPECT_TRUE(r.archived.isEmpty());
    EXPECT_EQ(fileNames(other.path()), (QStringList{"plant-230408120000", "plant-230408235500"}));
}

TEST_F(ArchiveRun, ASingleFileOnlySavesTheSummariesAgain)
{
    copyFixture(QStringLiteral("old_days"),
                {QStringLiteral("plant-230408235500"), QStringLiteral("arch_days_hist.csv")});
    const ArchiveResult r = run();
    EXPECT_TRUE(r.archived.isEmpty());
    EXPECT_EQ(suite::readTextLines(QDir(data.path()).filePath(QStringLiteral("arch_days_hist.csv"))),
              QStringList{"2023-04-01;3000;15000;07:10;19:20"});
}

TEST_F(ArchiveRun, SummariesThatCannotBeSavedRenameNothing)
{
    copyFixture(QStringLiteral("old_days"), kDayFiles);
    // A folder where the summary file belongs: it cannot be replaced.
    QDir(data.path()).mkpath(QStringLiteral("arch_days_hist.csv/keep"));
    const ArchiveResult r = run();
    takeBadLineError();
    EXPECT_TRUE(r.failed);
    EXPECT_TRUE(r.archived.isEmpty());
    EXPECT_EQ(fileNames(data.path()), kDayFiles);
    EXPECT_TRUE(sink.status[2].startsWith(QStringLiteral("Exception during archive files: ")));
    EXPECT_TRUE(model.DaysHist.isEmpty());
}

TEST_F(ArchiveRun, OtherInputTypesAreLeftAlone)
{
    copyFixture(QStringLiteral("old_days"));
    config.inverterType = 1;
    const ArchiveResult r = run();
    EXPECT_FALSE(r.started);
    EXPECT_EQ(fileNames(data.path()).size(), 5);
    EXPECT_EQ(model.ReadFileList.size(), 1);
}

TEST_F(ArchiveRun, ServerFilesRenamedAfterTheLocalOnesAndSummaryUploaded)
{
    FtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    copyFixture(QStringLiteral("old_days"));
    // The server lacks the 2023-04-09 file and holds a file of another mask.
    for (const QString &name : {kDayFiles[0], kDayFiles[2], kDayFiles[3]})
        server.putFile(QStringLiteral("dw/") + name, "day file");
    server.putFile(QStringLiteral("dw/other-230408235500"), "x");
    config.ftpAllowed = true;
    config.account = {server.host(), FtpTestServer::user, FtpTestServer::password, QStringLiteral("dw")};

    const ArchiveResult r = run();
    takeBadLineError();
    EXPECT_EQ(r.archived.size(), 3);
    EXPECT_EQ(QDir(server.homePath(QStringLiteral("dw"))).entryList(QDir::Files, QDir::Name),
              (QStringList{"arch_days_hist.csv", "arch_plant-230408235500", "arch_plant-230410235500",
                           "other-230408235500", "plant-230411235500"}));
    EXPECT_EQ(suite::readFileBytes(server.homePath(QStringLiteral("dw/arch_days_hist.csv"))),
              suite::readFileBytes(QDir(data.path()).filePath(QStringLiteral("arch_days_hist.csv"))));
    EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("arch_days_hist.csv uploaded")));
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Upload, FtpLamp::Idle}));
    EXPECT_FALSE(client.Connected());
}

TEST_F(ArchiveRun, AnUnreachableServerChangesNothing)
{
    SilentListener silent;
    copyFixture(QStringLiteral("old_days"));
    config.ftpAllowed = true;
    config.account = {silent.host(), FtpTestServer::user, FtpTestServer::password, QString()};
    client.ReadTimeout = 1000;
    const QStringList histBefore = model.DaysHist;

    const ArchiveResult r = run();
    EXPECT_FALSE(r.started);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(fileNames(data.path()).size(), 5);
    EXPECT_EQ(suite::readTextLines(QDir(data.path()).filePath(QStringLiteral("arch_days_hist.csv"))),
              QStringList{"2023-04-01;3000;15000;07:10;19:20"});
    EXPECT_EQ(model.DaysHist, histBefore);
    EXPECT_EQ(model.ReadFileList.size(), 1);
    EXPECT_TRUE(sink.status[2].startsWith(QStringLiteral("Exception during archive files: ")));
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Error, FtpLamp::Idle}));
}

TEST_F(ArchiveRun, TheProgramsOwnFilesAreNeverArchived)
{
    // A filter that matches everything finds the summary file, a raw state
    // and a backup pair as well.
    copyFixture(QStringLiteral("old_days"));
    const QDir dir(data.path());
    const QStringList own{"20240409_rawdata.csv", "arch_20240409_days_hist.csv", "rawdata.csv"};
    for (const QString &name : own)
        suite::writeTextLines(dir.filePath(name),
                              {QStringLiteral("2023-04-08;12:00;3650;8000;25;3000;1000;0;0;0;0;230;5000;300;2000;0")});
    config.fileFilter = QStringLiteral("*");
    const ArchiveResult r = run();
    takeBadLineError();
    EXPECT_EQ(r.archived, kDayFiles.mid(0, 3));
    EXPECT_EQ(fileNames(data.path()),
              (QStringList{"20240409_rawdata.csv", "arch_20240409_days_hist.csv", "arch_days_hist.csv",
                           "arch_plant-230408235500", "arch_plant-230409235500", "arch_plant-230410235500",
                           "plant-230411235500", "rawdata.csv"}));
    EXPECT_EQ(model.DaysHist,
              suite::readTextLines(dataPath(QStringLiteral("archive/old_days/expected_days_hist.csv"))));
}

TEST_F(ArchiveRun, ALocalRenameThatFailsIsLoggedAndTheRunGoesOn)
{
    copyFixture(QStringLiteral("old_days"));
    // Something already stands under the archived name.
    QDir(data.path()).mkpath(QStringLiteral("arch_plant-230409235500/keep"));
    const ArchiveResult r = run();
    takeBadLineError();
    EXPECT_EQ(r.archived, (QStringList{"plant-230408235500", "plant-230410235500"}));
    EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("Rename plant-230409235500 not successful!")));
    EXPECT_TRUE(QFileInfo(QDir(data.path()).filePath(QStringLiteral("plant-230409235500"))).isFile());
}

// The server refuses to rename a file once: later runs neither fetch it
// again nor summarise its day twice, and try the server rename again.
TEST_F(ArchiveRun, AServerRenameThatFailedIsTriedAgainAndTheDayCountsOnce)
{
    FtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    copyFixture(QStringLiteral("old_days"));
    for (const QString &name : kDayFiles)
        server.putFile(QStringLiteral("dw/") + name, "day file");
    // A folder under the archived name makes the server refuse the rename.
    server.putFile(QStringLiteral("dw/arch_plant-230408235500/keep"), "x");
    config.ftpAllowed = true;
    config.account = {server.host(), FtpTestServer::user, FtpTestServer::password, QStringLiteral("dw")};
    const QStringList expectedHist =
        suite::readTextLines(dataPath(QStringLiteral("archive/old_days/expected_days_hist.csv")));
    const QString histPath = QDir(data.path()).filePath(QStringLiteral("arch_days_hist.csv"));

    run();
    takeBadLineError();
    EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("FTP Rename plant-230408235500 not successful!")));
    EXPECT_TRUE(QFileInfo::exists(server.homePath(QStringLiteral("dw/plant-230408235500"))));
    EXPECT_EQ(suite::readTextLines(histPath), expectedHist);

    // The next reading run's download leaves the archived day alone.
    FtpDownloadConfig download{true, false, config.account, config.fileFilter, data.path(), TypeTLXPro, false, 1};
    FtpClient downloader;
    const FtpDownloadResult fetched = DownloadMissingFiles(download, downloader, sink, {});
    EXPECT_FALSE(fetched.failed) << sink.protocolLines.join(u'|').toStdString();
    EXPECT_TRUE(fetched.downloaded.isEmpty()) << fetched.downloaded.join(u' ').toStdString();
    EXPECT_EQ(FindDayFiles(data.path(), config.fileFilter), QStringList{QDir(data.path()).filePath(kDayFiles[3])});

    // Still refused: tried again, nothing added.
    sink.protocolLines.clear();
    run();
    EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("FTP Rename plant-230408235500 not successful!")));
    EXPECT_EQ(suite::readTextLines(histPath), expectedHist);
    EXPECT_EQ(model.DaysHist, expectedHist);

    // Once the server takes it, the name is archived there too.
    ASSERT_TRUE(QDir(server.homePath(QStringLiteral("dw/arch_plant-230408235500"))).removeRecursively());
    sink.protocolLines.clear();
    run();
    EXPECT_FALSE(sink.protocolLines.contains(QStringLiteral("FTP Rename plant-230408235500 not successful!")));
    EXPECT_EQ(QDir(server.homePath(QStringLiteral("dw"))).entryList(QDir::Files, QDir::Name),
              (QStringList{"arch_days_hist.csv", "arch_plant-230408235500", "arch_plant-230409235500",
                           "arch_plant-230410235500", "plant-230411235500"}));
    EXPECT_EQ(suite::readTextLines(histPath), expectedHist);
}

// A folder left by earlier runs: the server's copy of an archived file was
// fetched again and stands beside the archived one.
TEST_F(ArchiveRun, ARunRepeatedWithTheArchivedCopyPresentAddsNothing)
{
    FtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    copyFixture(QStringLiteral("old_days"));
    const QDir dir(data.path());
    const QStringList expectedHist =
        suite::readTextLines(dataPath(QStringLiteral("archive/old_days/expected_days_hist.csv")));
    suite::writeTextLines(dir.filePath(QStringLiteral("arch_days_hist.csv")), expectedHist.mid(0, 2));
    QFile::copy(dir.filePath(kDayFiles[0]), dir.filePath(QStringLiteral("arch_") + kDayFiles[0]));
    server.putFile(QStringLiteral("dw/") + kDayFiles[0], "day file");
    config.ftpAllowed = true;
    config.account = {server.host(), FtpTestServer::user, FtpTestServer::password, QStringLiteral("dw")};

    QStringList afterFirst;
    for (int pass = 0; pass < 2; ++pass) {
        sink.protocolLines.clear();
        run();
        if (pass == 0)
            takeBadLineError();
        EXPECT_FALSE(sink.protocolLines.contains(QStringLiteral("Rename plant-230408235500 not successful!")));
        const QStringList hist = suite::readTextLines(dir.filePath(QStringLiteral("arch_days_hist.csv")));
        // 2023-04-08 keeps its one line; the days after it are added once.
        EXPECT_EQ(hist.mid(0, 2), expectedHist.mid(0, 2)) << pass;
        EXPECT_EQ(hist.filter(QStringLiteral("2023-04-08;")).size(), 1) << pass;
        EXPECT_EQ(hist.size(), 4) << pass;
        if (pass == 0)
            afterFirst = hist;
        else
            EXPECT_EQ(hist, afterFirst);
    }
    // Nothing the user had is gone; the server's name is archived.
    EXPECT_TRUE(QFileInfo(dir.filePath(kDayFiles[0])).isFile());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("arch_") + kDayFiles[0])).isFile());
    EXPECT_EQ(QDir(server.homePath(QStringLiteral("dw"))).entryList(QDir::Files, QDir::Name),
              (QStringList{"arch_days_hist.csv", "arch_plant-230408235500"}));
}

// A data line whose TIMESTAMP holds no real day (a day that does not exist,
// or a quoted field with the separator in it) is an error of that line: it
// starts no day, and every summary stays a record of five fields.
TEST(ArchiveScan, LinesWithoutARealDayAreErrorsOfTheirLine)
{
    QTemporaryDir dir;
    const QDir source(dataPath(QStringLiteral("archive/old_days")));
    QStringList files;
    for (const char *name : {"plant-230408235500", "plant-230409235500"}) {
        QStringList lines = suite::readTextLines(source.filePath(QString::fromLatin1(name)));
        if (files.isEmpty()) {
            const QString good = lines[7];
            lines.insert(8, QString(good).replace(QStringLiteral("2023-04-08"), QStringLiteral("2023-02-31")));
            lines.insert(9, QString(good).replace(QStringLiteral("2023-04-08 "), QStringLiteral("\"2023;04;08\" ")));
        }
        files << dir.filePath(QString::fromLatin1(name));
        suite::writeTextLines(files.last(), lines);
    }
    RecordingSink sink;
    const ArchiveScan scan = ScanDayFiles(
        files, QStringLiteral("100"), [] { return 73000.0; }, sink);
    EXPECT_EQ(scan.summaries, QStringList{QStringLiteral("2023-04-08;3650;21480;07:05;18:40")});
    const QStringList errors = sink.takeErrors();
    ASSERT_EQ(errors.size(), 2);
    for (const QString &e : errors)
        EXPECT_TRUE(e.startsWith(QStringLiteral("Fehler bei Archivierung: "))) << e.toStdString();
}
