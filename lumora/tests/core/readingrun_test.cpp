/*
 * Checks how day files are found and how repeated reading passes build up the data model.
 * FindDayFiles is tested directly on directories of empty files. For RunReadingPass the fixture
 * sets up a directory, a filter and FakeReader in place of a real reader, so that the samples name
 * the files they came from. The model carries the state from one pass to the next: ReadFileList
 * decides whether a pass goes on, starts afresh or has nothing to do, and RawData and DaysHist
 * show the effect.
 */
#include "readingrun.h"

#include "errors.h"
#include "recordingsink.h"
#include "testdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumora;
using lumora::test::RecordingSink;

namespace {

// A reader that records what it is given and appends one line per file; a
// file whose name contains "bad" fails as a broken day file does, after the
// files before it were reported done.
struct FakeReader {
    // The configuration takes a plain function as its reader, so the record of calls has to be
    // static. It outlives a single test, and SetUp must reset both members or one test would see
    // the calls of another.
    static inline QList<QStringList> calls;
    static inline bool reportProgress = true;

    static void read(const QStringList &files, QStringList &rawData, ReportSink &sink, const ReaderOptions &)
    {
        // Recorded before the loop, so a pass that fails counts as a call too.
        calls.append(files);
        for (int i = 0; i < files.size(); ++i) {
            const QString name = QFileInfo(files[i]).fileName();
            // Thrown before this file adds a sample or reports progress. The last position the
            // sink has seen is then that of the file before, or there is none if the first file
            // fails.
            if (name.contains(QStringLiteral("bad")))
                throw suite::ConversionError(QStringLiteral("\"1x200\" is an invalid integer"));
            rawData.append(QStringLiteral("sample of ") + name);
            // Reported after the sample is added, so position i means that file i is done. The run
            // relies on this to tell which file failed.
            if (reportProgress)
                sink.setProgress(i);
            sink.processEvents();
        }
    }
};

class ReadingRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // directory that was not created.
        ASSERT_TRUE(dir.isValid());
        FakeReader::calls.clear();
        FakeReader::reportProgress = true;
        config.directory = dir.path();
        config.filter = QStringLiteral("plant-*");
        config.reader = &FakeReader::read;
    }

    // Creates an empty file, which is enough because FakeReader looks at names and never opens a
    // file. ASSERT_TRUE needs a function returning void and leaves just this helper when it fails.
    void touch(const QString &name)
    {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    QStringList paths(const QStringList &names) const
    {
        QStringList out;
        for (const QString &n : names)
            out.append(path(n));
        return out;
    }

    // Each test gets its own fixture object, and with it an empty directory and a fresh model. The
    // directory is deleted when the object goes.
    QTemporaryDir dir;
    ReadingRunConfig config;
    DataModel model;
};

} // namespace

