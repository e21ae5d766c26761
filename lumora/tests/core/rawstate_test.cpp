/*
 * Checks saving and loading of the raw state, which is a pair of files, rawdata.csv and
 * arch_days_hist.csv, and of the backup, whose file names carry the day before the sink's date.
 * The rule behind most tests is all or nothing: a failed save leaves the files of the last save,
 * and a failed load leaves the lists of the model. Saves report through their return value and the
 * sink, loads by throwing suite::FileError. The tests build a DataModel from samples() and kHist,
 * and compare files, lists and messages afterwards.
 */
#include "rawstate.h"

#include "errors.h"
#include "fullfilesystem.h"
#include "recordingsink.h"
#include "testdata.h"
#include "textfile.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumora;
using lumora::test::RecordingSink;
using lumora::test::sameLines;

namespace {

// One sample a minute from 06:00 on: index 100 gives 07:40 with an energy of 1000. Keep the count
// at 1080 or below, since index 1080 would give hour 24, which the loader refuses.
QStringList samples(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("2024-05-17;%1:%2;100;%3;20;0;0;0;0;0;0;230;5000;300;2000;0")
                         .arg(6 + i / 60, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0'))
                         .arg(i * 10));
    return lines;
}

const QStringList kHist{QStringLiteral("2023-04-08;3650;21480;07:05;18:40")};

} // namespace

TEST(RawState, SavedAndLoadedBackAsAPair)
{
    QTemporaryDir dir;
    RecordingSink sink;
    DataModel model;
    // One sample more than the 100 that count as too few.
    model.RawData = samples(101);
    model.DaysHist = kHist;
    ASSERT_TRUE(SaveRawData(model, dir.path(), sink));
    EXPECT_EQ(sink.status[2],
              QStringLiteral("Rohdaten gespeichert in: ") + dir.filePath(QStringLiteral("rawdata.csv")));
    EXPECT_TRUE(sameLines(model.RawData, suite::readTextLines(dir.filePath(QStringLiteral("rawdata.csv")))));
    EXPECT_TRUE(sameLines(kHist, suite::readTextLines(dir.filePath(QStringLiteral("arch_days_hist.csv")))));

    DataModel loaded;
    // Loading must replace the list; if it appended, this entry would still be there.
    loaded.DaysHist = {QStringLiteral("stale")};
    LoadRawData(loaded, dir.path());
    EXPECT_EQ(loaded.RawData, model.RawData);
    EXPECT_EQ(loaded.DaysHist, kHist);

    // A later state without summaries must not be loaded with the older
    // summaries beside it.
    model.DaysHist.clear();
    // Saving without summaries has to delete the older summary file, or the next load would pair
    // it with newer samples.
    ASSERT_TRUE(SaveRawData(model, dir.path(), sink));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("arch_days_hist.csv"))));
    // Filled again on purpose: a load that merely skipped the absent summary file would leave this
    // entry standing.
    loaded.DaysHist = kHist;
    LoadRawData(loaded, dir.path());
    EXPECT_TRUE(loaded.DaysHist.isEmpty());
}

TEST(RawState, HundredSamplesAreTooFew)
{
    RecordingSink sink;
    DataModel model;
    model.RawData = samples(100);
    EXPECT_FALSE(EnoughSamplesToSave(model, sink));
    EXPECT_EQ(sink.status[2], res::msgdatsp);

    QTemporaryDir dir;
    // SaveBackup applies the limit itself, so a caller need not ask EnoughSamplesToSave first.
    EXPECT_FALSE(SaveBackup(model, dir.path(), sink));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    model.RawData = samples(101);
    EXPECT_TRUE(EnoughSamplesToSave(model, sink));
}

