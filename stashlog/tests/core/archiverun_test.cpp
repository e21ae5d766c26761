/*
 * Runs the archiving of day files into month files, and its mask test, on real files in a
 * temporary directory and compares the protocol lines, result counts and written bytes with what
 * is expected. Most tests follow one path: the fixture writes generated day files, a run is
 * started with a fixed date as today, and the recording report is then compared line by line. The
 * fixture's temporary directory and report are shared by its helpers, so the day files must be in
 * place before the run starts. The last test needs no disk and feeds bare file names to the
 * functions that derive month key, day key and gaps.
 */
#include "archiverun.h"
#include "dayfile.h"
#include "dayfilenames.h"
#include "fullfilesystem.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace stashlog;

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Records the protocol as the window would show it.
class RecordingReport : public ArchiveReport {
public:
    // Tests put a line into the report before a run, so a run that forgets to clear shows up as an
    // extra first line.
    void clearProtocol() override { lines.clear(); }
    void protocol(const QString &line) override { lines.append(line); }
    void processEvents() override
    {
        // Calling an empty std::function throws, and most tests set no hook.
        if (onEvents)
            onEvents();
    }
    QStringList lines;
    // Runs in the middle of an archive run, which lets a test change the disk between two months.
    std::function<void()> onEvents;
};

// Pads to two digits with a zero, so 3 becomes "03". File names and dates both rely on this fixed
// width, because the keys are cut out of the name by position.
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A day file of 2024 with two data lines that go into the month file, and
// three that do not: one with "INT" in it, one of exactly 100 characters,
// the column line.
QStringList dayFile(int month, int day)
{
    // The same date goes into the header and the data lines, so each generated day differs in
    // content and a month file with days missing or swapped would not match byte for byte.
    const QString date = QStringLiteral("2024-") + two(month) + QLatin1Char('-') + two(day);
    return {
        QStringLiteral("2024") + two(month) + two(day) + QStringLiteral(";000000;plant;TLXPro10k;+0100"),
        suite::dayfile::kDefStart,
        suite::dayfile::definitionLine(QStringLiteral("139F1234AB"), QStringLiteral("TLXPro10k")),
        suite::dayfile::kDefEnd,
        suite::dayfile::kDataStart,
        suite::dayfile::kColumnLine,
        QStringLiteral("300;") + date
            + QStringLiteral(" 10:00:00;139F1234AB;4210;8.120;41;231;231;232;230;6.090;50.00;345.2;6.110;342.0;"
                             "6.090;0.0;0.000;1;0;0;6.090;6.088;6.092;1403;1404;1404;50.00;50.00;50.00;1700;0;"
                             "100.0;0;1.0000;0;0"),
        QStringLiteral("300;") + date
            + QStringLiteral(" 10:05:00;139F1234AB;INTERNAL;8.470;41;231;231;232;230;6.150;50.00;345.4;6.170;"
                             "342.2;6.150;0.0;0.000;1;0;0;6.150;6.148;6.152;1417;1418;1418;50.00;50.00;50.00;"
                             "1700;0;100.0;0;1.0000;0;0"),
        (QStringLiteral("300;") + date
         + QStringLiteral(" 11:00:00;139F1234AB;5020;9.900;43;232;232;233;231;7.230;50.01;347.0;7.260;343.8;"
                          "7.240;0.0;0.000;1;0;0;7.230;7.228;7.232"))
            .left(100),
        (QStringLiteral("300;") + date
         + QStringLiteral(" 12:00:00;139F1234AB;6480;11.020;46;233;233;234;232;9.270;50.02;352.4;9.215;349.8;"
                          "9.187;0.0;0.000;1;0;0;9.270;9.268;9.272"))
            .left(101),
        suite::dayfile::kDataEnd,
    };
}

// dayFileName(1, 3) gives "plant-240103235500": the six characters after the dash lead to month
// key "202401" and day key "03". The plain name order is also the date order.
QString dayFileName(int month, int day)
{
    return QStringLiteral("plant-24") + two(month) + two(day) + QStringLiteral("235500");
}