// Full paths are expected, in an order that ignores case: by plain character codes
// "Plant-240601235500" would come before "other-240601235500", since a capital P sorts before a
// small o.
TEST(FindDayFiles, SelectsByFilterAndSortsWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    for (const char *name :
         {"plant-240602235500", "Plant-240601235500", "plant-240603.txt", "other-240601235500", "arch_days_hist.csv",
          "plant-240604235500", "arch_plant-240604235500", "Arch_plant-240605235500", ".arch_renames"}) {
        QFile f(d.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(d.mkdir(QStringLiteral("plant-archive"))); // directories never count

    struct Case {
        QString directory;
        QString filter;
        QStringList expected;
    };
    const QString p = dir.path();
    // A filter may hold several patterns separated by semicolons, with spaces around them ignored.
    // The six question marks stand for six characters, which leaves out plant-240603.txt. The day
    // 240604 is missing from all results because its archived copy lies beside it, and the archive
    // prefix is recognised in any case, as Arch_plant-240605235500 shows.
    const Case cases[] = {
        {p, QStringLiteral("plant-*"), {"Plant-240601235500", "plant-240602235500", "plant-240603.txt"}},
        {p, QStringLiteral("plant-??????235500"), {"Plant-240601235500", "plant-240602235500"}},
        {p, QStringLiteral("other-*; plant-2406022*"), {"other-240601235500", "plant-240602235500"}},
        // Archived files and the summary file are never day files, whatever
        // the filter; a day file beside its archived copy was fetched again
        // after the archive: its day is in the summaries.
        {p, QStringLiteral("*.csv"), {}},
        {p, QStringLiteral("*-240604235500"), {}},
        {p,
         QStringLiteral("*"),
         {"other-240601235500", "Plant-240601235500", "plant-240602235500", "plant-240603.txt"}},
        {p, QStringLiteral("ARCH_*;*plant-*"), {"Plant-240601235500", "plant-240602235500", "plant-240603.txt"}},
        {p, QStringLiteral("nothing-*"), {}},
        // No filter, no directory: nothing, never every file or the
        // working directory.
        {p, QString(), {}},
        {p, QStringLiteral(" ; "), {}},
        {QString(), QStringLiteral("*"), {}},
        {p + QStringLiteral("/missing"), QStringLiteral("*"), {}},
    };
    for (const Case &c : cases) {
        QStringList expected;
        for (const QString &name : c.expected)
            expected.append(d.filePath(name));
        EXPECT_EQ(FindDayFiles(c.directory, c.filter), expected)
            << "directory " << c.directory.toStdString() << ", filter \"" << c.filter.toStdString() << "\"";
    }
}

// What counts as a file of the directory: hidden files and links to files
// do, links to folders and links that lead nowhere do not. Names that differ
// only in case keep a fixed order, whatever their letters.
TEST(FindDayFiles, HiddenFilesLinksAndNamesEqualButForCase)
{
    // The three spellings of plant-b are three files only on a file system that tells case apart,
    // which this test needs.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    // The Kelvin sign is a "k" without regard to case.
    for (const char *name : {"plant-b", "PLANT-B", "Plant-b", ".plant-a", "plant-c", "plant-\u00C41", "plant-a2",
                             "plant-\u00E40", "plant-\u212A", "plant-k"}) {
        QFile f(d.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(d.mkdir(QStringLiteral("plant-folder")));
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("plant-c")), d.filePath(QStringLiteral("plant-d"))));
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("plant-folder")), d.filePath(QStringLiteral("plant-e"))));
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("missing")), d.filePath(QStringLiteral("plant-f"))));

    // Names compare without case first, and ties go by character code. So PLANT-B, Plant-b,
    // plant-b follow in that order, and the Kelvin sign comes right after k instead of at the end.
    // The umlauts are equal but for case, so the digit decides and 0 comes before 1, although the
    // capital has the lower code.
    QStringList expected;
    for (const char *name : {"plant-a2", "PLANT-B", "Plant-b", "plant-b", "plant-c", "plant-d", "plant-k",
                             "plant-\u212A", "plant-\u00E40", "plant-\u00C41"})
        expected.append(d.filePath(QString::fromUtf8(name)));
    EXPECT_EQ(FindDayFiles(dir.path(), QStringLiteral("plant-*")), expected);
    // The leading dot has to be in the pattern: the hidden file is found here but not by the
    // filter above.
    EXPECT_EQ(FindDayFiles(dir.path(), QStringLiteral(".plant-*")),
              QStringList{d.filePath(QStringLiteral(".plant-a"))});
}

// An empty result is not taken as a list that changed. If it were, a wrong directory or filter
// would wipe the samples already read.
TEST_F(ReadingRunTest, NothingFoundShowsTheMessageAndLeavesTheListsAlone)
{
    model.RawData = {QStringLiteral("old sample")};
    model.ReadFileList = {path(QStringLiteral("plant-240601235500"))};
    RecordingSink sink;

    const ReadingRunResult result = RunReadingPass(config, model, sink);

    EXPECT_EQ(result.outcome, ReadingRunResult::NothingFound);
    const QString message =
        QStringLiteral("Nichts gefunden! Prüfe Lokales Datenverzeichnis (Kopie Datawarehouse) / Dateifilter.");
    EXPECT_EQ(sink.status[2], message);
    EXPECT_EQ(sink.protocolLines, QStringList{message});
    EXPECT_EQ(model.RawData, QStringList{QStringLiteral("old sample")});
    EXPECT_EQ(model.ReadFileList.size(), 1);
    EXPECT_TRUE(FakeReader::calls.isEmpty());
}