TEST(RawState, FailuresLeaveTheOldFilesAndSayWhy)
{
    QTemporaryDir dir;
    RecordingSink sink;
    DataModel model;
    model.RawData = samples(101);
    model.DaysHist = kHist;

    // No such program directory.
    EXPECT_FALSE(SaveRawData(model, dir.filePath(QStringLiteral("missing")), sink));
    EXPECT_EQ(sink.status[2], res::msgnosave);
    // The log holds the general message first and then the reason with the path. The size is
    // asserted because both entries are indexed next.
    ASSERT_GE(sink.protocolLines.size(), 2);
    EXPECT_EQ(sink.protocolLines[0], res::msgnosave);
    EXPECT_TRUE(sink.protocolLines[1].contains(QStringLiteral("missing")));

    // The summaries cannot be written (a folder holds their name): the
    // samples keep their older file too.
    suite::writeTextLines(dir.filePath(QStringLiteral("rawdata.csv")), {QStringLiteral("older")});
    // The subfolder x keeps the folder from being empty, so it can be neither replaced by a file
    // nor removed as an empty folder.
    QDir(dir.path()).mkpath(QStringLiteral("arch_days_hist.csv/x"));
    EXPECT_FALSE(SaveRawData(model, dir.path(), sink));
    EXPECT_EQ(suite::readTextLines(dir.filePath(QStringLiteral("rawdata.csv"))), QStringList{"older"});

    // Loading what is not there changes nothing.
    DataModel loaded;
    loaded.RawData = {QStringLiteral("kept")};
    // A missing file throws before the model is touched, so a caller can catch the error and go on
    // with the data it has.
    EXPECT_THROW(LoadRawData(loaded, dir.filePath(QStringLiteral("missing"))), suite::FileError);
    EXPECT_EQ(loaded.RawData, QStringList{"kept"});
}