// The year is not stored, as the generated names and contents are all of 2024.
struct Day {
    int month;
    int day;
};

// GoogleTest builds a new fixture for each test, so every test begins with an empty directory and
// an empty report.
class ArchiveRunTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so nothing is written to an invalid
    // path.
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }

    QString dir() const { return tmp.path(); }
    // The closing slash is part of the expected protocol text, which reads ".../arc/ angelegt",
    // and it also lets file names be appended directly.
    QString arc() const { return tmp.path() + QStringLiteral("/arc/"); }

    void writeDays(const std::vector<Day> &days)
    {
        for (const Day &d : days)
            suite::writeTextLines(QDir(dir()).filePath(dayFileName(d.month, d.day)), dayFile(d.month, d.day));
    }
    // Gives 31 + 10 = 41 day files. January is complete, while February ends at day 10, which is
    // not a gap between two files.
    void writeJanuaryAndFebruary()
    {
        std::vector<Day> days;
        for (int d = 1; d <= 31; ++d)
            days.push_back({1, d});
        for (int d = 1; d <= 10; ++d)
            days.push_back({2, d});
        writeDays(days);
    }
    // Today is passed in rather than taken from the clock, since it decides which month counts as
    // still running.
    ArchiveRunResult run(const QDate &today, const QString &mask = QStringLiteral("plant-"))
    {
        return runArchive({dir(), mask, today}, report);
    }
    // Returns raw bytes, so a comparison also covers line ends and encoding, not just the text.
    QByteArray monthFile(const QString &key) const
    {
        return suite::readFileBytes(arc() + QStringLiteral("Stashlog_") + key + QStringLiteral(".csv"));
    }
    // QFile::exists is also true for a directory, so this alone does not prove that a month file
    // was written.
    bool monthFileExists(const QString &key) const
    {
        return QFile::exists(arc() + QStringLiteral("Stashlog_") + key + QStringLiteral(".csv"));
    }
    // The macro must expand to a string literal, because it is joined with "/" at compile time.
    static QByteArray expected(const QString &name)
    {
        return suite::readFileBytes(QStringLiteral(STASHLOG_TEST_DATA_DIR "/") + name);
    }

    QTemporaryDir tmp;
    RecordingReport report;
};

} // namespace

TEST_F(ArchiveRunTest, FinishedMonthsBecomeMonthFiles)
{
    writeJanuaryAndFebruary();
    const ArchiveRunResult result = run(QDate(2024, 3, 15));

    EXPECT_EQ(monthFile(QStringLiteral("202401")), expected(QStringLiteral("two_months/Stashlog_202401.csv")));
    EXPECT_EQ(monthFile(QStringLiteral("202402")), expected(QStringLiteral("two_months/Stashlog_202402.csv")));
    // Each day file yields two records, so January gives 31 * 2 = 62, February 10 * 2 = 20, and
    // the sum is 82. The archive folder did not exist before, hence the first line.
    const QStringList protocol{
        arc() + QStringLiteral(" angelegt"),
        QStringLiteral("41 Dateien gefunden"),
        QString(),
        QStringLiteral("Stashlog_202401.csv mit 62 Datensätzen gespeichert"),
        QStringLiteral("Stashlog_202402.csv mit 20 Datensätzen gespeichert"),
        QString(),
        QStringLiteral("2 Dateien mit 82 Datensätzen in ") + arc() + QStringLiteral("  angelegt"),
    };
    EXPECT_EQ(report.lines, protocol);
    EXPECT_EQ(result.monthFiles, 2);
    EXPECT_EQ(result.dataLines, 82);
    EXPECT_FALSE(result.failed);
}

