#include "archive.h"

#include "ftpdownload.h"
#include "fullfilesystem.h"
#include "readingrun.h"

#include "ftptestserver.h"
#include "recordingsink.h"
#include "testdata.h"
#include "textfile.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumora;
using lumora::test::dataPath;
using lumora::test::Files;
using lumora::test::filesOf;
using lumora::test::FtpTestServer;
using lumora::test::putFiles;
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

QStringList sorted(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

std::string namesOf(const Files &files)
{
    return files.keys().join(u' ').toStdString();
}

// What a run leaves: the data directory and the server's folder.
struct Disk {
    Files local;
    Files server;
};

// Sets the archive's step hook for one scope.
class StepHook {
public:
    explicit StepHook(std::function<void()> hook) { SetArchiveStepHook(std::move(hook)); }
    ~StepHook() { SetArchiveStepHook({}); }
    StepHook(const StepHook &) = delete;
    StepHook &operator=(const StepHook &) = delete;
};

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

    // Copies a fixture folder's files (or only the named ones) into the data
    // directory, or into the folder `to`.
    void copyFixture(const QString &folder, const QStringList &only = {}, const QString &to = {})
    {
        const QDir source(dataPath(QStringLiteral("archive/") + folder));
        const QDir target(to.isEmpty() ? data.path() : to);
        for (const QString &name : source.entryList(QDir::Files)) {
            if (name.startsWith(QStringLiteral("expected")) || (!only.isEmpty() && !only.contains(name)))
                continue;
            QFile::copy(source.filePath(name), target.filePath(name));
            QFile(target.filePath(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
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

// With a filter that matches everything (or a mask that a note happens to
// match), only the files that hold the days the archive summarises are
// renamed: the owner's page, notes, portal files, a colour scheme and the
// FTP protocol keep their names.
TEST_F(ArchiveRun, FilesThatHoldNoDayKeepTheirNames)
{
    const QStringList others = QDir(dataPath(QStringLiteral("archive/not_day_files"))).entryList(QDir::Files);
    for (const char *filter : {"*", "plant-*"}) {
        QTemporaryDir folder;
        config.dataDirectory = folder.path();
        config.fileFilter = QString::fromLatin1(filter);
        copyFixture(QStringLiteral("old_days"), {}, folder.path());
        copyFixture(QStringLiteral("not_day_files"), {}, folder.path());
        const ArchiveResult r = run();
        takeBadLineError();
        EXPECT_EQ(r.archived, kDayFiles.mid(0, 3)) << filter;
        QStringList expected = others;
        expected << "arch_days_hist.csv"
                 << "arch_plant-230408235500"
                 << "arch_plant-230409235500"
                 << "arch_plant-230410235500"
                 << "plant-230411235500";
        EXPECT_EQ(fileNames(folder.path()), sorted(expected)) << filter;
        EXPECT_EQ(model.DaysHist,
                  suite::readTextLines(dataPath(QStringLiteral("archive/old_days/expected_days_hist.csv"))))
            << filter;
    }
}

// A filter that matches the archived names as well: an archived day is
// neither summarised again nor renamed a second time, and the reading run
// does not read it beside its summary.
TEST_F(ArchiveRun, ArchivedFilesAreNeverReadNorArchivedAgain)
{
    const QStringList expectedHist =
        suite::readTextLines(dataPath(QStringLiteral("archive/old_days/expected_days_hist.csv")));
    for (const char *filter : {"*", "*-*", "*plant-*"}) {
        QTemporaryDir folder;
        config.dataDirectory = folder.path();
        config.fileFilter = QString::fromLatin1(filter);
        copyFixture(QStringLiteral("old_days"), {}, folder.path());
        copyFixture(QStringLiteral("archived_day"), {}, folder.path());
        const QString histPath = QDir(folder.path()).filePath(QStringLiteral("arch_days_hist.csv"));
        const QStringList archivedNames{"arch_days_hist.csv",      "arch_plant-230401235500", "arch_plant-230408235500",
                                        "arch_plant-230409235500", "arch_plant-230410235500", "plant-230411235500"};
        for (int pass = 0; pass < 2; ++pass) {
            run();
            if (pass == 0)
                takeBadLineError();
            EXPECT_TRUE(sameLines(expectedHist, suite::readTextLines(histPath))) << filter << " pass " << pass;
            EXPECT_EQ(fileNames(folder.path()), archivedNames) << filter << " pass " << pass;
        }

        ReadingRunConfig reading;
        reading.directory = folder.path();
        reading.filter = config.fileFilter;
        DataModel fresh;
        RunReadingPass(reading, fresh, sink);
        EXPECT_EQ(fresh.ReadFileList, QStringList{QDir(folder.path()).filePath(kDayFiles[3])}) << filter;
        EXPECT_EQ(fresh.DaysHist, expectedHist) << filter;
        EXPECT_EQ(fresh.RawData.size(), 1) << filter;
    }
}

// The same on the server: with "*" the server's archived files and its
// summary file are neither fetched (a fetch would continue the local copy)
// nor renamed again.
TEST_F(ArchiveRun, ArchivedNamesOnTheServerAreNeitherFetchedNorRenamedAgain)
{
    FtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    copyFixture(QStringLiteral("old_days"));
    copyFixture(QStringLiteral("archived_day"));
    for (const QString &name : kDayFiles)
        server.putFile(QStringLiteral("dw/") + name, "day file");
    server.putFile(QStringLiteral("dw/arch_plant-230401235500"), "archived day file");
    server.putFile(QStringLiteral("dw/arch_days_hist.csv"), "2023-04-01;3000;15000;07:10;19:20\nan older copy\n");
    config.ftpAllowed = true;
    config.fileFilter = QStringLiteral("*");
    config.account = {server.host(), FtpTestServer::user, FtpTestServer::password, QStringLiteral("dw")};
    const QString histPath = QDir(data.path()).filePath(QStringLiteral("arch_days_hist.csv"));
    const QByteArray histBefore = lumora::test::readAll(histPath);

    FtpDownloadConfig download{true, false, config.account, config.fileFilter, data.path(), TypeTLXPro, false, 1};
    FtpClient downloader;
    const FtpDownloadResult fetched = DownloadMissingFiles(download, downloader, sink, {});
    EXPECT_FALSE(fetched.failed) << sink.protocolLines.join(u'|').toStdString();
    EXPECT_TRUE(fetched.downloaded.isEmpty()) << fetched.downloaded.join(u' ').toStdString();
    EXPECT_EQ(lumora::test::readAll(histPath), histBefore);

    run();
    takeBadLineError();
    const QStringList expected{"arch_days_hist.csv",      "arch_plant-230401235500", "arch_plant-230408235500",
                               "arch_plant-230409235500", "arch_plant-230410235500", "plant-230411235500"};
    EXPECT_EQ(fileNames(data.path()), expected);
    EXPECT_EQ(QDir(server.homePath(QStringLiteral("dw"))).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_EQ(suite::readTextLines(histPath),
              suite::readTextLines(dataPath(QStringLiteral("archive/old_days/expected_days_hist.csv"))));
}

// Every state a run killed after one of the archive's steps leaves behind
// (the step hook records each), and the state before the first step: the
// next archive ends exactly as an archive that was never interrupted, and
// the next reading run finds either the archive done (once its summaries
// were saved) or not begun, never days both summarised and still read. A
// stop while the next run completes the archive is recovered the same way.
TEST_F(ArchiveRun, AnArchiveStoppedAfterAnyStepIsCompletedByTheNextRun)
{
    FtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    copyFixture(QStringLiteral("old_days"));
    // The line the reader refuses is mended, so that a reading run over
    // every day file goes through.
    const QDir dir(data.path());
    const QString day10 = dir.filePath(kDayFiles[2]);
    suite::writeFileBytes(day10, suite::readFileBytes(day10).replace("x.yz", "0.070"));
    for (const QString &name : kDayFiles)
        server.putFile(QStringLiteral("dw/") + name, suite::readFileBytes(dir.filePath(name)));
    server.putFile(QStringLiteral("dw/arch_days_hist.csv"),
                   suite::readFileBytes(dir.filePath(QStringLiteral("arch_days_hist.csv"))));
    config.ftpAllowed = true;
    config.account = {server.host(), FtpTestServer::user, FtpTestServer::password, QStringLiteral("dw")};
    const QString serverDir = server.homePath(QStringLiteral("dw"));
    const auto disk = [&] { return Disk{filesOf(data.path()), filesOf(serverDir)}; };
    const auto put = [&](const Disk &d) {
        ASSERT_TRUE(putFiles(data.path(), d.local));
        ASSERT_TRUE(putFiles(serverDir, d.server));
    };
    const auto summaryOf = [](const Disk &d) {
        return suite::splitLines(QString::fromUtf8(d.local.value(QStringLiteral("arch_days_hist.csv"))));
    };

    const Disk before = disk();
    QList<Disk> stops{before};
    {
        const StepHook hook([&] { stops.append(disk()); });
        run();
    }
    const Disk archived = disk();
    // Three files renamed here and there, the summaries saved and uploaded.
    ASSERT_GE(stops.size(), 9) << stops.size();
    EXPECT_EQ(namesOf(archived.local), "arch_days_hist.csv arch_plant-230408235500 arch_plant-230409235500 "
                                       "arch_plant-230410235500 plant-230411235500");
    EXPECT_EQ(archived.server, archived.local);

    // What a fresh reading run makes of a finished state.
    const auto readingRun = [&](DataModel &m) {
        ReadingRunConfig reading;
        reading.directory = data.path();
        reading.filter = config.fileFilter;
        RunReadingPass(reading, m, sink);
    };
    const auto readState = [&](const Disk &d) {
        put(d);
        DataModel m;
        readingRun(m);
        return m;
    };
    const DataModel readBefore = readState(before);
    const DataModel readArchived = readState(archived);

    const auto expectArchived = [&](const QString &what) {
        const Disk now = disk();
        EXPECT_EQ(namesOf(now.local), namesOf(archived.local)) << what.toStdString();
        EXPECT_TRUE(now.local == archived.local) << what.toStdString();
        EXPECT_EQ(namesOf(now.server), namesOf(archived.server)) << what.toStdString();
        EXPECT_TRUE(now.server == archived.server) << what.toStdString();
    };

    for (qsizetype i = 0; i < stops.size(); ++i) {
        const Disk &stop = stops[i];
        const bool saved = summaryOf(stop) == summaryOf(archived);
        const QString at = QStringLiteral("stopped after step %1").arg(i);

        // The next archive, and each stop of that archive followed by one
        // more archive.
        QList<Disk> again;
        put(stop);
        {
            const StepHook hook([&] { again.append(disk()); });
            run();
        }
        expectArchived(at + QStringLiteral(", next archive"));
        EXPECT_TRUE(sameLines(summaryOf(archived), model.DaysHist)) << at.toStdString();
        for (qsizetype j = 0; j < again.size(); ++j) {
            put(again[j]);
            run();
            expectArchived(at + QStringLiteral(", next archive stopped after its step %1, one more archive").arg(j));
        }

        // The next reading run, and each stop of that run followed by one
        // more reading run.
        const DataModel &reference = saved ? readArchived : readBefore;
        const Disk &result = saved ? archived : before;
        QList<Disk> whileReading;
        put(stop);
        DataModel m;
        {
            const StepHook hook([&] { whileReading.append(disk()); });
            readingRun(m);
        }
        const QString reading = at + QStringLiteral(", next reading run");
        EXPECT_EQ(namesOf(disk().local), namesOf(result.local)) << reading.toStdString();
        EXPECT_TRUE(disk().local == result.local) << reading.toStdString();
        EXPECT_EQ(m.DaysHist, reference.DaysHist) << reading.toStdString();
        EXPECT_EQ(m.ReadFileList, reference.ReadFileList) << reading.toStdString();
        EXPECT_EQ(m.RawData.toStringList(), reference.RawData.toStringList()) << reading.toStdString();
        for (qsizetype j = 0; j < whileReading.size(); ++j) {
            put(whileReading[j]);
            DataModel next;
            readingRun(next);
            const QString more = reading + QStringLiteral(" stopped after its step %1, one more").arg(j);
            EXPECT_TRUE(disk().local == result.local) << more.toStdString() << ": " << namesOf(disk().local);
            EXPECT_EQ(next.DaysHist, reference.DaysHist) << more.toStdString();
            EXPECT_EQ(next.RawData.toStringList(), reference.RawData.toStringList()) << more.toStdString();
        }
    }
}

// With the file system full the summary file keeps its lines and no day
// file is renamed; the failed write is reported as the archive reports its
// failures. Twice: with no room at all, and with room for a small file but
// not for the summaries.
TEST_F(ArchiveRun, AFullDiskKeepsTheSummariesAndRenamesNothing)
{
    QStringList oldHist;
    for (int day = 0; day < 300; ++day)
        oldHist << QDate(2021, 1, 1).addDays(day).toString(QStringLiteral("yyyy-MM-dd"))
                       + QStringLiteral(";3000;15000;07:10;19:20");
    for (const qint64 room : {qint64(0), qint64(4096)}) {
        suite::test::FullFileSystem disk(256 * 1024);
        if (!disk.available())
            GTEST_SKIP() << disk.whyUnavailable().toStdString();
        config.dataDirectory = disk.path();
        const QDir dir(disk.path());
        const QDir source(dataPath(QStringLiteral("archive/old_days")));
        for (const QString &name : kDayFiles)
            ASSERT_TRUE(QFile::copy(source.filePath(name), dir.filePath(name)));
        const QString histPath = dir.filePath(QStringLiteral("arch_days_hist.csv"));
        suite::writeTextLines(histPath, oldHist);
        const QByteArray histBefore = lumora::test::readAll(histPath);
        const QStringList namesBefore = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        disk.fill(room);
        sink.protocolLines.clear();

        const ArchiveResult r = run();
        takeBadLineError();
        EXPECT_TRUE(r.failed) << room;
        EXPECT_TRUE(r.archived.isEmpty()) << room;
        EXPECT_EQ(lumora::test::readAll(histPath), histBefore) << room;
        EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name), namesBefore) << room;
        EXPECT_EQ(model.DaysHist, oldHist) << room;
        EXPECT_TRUE(sink.status[2].startsWith(QStringLiteral("Exception during archive files: ")))
            << room << " " << sink.status[2].toStdString();
        EXPECT_TRUE(sink.protocolLines.contains(sink.status[2])) << room;
    }
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The address space the process has mapped, from /proc/self/status.
qint64 mappedBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Counts the errors of a scan in a child process, where a test's sink
// cannot report.
class CountingSink : public NullSink {
public:
    void reportError(const QString &message) override
    {
        if (errors++ == 0)
            first = message;
    }
    int errors = 0;
    QString first;
};

} // namespace

// A day file of the head lines and one line of ten million separators. The
// scan looks at the first fields of a line only, so such a line is one bad
// line like any other and costs what its text costs, not a field per
// separator: the scan runs in a child whose address space may grow by no
// more than 100 MB (a field list of the whole line alone takes 160 MB).
TEST(ArchiveScan, ALineOfTenMillionSeparatorsIsOneBadLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant-230408235500"));
    const QList<QByteArray> head =
        suite::readFileBytes(dataPath(QStringLiteral("archive/old_days/plant-230408235500"))).split('\n').mid(0, 6);
    QByteArray bytes = head.join('\n') + '\n';
    bytes += QByteArray(10'000'000, ';');
    bytes += "\n[wr_ende]\n";
    suite::writeFileBytes(path, bytes);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!kSanitized) {
            const rlimit limit{rlim_t(mappedBytes() + 100 * 1024 * 1024), RLIM_INFINITY};
            if (mappedBytes() < 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(3);
        }
        try {
            CountingSink counting;
            const ArchiveScan scan = ScanDayFiles(
                {path}, QStringLiteral("100"), [] { return 73000.0; }, counting);
            const bool right = scan.summaries.isEmpty() && scan.complete.isEmpty() && counting.errors == 1
                               && counting.first.startsWith(QStringLiteral("Fehler bei Archivierung: "))
                               && counting.first.size() < 200;
            ::_exit(right ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the scan died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong result, 2: out of its 100 MB, 3: no limit could be set";
}

// A journal that is not one the archive wrote (damaged, or naming paths
// outside the data directory) renames nothing; it is reported and removed,
// and the reading run goes on with the files as they are.
TEST(ArchiveJournal, ADamagedJournalRenamesNothing)
{
    const char *journals[] = {
        "arch_days_hist.csv;2\n2023-04-02;1;1;12:00;12:00\nplant-230411235500\n",
        "arch_days_hist.csv;2;x\n2023-04-02;1;1;12:00;12:00\nplant-230411235500\n",
        "arch_days_hist.csv;2;3\n2023-04-02;1;1;12:00;12:00\nplant-230411235500\n",
        "arch_days_hist.csv;2;1\n2023-04-02;1;1;12:00;12:00\n../plant-230411235500\n",
        "arch_days_hist.csv;2;1\n2023-04-02;1;1;12:00;12:00\n..\n",
        "arch_days_hist.csv;2;1\n2023-04-02;1;1;12:00;12:00\narch_plant-230411235500\n",
    };
    for (const char *journal : journals) {
        QTemporaryDir dir;
        const QDir data(dir.path());
        QFile::copy(dataPath(QStringLiteral("archive/old_days/plant-230411235500")),
                    data.filePath(QStringLiteral("plant-230411235500")));
        suite::writeFileBytes(data.filePath(QStringLiteral("arch_days_hist.csv")),
                              "2023-04-01;3000;15000;07:10;19:20\n2023-04-02;1;1;12:00;12:00\n");
        suite::writeFileBytes(data.filePath(kArchiveJournalName), journal);
        RecordingSink sink;
        ReadingRunConfig reading;
        reading.directory = dir.path();
        reading.filter = QStringLiteral("plant-*");
        DataModel model;

        RunReadingPass(reading, model, sink);
        EXPECT_EQ(fileNames(dir.path()), (QStringList{"arch_days_hist.csv", "plant-230411235500"})) << journal;
        EXPECT_FALSE(QFileInfo::exists(data.filePath(kArchiveJournalName))) << journal;
        EXPECT_EQ(sink.protocolLines.first(),
                  QStringLiteral("Exception during archive files: the journal of pending renames is damaged"))
            << journal;
        EXPECT_EQ(model.ReadFileList.size(), 1) << journal;
    }
}