// On a full disk neither the raw state nor the backup says it was saved, and
// the files of the last save stay as they were.
TEST(RawState, AFullDiskKeepsTheSavedFilesAndSaysSo)
{
    // Both save functions share one signature, so a function pointer lets the same steps run for
    // the raw state and the backup. The names in files must be sorted, because the last check
    // compares them with a listing sorted by name.
    struct Case {
        const char *name;
        bool (*save)(const DataModel &, const QString &, ReportSink &);
        QStringList files;
    };
    const Case cases[] = {
        {"raw state", &SaveRawData, {"arch_days_hist.csv", "rawdata.csv"}},
        {"backup", &SaveBackup, {"20240614_rawdata.csv", "arch_20240614_days_hist.csv"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        suite::test::FullFileSystem disk;
        if (!disk.available())
            GTEST_SKIP() << disk.whyUnavailable().toStdString();
        RecordingSink sink;
        DataModel model;
        model.RawData = samples(101);
        model.DaysHist = kHist;
        // The first save runs while there is room and creates the files that must survive.
        ASSERT_TRUE(c.save(model, disk.path(), sink));
        QList<QByteArray> saved;
        for (const QString &name : c.files)
            saved.append(test::readAll(disk.filePath(name)));

        // One more sample and one more summary, so a write that got through, even for one file of
        // the pair, would change the bytes compared below.
        model.RawData = samples(102);
        model.DaysHist.append(QStringLiteral("2023-04-09;3650;20110;07:03;18:42"));
        // Drops the success message of the first save, so the history below belongs to the failing
        // save alone.
        sink.statusHistory[2].clear();
        disk.fill();
        EXPECT_FALSE(c.save(model, disk.path(), sink));
        // The whole history is compared, not just the last status: a success message followed by
        // the failure would also be wrong.
        EXPECT_EQ(sink.statusHistory[2], QStringList{res::msgnosave});
        for (int i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(test::readAll(disk.filePath(c.files[i])), saved[i]) << c.files[i].toStdString();
        // Exactly the saved files remain; hidden ones are included so that a leftover temporary
        // file is noticed.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.files);
    }
}

TEST(Backup, DatedYesterdayInTheDataDirectory)
{
    QTemporaryDir dir;
    // The sink supplies the current date. One day before 1 March 2024 is 29 February, so the date
    // must be stepped by calendar and not by lowering the day number.
    RecordingSink sink(QDateTime(QDate(2024, 3, 1), QTime(8, 15)));
    DataModel model;
    model.RawData = samples(101);
    model.DaysHist = kHist;
    ASSERT_TRUE(SaveBackup(model, dir.path(), sink));
    const QString raw = dir.filePath(QStringLiteral("20240229_rawdata.csv"));
    EXPECT_EQ(sink.status[2], QStringLiteral("Backup gespeichert in: ") + raw);
    EXPECT_EQ(suite::readTextLines(raw), model.RawData);
    EXPECT_EQ(suite::readTextLines(dir.filePath(QStringLiteral("arch_20240229_days_hist.csv"))), kHist);

    // Without summaries only the samples are written.
    QTemporaryDir second;
    // Unlike the raw state above, this uses a second folder, because the first one already holds a
    // summary file of the same date.
    model.DaysHist.clear();
    ASSERT_TRUE(SaveBackup(model, second.path(), sink));
    EXPECT_EQ(QDir(second.path()).entryList(QDir::Files), QStringList{"20240229_rawdata.csv"});

    // A backup is loaded into the samples only.
    DataModel loaded;
    loaded.DaysHist = kHist;
    // Set beforehand to show that loading a backup leaves the list of read files alone, like the
    // summaries.
    loaded.ReadFileList = {QStringLiteral("/data/plant-240228235500")};
    LoadBackup(loaded, raw);
    EXPECT_EQ(loaded.RawData, model.RawData);
    EXPECT_EQ(loaded.DaysHist, kHist);
    EXPECT_EQ(loaded.ReadFileList.size(), 1);

    // No data directory: nothing written anywhere, the reason in the log.
    EXPECT_FALSE(SaveBackup(model, QString(), sink));
    EXPECT_EQ(sink.status[2], res::msgnosave);
}

// A raw state or backup with a date or time that does not exist is refused
// as a whole: the message names the file and the line, and the lists keep
// what they held.
TEST(RawState, LinesThatAreNoRecordRefuseTheWholeFile)
{
    const QByteArray good = "2012-05-01;10:00;100;50;20;0;0;0;0;0;0;230;5000;300;2000;0\n";
    struct Case {
        const char *name;
        QByteArray raw;
        QByteArray hist;  // empty: no summary file
        const char *file; // the file the message names
        int line;
    } cases[] = {
        {"31 February", good + "2012-02-31;10:05;100;60;20;0;0;0;0;0;0;230;5000;300;2000;0\n", {}, "rawdata.csv", 2},
        {"bytes that are no digits",
         "2012-05-\xff\xfe;10:00;100;50;20;0;0;0;0;0;0;230;5000;300;2000;0\n",
         {},
         "rawdata.csv",
         1},
        {"carriage returns only", "\r\r\r\r", {}, "rawdata.csv", 1},
        {"garbage first line", "garbage\n" + good, {}, "rawdata.csv", 1},
        {"hour 24", good + good + "2012-05-01;24:00;0;50;20;0;0;0;0;0;0;230;5000;300;2000;0\n", {}, "rawdata.csv", 3},
        {"minute 60", "2012-05-01;10:60;100;50;20;0;0;0;0;0;0;230;5000;300;2000;0\n", {}, "rawdata.csv", 1},
        {"date and time run together",
         "2012-05-0110:00;100;50;20;0;0;0;0;0;0;230;5000;300;2000;0\n",
         {},
         "rawdata.csv",
         1},
        {"sample of 15 fields",
         good + "2012-05-01;10:05;100;60;20;0;0;0;0;0;0;230;5000;300;2000\n",
         {},
         "rawdata.csv",
         2},
        {"sample of 17 fields",
         good + good + "2012-05-01;10:10;100;6;0;20;0;0;0;0;0;0;230;5000;300;2000;0\n",
         {},
         "rawdata.csv",
         3},
        {"summary of 29 February 2023", good, "2023-02-28;3650;21480;07:05;18:40\n2023-02-29;3650;21480;07:05;18:40\n",
         "arch_days_hist.csv", 2},
        {"summary time 25:00", good, "2023-02-28;3650;21480;25:00;18:40\n", "arch_days_hist.csv", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Written as raw bytes, because \xff\xfe is not valid UTF-8 and would not survive a way
        // through text.
        suite::writeFileBytes(dir.filePath(QStringLiteral("rawdata.csv")), c.raw);
        if (!c.hist.isEmpty())
            suite::writeFileBytes(dir.filePath(QStringLiteral("arch_days_hist.csv")), c.hist);
        DataModel model;
        model.RawData = {QStringLiteral("kept")};
        model.DaysHist = kHist;
        // A plain EXPECT_THROW would not let the message be read. The failure after the load
        // catches the case that nothing is thrown.
        try {
            LoadRawData(model, dir.path());
            ADD_FAILURE() << "loaded";
        } catch (const suite::FileError &e) {
            EXPECT_TRUE(e.message().contains(dir.filePath(QString::fromUtf8(c.file)) + QStringLiteral("\", line ")
                                             + QString::number(c.line) + u':'))
                << e.what();
        }
        // In the summary cases the samples were readable and still must not be taken over: both
        // files have to pass before either list changes.
        EXPECT_EQ(model.RawData, QStringList{"kept"});
        EXPECT_EQ(model.DaysHist, kHist);

        // A backup load reads the samples alone, and in the summary cases those are valid, so it
        // would rightly succeed.
        if (!c.hist.isEmpty())
            continue;
        // The same lines as a backup.
        EXPECT_THROW(LoadBackup(model, dir.filePath(QStringLiteral("rawdata.csv"))), suite::FileError);
        EXPECT_EQ(model.RawData, QStringList{"kept"});
    }
}