TEST_F(ArchiveRunTest, RunningMonthIsNotArchived)
{
    writeJanuaryAndFebruary();
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("arc")));
    // With 20 February as today, February is the running month. Its ten files still count among
    // the 41 found but produce neither a month file nor a protocol line.
    run(QDate(2024, 2, 20));

    EXPECT_EQ(monthFile(QStringLiteral("202401")), expected(QStringLiteral("two_months/Stashlog_202401.csv")));
    EXPECT_FALSE(monthFileExists(QStringLiteral("202402")));
    // An existing archive folder gets no line of its own.
    const QStringList protocol{
        QStringLiteral("41 Dateien gefunden"),
        QString(),
        QStringLiteral("Stashlog_202401.csv mit 62 Datensätzen gespeichert"),
        QString(),
        QStringLiteral("1 Dateien mit 62 Datensätzen in ") + arc() + QStringLiteral("  angelegt"),
    };
    EXPECT_EQ(report.lines, protocol);
}

TEST_F(ArchiveRunTest, DayFilesOfTenMegabytesOfLineEnds)
{
    // Two day files of millions of empty lines, the first with its data
    // lines amid them (as CR LF lines), written into the month file with
    // their bytes.
    const QList<QByteArray> data = suite::splitByteLines(suite::encodeLines(dayFile(5, 1)));
    // The empty lines stand both before and after the real content, so the header is not at the
    // start of the file and the end line is not at its end.
    QByteArray first = QByteArray(5000000, '\n');
    for (const QByteArray &line : data)
        first += line + "\r\n";
    first += QByteArray(5000000, '\n');
    suite::writeFileBytes(QDir(dir()).filePath(dayFileName(5, 1)), first);
    // Day 02 follows day 01, so the month has no gap, yet this file adds no record and the total
    // stays at two.
    suite::writeFileBytes(QDir(dir()).filePath(dayFileName(5, 2)), QByteArray(10000000, '\n'));

    const ArchiveRunResult result = run(QDate(2024, 7, 15));
    EXPECT_EQ(result.monthFiles, 1);
    EXPECT_EQ(result.dataLines, 2);
    const QList<QByteArray> month = suite::splitByteLines(monthFile(QStringLiteral("202405")));
    // Nine lines leave no room for any of the millions of empty ones: six stand before the first
    // record, two are records and one closes the file.
    ASSERT_EQ(month.size(), 9);
    EXPECT_EQ(month[6], data[6]);
    // Entry 9 is the line cut to 101 characters. Entries 7 and 8, the one with "INT" and the one
    // of exactly 100 characters, are left out, so the two records become neighbours.
    EXPECT_EQ(month[7], data[9]);
}