TEST_F(ReadingRunTest, PassesReadOnlyNewFilesAndStartAfreshWhenTheListChanges)
{
    QFile::copy(test::dataPath(QStringLiteral("readingrun/arch_days_hist.csv")), path(kDaysHistFileName));
    touch(QStringLiteral("plant-240602235500"));
    touch(QStringLiteral("plant-240601235500"));
    model.DaysHist = {QStringLiteral("stale summary")};

    // First pass: a fresh start reads everything, in date order, and loads
    // the summaries of archived days.
    {
        RecordingSink sink;
        const ReadingRunResult result = RunReadingPass(config, model, sink);
        EXPECT_EQ(result.outcome, ReadingRunResult::FilesRead);
        EXPECT_TRUE(result.freshStart);
        EXPECT_EQ(sink.progressMin, 0);
        // The range runs from 0 to the number of files less one, to match the zero-based positions
        // a reader reports.
        EXPECT_EQ(sink.progressMax, 1);
        EXPECT_EQ(model.DaysHist, (QStringList{QStringLiteral("2023-04-30;4870;27310;06:20;19:55"),
                                               QStringLiteral("2023-05-01;5120;30100;06:10;20:05")}));
        EXPECT_EQ(model.RawData, (QStringList{QStringLiteral("sample of plant-240601235500"),
                                              QStringLiteral("sample of plant-240602235500")}));
    }

    // Nothing new: no reader, no output, no change.
    {
        RecordingSink sink;
        const ReadingRunResult result = RunReadingPass(config, model, sink);
        EXPECT_EQ(result.outcome, ReadingRunResult::NothingNew);
        EXPECT_EQ(FakeReader::calls.size(), 1);
        EXPECT_TRUE(sink.protocolLines.isEmpty());
        EXPECT_TRUE(sink.statusHistory[2].isEmpty());
        EXPECT_EQ(model.RawData.size(), 2);
    }

    // One new day: only it is read, its samples follow the others.
    touch(QStringLiteral("plant-240603235500"));
    {
        RecordingSink sink;
        const ReadingRunResult result = RunReadingPass(config, model, sink);
        EXPECT_EQ(result.outcome, ReadingRunResult::FilesRead);
        EXPECT_FALSE(result.freshStart);
        EXPECT_EQ(FakeReader::calls.last(), paths({QStringLiteral("plant-240603235500")}));
        // The range covers the files handed over in this pass, not all those known: one new file
        // gives 0 to 0.
        EXPECT_EQ(sink.progressMax, 0);
        EXPECT_EQ(model.RawData.last(), QStringLiteral("sample of plant-240603235500"));
        EXPECT_EQ(model.RawData.size(), 3);
        EXPECT_EQ(model.ReadFileList.size(), 3);
    }

    // A file gone (archived): everything again from a fresh start.
    QFile::remove(path(QStringLiteral("plant-240601235500")));
    {
        RecordingSink sink;
        const ReadingRunResult result = RunReadingPass(config, model, sink);
        EXPECT_TRUE(result.freshStart);
        EXPECT_EQ(FakeReader::calls.last(),
                  paths({QStringLiteral("plant-240602235500"), QStringLiteral("plant-240603235500")}));
        EXPECT_EQ(model.RawData, (QStringList{QStringLiteral("sample of plant-240602235500"),
                                              QStringLiteral("sample of plant-240603235500")}));
        // Still two summaries: a fresh start loads the file anew in place of the old list, where
        // appending would give four.
        EXPECT_EQ(model.DaysHist.size(), 2);
    }
}

// How the files found continue the previous pass's list: only files added
// after the last one read are read on; any other change reads every file
// again, so no day is read twice or left out.
TEST_F(ReadingRunTest, ContinuationOfTheReadList)
{
    struct Case {
        const char *name;
        QStringList before; // files of the first pass
        QStringList remove; // then removed
        QStringList add;    // then added
        bool fresh;
        QStringList read; // files handed to the reader by the second pass
    };
    // Going on is allowed only if the old list is the beginning of the new one. Comparing counts
    // would not do: with 1, 2, 3 turned into 1, 3, 4 both have three files, yet the samples of 2
    // must go and those of 4 must come. Removing the last file leaves nothing new to read, but its
    // samples still have to go, so the rest is read again.
    const QList<Case> cases{
        {"one added after the last", {"plant-1", "plant-2"}, {}, {"plant-3"}, false, {"plant-3"}},
        {"one inserted before the last",
         {"plant-1", "plant-3"},
         {},
         {"plant-2"},
         true,
         {"plant-1", "plant-2", "plant-3"}},
        {"one inserted before the first",
         {"plant-2", "plant-3"},
         {},
         {"plant-1"},
         true,
         {"plant-1", "plant-2", "plant-3"}},
        {"one removed, one added, same count",
         {"plant-1", "plant-2", "plant-3"},
         {"plant-2"},
         {"plant-4"},
         true,
         {"plant-1", "plant-3", "plant-4"}},
        {"the last replaced by a later one",
         {"plant-1", "plant-2"},
         {"plant-2"},
         {"plant-3"},
         true,
         {"plant-1", "plant-3"}},
        {"one removed", {"plant-1", "plant-2", "plant-3"}, {"plant-3"}, {}, true, {"plant-1", "plant-2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        config.directory = folder.path();
        // Clears the read list of the case before, so that the first pass here is a fresh start.
        model = DataModel();
        const auto at = [&](const QString &name) { return QDir(folder.path()).filePath(name); };
        for (const QString &name : c.before)
            QFile(at(name)).open(QIODevice::WriteOnly);
        RecordingSink sink;
        RunReadingPass(config, model, sink);
        for (const QString &name : c.remove)
            QFile::remove(at(name));
        for (const QString &name : c.add)
            QFile(at(name)).open(QIODevice::WriteOnly);
        // Forgets the first pass, so that calls[0] below is what the second one handed over.
        FakeReader::calls.clear();
        const ReadingRunResult result = RunReadingPass(config, model, sink);
        QStringList read;
        for (const QString &name : c.read)
            read.append(at(name));
        EXPECT_EQ(result.freshStart, c.fresh);
        ASSERT_EQ(FakeReader::calls.size(), 1);
        EXPECT_EQ(FakeReader::calls[0], read);
        // Every day's samples once, in date order.
        QStringList all = c.before;
        for (const QString &name : c.remove)
            all.removeAll(name);
        all += c.add;
        all.sort();
        QStringList samples;
        for (const QString &name : all)
            samples.append(QStringLiteral("sample of ") + name);
        EXPECT_EQ(model.RawData, samples);
    }
}

// The read list is empty, which makes this a fresh start even though samples and summaries are
// present. Both must be dropped, or data of another directory would mix with the new.
TEST_F(ReadingRunTest, FreshStartWithoutSummaryFileEmptiesTheSummaries)
{
    touch(QStringLiteral("plant-240601235500"));
    model.DaysHist = {QStringLiteral("2023-05-01;5120;30100;06:10;20:05")};
    model.RawData = {QStringLiteral("sample of another account")};
    RecordingSink sink;
    RunReadingPass(config, model, sink);
    EXPECT_TRUE(model.DaysHist.isEmpty());
    EXPECT_EQ(model.RawData, QStringList{QStringLiteral("sample of plant-240601235500")});
}

TEST_F(ReadingRunTest, ReaderErrorKeepsSamplesAndCountsFilesUpToTheFailedOneAsRead)
{
    struct Case {
        bool reportProgress;
        QStringList names;
        int keptFiles; // ReadFileList after the failure
        QStringList samples;
    };
    // The list keeps the files up to and including the failed one. In the first case position 0
    // was reported, so file 1 failed and two files are kept; in the second nothing was reported,
    // so file 0 failed and one is kept.
    const Case cases[] = {
        {true, {"plant-240601235500", "plant-240602bad", "plant-240603235500"}, 2, {"sample of plant-240601235500"}},
        {true, {"plant-240601bad", "plant-240602235500"}, 1, {}},
        // A reader that reports no progress: the first file is taken as the
        // failed one, so no file is skipped unread.
        {false, {"plant-240601235500", "plant-240602bad", "plant-240603235500"}, 1, {"sample of plant-240601235500"}},
    };
    for (const Case &c : cases) {
        QTemporaryDir caseDir;
        config.directory = caseDir.path();
        const QDir d(caseDir.path());
        for (const QString &n : c.names) {
            QFile f(d.filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        FakeReader::reportProgress = c.reportProgress;
        DataModel m;
        RecordingSink sink;
        // The run puts the lists in order and still lets the reader's exception through to the
        // caller.
        EXPECT_THROW(RunReadingPass(config, m, sink), suite::ConversionError);
        QStringList expectedList;
        for (int i = 0; i < c.keptFiles; ++i)
            expectedList.append(d.filePath(c.names[i]));
        EXPECT_EQ(m.ReadFileList, expectedList) << "first file " << c.names.first().toStdString();
        EXPECT_EQ(m.RawData, c.samples);
    }
}

// Since the failed file is in the read list, the second pass finds a list that merely grew and
// reads the third file alone. Without that, the same broken file would stop each pass and the
// later days would never be read.
TEST_F(ReadingRunTest, NextPassGoesOnAfterTheFailedFile)
{
    touch(QStringLiteral("plant-240601235500"));
    touch(QStringLiteral("plant-240602bad"));
    touch(QStringLiteral("plant-240603235500"));
    RecordingSink sink;
    EXPECT_THROW(RunReadingPass(config, model, sink), suite::Error);

    const ReadingRunResult result = RunReadingPass(config, model, sink);
    EXPECT_FALSE(result.freshStart);
    EXPECT_EQ(FakeReader::calls.last(), paths({QStringLiteral("plant-240603235500")}));
    EXPECT_EQ(model.RawData, (QStringList{QStringLiteral("sample of plant-240601235500"),
                                          QStringLiteral("sample of plant-240603235500")}));
    EXPECT_EQ(model.ReadFileList.size(), 3);
}

// With no reader there are no samples, but the pass ends normally and the file enters the read
// list like any other.
TEST_F(ReadingRunTest, TypeWithoutReaderStillCountsAsRead)
{
    touch(QStringLiteral("plant-240601235500"));
    config.reader = nullptr;
    config.inverterType = 7;
    RecordingSink sink;
    const ReadingRunResult result = RunReadingPass(config, model, sink);
    EXPECT_EQ(result.outcome, ReadingRunResult::FilesRead);
    EXPECT_TRUE(model.RawData.isEmpty());
    EXPECT_EQ(model.ReadFileList.size(), 1);
}