TEST_F(ArchiveRunTest, MonthsThatStartLateOrHaveGaps)
{
    struct Case {
        const char *name;
        std::vector<Day> days;
        bool written;
        QStringList afterCount; // protocol after the file count and its empty line
    };
    const QString summary0 = QStringLiteral("0 Dateien mit 0 Datensätzen in ");
    // A late start drops the month, a gap only adds a warning after the file is saved. In the last
    // case January stops at day 02 without a warning: days missing at the end of a month are not
    // reported. The skipped February adds nothing to the totals, so 4 + 2 = 6 records in two
    // files.
    const Case cases[] = {
        {"first file is day 03",
         {{1, 3}, {1, 4}, {1, 5}},
         false,
         {QStringLiteral("202401 startet nicht mit dem 01. Tag des Monats. Datei wird nicht angelegt."), QString(),
          QString(), QStringLiteral("0 Dateien mit 0 Datensätzen in %1  angelegt")}},
        {"day 03 missing",
         {{1, 1}, {1, 2}, {1, 4}},
         true,
         {QStringLiteral("Stashlog_202401.csv mit 6 Datensätzen gespeichert"),
          QStringLiteral("Stashlog_202401.csv enthält Lücken. Datei sollte nicht benutzt werden."), QString(),
          QString(), QStringLiteral("1 Dateien mit 6 Datensätzen in %1  angelegt")}},
        // A later month that starts late is skipped; the run goes on.
        {"second month starts on day 02",
         {{1, 1}, {1, 2}, {2, 2}, {3, 1}},
         true,
         {QStringLiteral("Stashlog_202401.csv mit 4 Datensätzen gespeichert"),
          QStringLiteral("202402 startet nicht mit dem 01. Tag des Monats. Datei wird nicht angelegt."), QString(),
          QStringLiteral("Stashlog_202403.csv mit 2 Datensätzen gespeichert"), QString(),
          QStringLiteral("2 Dateien mit 6 Datensätzen in %1  angelegt")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir fresh;
        // After the swap the fixture owns the new directory, and the previous one is deleted with
        // the local object at the end of this pass. No case sees the files of the one before.
        tmp.swap(fresh);
        // Creating the folder beforehand keeps its "angelegt" line out of the protocol, so each
        // one starts with the file count.
        QDir(dir()).mkdir(QStringLiteral("arc"));
        writeDays(c.days);
        run(QDate(2024, 6, 1));
        QStringList protocol{QStringLiteral("%1 Dateien gefunden").arg(c.days.size()), QString()};
        // Only the summary lines contain %1. For the others arg() returns the text unchanged.
        for (const QString &line : c.afterCount)
            protocol << line.arg(arc());
        EXPECT_EQ(report.lines, protocol);
        EXPECT_EQ(monthFileExists(QStringLiteral("202401")), c.written);
    }
}

TEST_F(ArchiveRunTest, NameWithoutDashGivesNoMonth)
{
    // "pa..." sorts before "plant-...": the oldest file has no key.
    suite::writeTextLines(QDir(dir()).filePath(QStringLiteral("pa240101235500")), dayFile(1, 1));
    writeDays({{1, 2}});
    // The short mask "p" is needed to match both names. One name without a key ends the whole run,
    // although the second file alone would have had a valid one.
    run(QDate(2024, 3, 1), QStringLiteral("p"));
    EXPECT_EQ(report.lines, (QStringList{arc() + QStringLiteral(" angelegt"), QStringLiteral("2 Dateien gefunden"),
                                         QString(), QStringLiteral("Dateinamen passen nicht.")}));
    EXPECT_EQ(QDir(arc()).entryList(QDir::Files), QStringList());
}

TEST_F(ArchiveRunTest, NoMatchingFile)
{
    writeDays({{1, 1}});
    run(QDate(2024, 3, 1), QStringLiteral("other-"));
    // The archive folder is created before the files are counted, so it appears even when nothing
    // matches. The run then ends without a summary line.
    EXPECT_EQ(report.lines,
              (QStringList{arc() + QStringLiteral(" angelegt"), QStringLiteral("0 Dateien gefunden"), QString()}));
}

TEST_F(ArchiveRunTest, DayFileThatCannotBeReadStopsTheRun)
{
    writeJanuaryAndFebruary();
    // The file disappears while the protocol repaints after January.
    const QString victim = QDir(dir()).filePath(dayFileName(2, 5));
    // The hook may run several times; removing a file that is already gone just returns false.
    report.onEvents = [&] { QFile::remove(victim); };
    const ArchiveRunResult result = run(QDate(2024, 3, 15));

    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.monthFiles, 1);
    EXPECT_EQ(monthFile(QStringLiteral("202401")), expected(QStringLiteral("two_months/Stashlog_202401.csv")));
    EXPECT_FALSE(monthFileExists(QStringLiteral("202402")));
    // Six lines mean that no summary follows the error. January's file, finished before the
    // failure, stays in place and is counted in the result.
    ASSERT_EQ(report.lines.size(), 6);
    EXPECT_EQ(report.lines[3], QStringLiteral("Stashlog_202401.csv mit 62 Datensätzen gespeichert"));
    EXPECT_TRUE(report.lines[4].contains(victim)) << report.lines[4].toStdString();
    EXPECT_EQ(report.lines[5], QString());
}

TEST_F(ArchiveRunTest, MonthFileThatCannotBeWrittenStopsTheRun)
{
    writeJanuaryAndFebruary();
    // Something that is not a file stands where January's file must go.
    ASSERT_TRUE(QDir().mkpath(arc() + QStringLiteral("Stashlog_202401.csv")));
    const ArchiveRunResult result = run(QDate(2024, 3, 15));

    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.monthFiles, 0);
    // January cannot be checked this way, because the directory standing in its place also counts
    // as existing.
    EXPECT_FALSE(monthFileExists(QStringLiteral("202402")));
    ASSERT_EQ(report.lines.size(), 4);
    EXPECT_TRUE(report.lines[2].contains(QStringLiteral("Stashlog_202401.csv"))) << report.lines[2].toStdString();
    EXPECT_FALSE(report.lines.join(u'|').contains(QStringLiteral("gespeichert")));
    // Nothing half written beside it.
    EXPECT_EQ(QDir(arc()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// On a full disk the month file is not written: the run stops with the
// error, says nothing of a saved file, and the month's file of an earlier
// run stays as it was.
TEST_F(ArchiveRunTest, AFullDiskStopsTheRunAndKeepsTheEarlierMonthFile)
{
    suite::test::FullFileSystem disk(1024 * 1024);
    if (!disk.available())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    // The day files, the folder and the earlier month file must be written before the disk is
    // filled, as there is no room for them afterwards.
    for (int d = 1; d <= 31; ++d)
        suite::writeTextLines(disk.filePath(dayFileName(1, d)), dayFile(1, d));
    ASSERT_TRUE(QDir(disk.path()).mkdir(QStringLiteral("arc")));
    const QString january = disk.filePath(QStringLiteral("arc/Stashlog_202401.csv"));
    suite::writeTextLines(january, {QStringLiteral("an earlier run's month")});
    disk.fill();

    const ArchiveRunResult result = runArchive({disk.path(), QStringLiteral("plant-"), QDate(2024, 2, 15)}, report);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.monthFiles, 0);
    EXPECT_FALSE(report.lines.join(u'|').contains(QStringLiteral("gespeichert")))
        << report.lines.join(u'|').toStdString();
    EXPECT_TRUE(report.lines.join(u'|').contains(QStringLiteral("Stashlog_202401.csv")));
    // The old content survives only if the target is not truncated before the new data is
    // completely written.
    EXPECT_EQ(suite::readTextLines(january), QStringList{QStringLiteral("an earlier run's month")});
    EXPECT_EQ(QDir(disk.filePath(QStringLiteral("arc"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Stashlog_202401.csv"});
}

TEST_F(ArchiveRunTest, RefusedWithoutSettings)
{
    writeDays({{1, 1}});
    const QString missing = dir() + QStringLiteral("/missing");
    struct Case {
        QString dataDir;
        QString mask;
        QStringList protocol;
    };
    // A data directory of blanks is treated like an empty one. A directory that does not exist
    // passes the settings check and fails later, when the archive folder cannot be created in it,
    // so its message differs and no empty line follows.
    const Case cases[] = {
        {QString(), QStringLiteral("plant-"), {QStringLiteral("Settings fehlerhaft oder fehlen ganz"), QString()}},
        {QStringLiteral("  "),
         QStringLiteral("plant-"),
         {QStringLiteral("Settings fehlerhaft oder fehlen ganz"), QString()}},
        {dir(), QString(), {QStringLiteral("Settings fehlerhaft oder fehlen ganz"), QString()}},
        {missing,
         QStringLiteral("plant-"),
         {QStringLiteral("Temporäres Archivierungsverzeichnis konnte nicht angelegt werden.")}},
    };
    for (const Case &c : cases) {
        report.lines = QStringList{QStringLiteral("earlier line")};
        runArchive({c.dataDir, c.mask, QDate(2024, 3, 1)}, report);
        EXPECT_EQ(report.lines, c.protocol) << c.dataDir.toStdString() << " / " << c.mask.toStdString();
    }
    // The refused runs must leave no trace on disk: the missing data directory is not created on
    // the way to the archive folder.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(QFile::exists(arc()));
}

TEST_F(ArchiveRunTest, MaskTest)
{
    writeDays({{1, 1}, {1, 2}});
    suite::writeTextLines(QDir(dir()).filePath(QStringLiteral("other-240101235500")), dayFile(1, 1));
    // The folder's name matches the mask, but the count stays at two because only files are
    // counted.
    QDir(dir()).mkdir(QStringLiteral("plant-folder"));

    report.lines = QStringList{QStringLiteral("earlier line")};
    runMaskTest(dir(), QStringLiteral("plant-"), report);
    EXPECT_EQ(report.lines, (QStringList{QStringLiteral("2 Dateien gefunden"), QString()}));
    // ";" separates masks; the "*" follows only the last.
    runMaskTest(dir(), QStringLiteral("other-240101235500;plant-"), report);
    EXPECT_EQ(report.lines, (QStringList{QStringLiteral("3 Dateien gefunden"), QString()}));
    runMaskTest(dir(), QStringLiteral("nothing"), report);
    EXPECT_EQ(report.lines, (QStringList{QStringLiteral("0 Dateien gefunden"), QString()}));
    // Missing settings keep the earlier lines.
    runMaskTest(dir(), QString(), report);
    runMaskTest(dir() + QStringLiteral("/missing"), QStringLiteral("plant-"), report);
    // The two lines of the last valid call remain, and each refused call appends three more, which
    // makes eight. An archive run, by contrast, clears the protocol even when it refuses.
    EXPECT_EQ(report.lines, (QStringList{QStringLiteral("0 Dateien gefunden"), QString(),
                                         QStringLiteral("Settings fehlerhaft oder fehlen ganz"),
                                         QStringLiteral("Dateinamen passen nicht."), QString(),
                                         QStringLiteral("Settings fehlerhaft oder fehlen ganz"),
                                         QStringLiteral("Dateinamen passen nicht."), QString()}));
}

TEST(DayFileNames, KeysAndGaps)
{
    const QDate march(2024, 3, 10);
    struct Case {
        const char *path;
        const char *month;
        const char *day;
    };
    // The key part lies between the first dash and the next one, if there is one, and needs at
    // least six characters. "240517" becomes "202405" and "17". The running month loses only its
    // month key; the day key does not depend on today.
    const Case cases[] = {
        {"/data/plant-240517235500", "202405", "17"},
        {"plant-240517", "202405", "17"},
        {"plant-24051", "", ""},           // key part of 5 characters
        {"plant240517235500", "", ""},     // no "-"
        {"my-plant-240517235500", "", ""}, // the key part is "plant"
        {"plant-2403-x", "", ""},
        {"plant-240315235500", "", "15"}, // the running month
        {"arch_plant-231231235500", "202312", "31"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetMonthKey(QString::fromUtf8(c.path), march), QString::fromUtf8(c.month));
        EXPECT_EQ(GetDayKey(QString::fromUtf8(c.path)), QString::fromUtf8(c.day));
    }

    struct Gap {
        const char *path;
        const char *previous;
        bool gap;
    };
    // A gap is a step of more than one day: from 02 to 04 is two, so a day is missing. From 31 to
    // 01 the number falls, which is taken as a new month. When either day cannot be determined,
    // the answer is a gap, so doubtful names lead to a warning rather than to silence.
    const Gap gaps[] = {
        {"plant-240102235500", "01", false}, {"plant-240102235500", "02", false}, // next day, same day again
        {"plant-240104235500", "02", true},  {"plant-240201235500", "31", false}, // a day missing; a new month
        {"plant-240101235500", "", true},    {"plant-240101235500", "xx", true},  // previous not a number
        {"plant-240100235500", "01", true},  {"plantx", "01", true},              // current 0 or none
    };
    for (const Gap &g : gaps)
        EXPECT_EQ(IsDayGap(QString::fromUtf8(g.path), QString::fromUtf8(g.previous)), g.gap)
            << g.path << " after " << g.previous;
}
