/*
 * These tests cover two operations on inverter day files: writing a day back from the samples held
 * in memory, and recomputing the running yield in a day's existing files. They work on temporary
 * directories, and most compare the resulting files with stored fixtures or with their content
 * beforehand. A RecordingSink catches status texts and protocol lines, so what the user is told is
 * checked together with what reached the disk. Many cases are about refusal: bad names, unreadable
 * samples, incomplete days or a full disk must leave existing files as they were.
 */
#include "dayrestore.h"

#include "errors.h"
#include "fullfilesystem.h"
#include "recordingsink.h"
#include "testdata.h"
#include "textfile.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumora;
using lumora::test::dataPath;
using lumora::test::RecordingSink;
using lumora::test::sameLines;

namespace {

// Only the directory varies between tests. The serial number given here comes back as the third
// column of the written data lines.
RestoredDayConfig restoreConfig(const QString &dir)
{
    return {dir, QStringLiteral("user-*"), QStringLiteral("user"), QStringLiteral("TLXPro10k"),
            QStringLiteral("139F1234AB")};
}

// Copies the correction fixtures and returns their paths in reading order.
QStringList copyCorrectionFiles(const QTemporaryDir &dir)
{
    // The order matters to the callers: the first two paths belong to 2024-05-17 and the third to
    // the day after, which a correction of the 17th must not touch.
    QStringList paths;
    for (const char *latin : {"user-240517120000", "user-240517235500", "user-240518235500"}) {
        const QString name = QString::fromLatin1(latin);
        const QString to = dir.filePath(name);
        QFile::copy(dataPath(QStringLiteral("dayrestore/correction/") + name), to);
        // QFile::copy carries the permissions over, so a copy of a read-only fixture would be
        // read-only too and could not be rewritten by the test.
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        paths.append(to);
    }
    return paths;
}

} // namespace

TEST(DayRestore, FileNameFromTheFilterAndTheDay)
{
    // The star gives way to the day as yyMMdd followed by six zeros, so 2024-05-17 becomes
    // 240517000000.
    EXPECT_EQ(RestoredDayFileName(restoreConfig(QStringLiteral("/data")), QStringLiteral("2024-05-17")),
              QStringLiteral("/data/user-240517000000"));
    // A filter that would lead out of the data directory is refused.
    for (const char *latin : {"../user-*", "sub/user-*", "..*"}) {
        const QString filter = QString::fromLatin1(latin);
        RestoredDayConfig config = restoreConfig(QStringLiteral("/data"));
        // The last filter holds no separator at all; its leading dots alone are enough for the
        // refusal.
        config.fileFilter = filter;
        EXPECT_THROW(RestoredDayFileName(config, QStringLiteral("2024-05-17")), suite::FileError)
            << filter.toStdString();
    }
}

TEST(DayRestore, ANameThatBeginsWithAColonIsWrittenIntoTheDataDirectory)
{
    // Qt takes a path that begins with ":" for one of the program's own
    // resources; the restored day must still land in the data directory.
    QTemporaryDir dir;
    RecordingSink sink;
    RestoredDayConfig config = restoreConfig(dir.path());
    config.fileFilter = QStringLiteral(":user-*");
    // Joined by hand: QDir::filePath returns a path it takes for absolute unchanged, and Qt counts
    // resource paths as absolute.
    const QString expected = dir.path() + QStringLiteral("/:user-240517000000");
    EXPECT_EQ(RestoredDayFileName(config, QStringLiteral("2024-05-17")), expected);
    const QStringList raw = suite::readTextLines(dataPath(QStringLiteral("dayrestore/samples.csv")));
    EXPECT_EQ(WriteRestoredDay(raw, QStringLiteral("2024-05-17"), config, sink), expected);
    EXPECT_TRUE(QFileInfo(expected).isFile());
    // Hidden files are listed too, so a leftover working file beside the restored day would fail
    // the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{":user-240517000000"});
}

TEST(DayRestore, WritesTheShownDayAsADayFile)
{
    QTemporaryDir dir;
    RecordingSink sink;
    const QStringList raw = suite::readTextLines(dataPath(QStringLiteral("dayrestore/samples.csv")));
    const QString path = WriteRestoredDay(raw, QStringLiteral("2024-05-17"), restoreConfig(dir.path()), sink);
    EXPECT_EQ(path, dir.filePath(QStringLiteral("user-240517000000")));
    // The expected file is compared line by line through sameLines, not byte by byte as in the
    // correction tests.
    EXPECT_TRUE(sameLines(suite::readTextLines(dataPath(QStringLiteral("dayrestore/expected_user-240517000000"))),
                          suite::readTextLines(path)));
    EXPECT_EQ(sink.status[2], QStringLiteral("user-240517000000 wiederhergestellt"));
    EXPECT_EQ(sink.protocolLines, QStringList{"user-240517000000 wiederhergestellt"});
}

TEST(DayRestore, ASampleThatCannotBeWrittenLeavesTheOlderFile)
{
    QTemporaryDir dir;
    RecordingSink sink;
    const QString path = dir.filePath(QStringLiteral("user-240517000000"));
    suite::writeTextLines(path, {QStringLiteral("older")});
    // The fourth field, the energy, reads 5x and is no number. The error has to come before the
    // older file is replaced.
    const QStringList bad{QStringLiteral("2024-05-17;05:40;12;5x;14;2124;61;2098;58;0;0;228;0;300;2100;0")};
    EXPECT_THROW(WriteRestoredDay(bad, QStringLiteral("2024-05-17"), restoreConfig(dir.path()), sink),
                 suite::ConversionError);
    // Three fields are too few for a sample, which is reported as another error type than a field
    // that does not convert.
    const QStringList shortLine{QStringLiteral("2024-05-17;05:40;12")};
    EXPECT_THROW(WriteRestoredDay(shortLine, QStringLiteral("2024-05-17"), restoreConfig(dir.path()), sink),
                 suite::FieldError);
    // Checked after both failures, so neither attempt may have emptied or replaced the file.
    EXPECT_EQ(suite::readTextLines(path), QStringList{"older"});
}

// A day whose own day files are in the data directory is read from them; a
// restored copy beside them would make the next reading pass count the day
// twice. Only the day's own restored file is no reason to hold back.
TEST(DayRestore, ADayThatHasDayFilesIsNotWritten)
{
    struct Case {
        const char *what;
        const char *filter;
        QStringList files;  // in the data directory before the redraw
        const char *holder; // the day file that holds the restore back, or none
    };
    // The part 240517 in a name ties a file to the day; 240516 and 240518 are its neighbours and
    // do not count. Upper case and the arch_ prefix still count as the plant's own files, while
    // another account name does not.
    const QList<Case> cases{
        {"no file of the day", "user-*", {"user-240516083000", "user-240518083000"}, nullptr},
        {"only the day's restored file", "user-*", {"user-240517000000"}, nullptr},
        {"a file of the day outside the filter", "user-*", {"other-240517083000"}, nullptr},
        {"a day file of the day", "user-*", {"user-240516083000", "user-240517083000"}, "user-240517083000"},
        {"and its restored file", "user-*", {"user-240517000000", "user-240517083000"}, "user-240517083000"},
        {"fetched with another case", "user-*", {"USER-240517083000"}, "USER-240517083000"},
        {"an archived day file", "user-*", {"arch_user-240517083000"}, "arch_user-240517083000"},
        {"an account name with a dash", "my-pv-*", {"my-pv-240517083000"}, "my-pv-240517083000"},
        {"a filter with an extension", "user-*.csv", {"user-240517083000.csv"}, "user-240517083000.csv"},
    };
    const QStringList raw = suite::readTextLines(dataPath(QStringLiteral("dayrestore/samples.csv")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        RecordingSink sink;
        RestoredDayConfig config = restoreConfig(dir.path());
        config.fileFilter = QString::fromLatin1(c.filter);
        // The content names no day, so the decision can rest on the file names alone. The same
        // text later shows whether a file was rewritten.
        for (const QString &name : c.files)
            suite::writeTextLines(dir.filePath(name), {QStringLiteral("[wr]")});
        const QString restored = RestoredDayFileName(config, QStringLiteral("2024-05-17"));
        const QString path = WriteRestoredDay(raw, QStringLiteral("2024-05-17"), config, sink);
        // Without a holder the day must be written, even over its own earlier restored file; the
        // checks below are for days held back.
        if (!c.holder) {
            EXPECT_EQ(path, restored);
            EXPECT_EQ(sink.status[2], QFileInfo(restored).fileName() + QStringLiteral(" wiederhergestellt"));
            continue;
        }
        const QString text = QStringLiteral("Tag 2024-05-17 nicht wiederhergestellt, Tagesdatei vorhanden: ")
                             + QString::fromLatin1(c.holder);
        // An empty path is how the caller learns that nothing was written.
        EXPECT_TRUE(path.isEmpty());
        EXPECT_EQ(sink.status[2], text);
        EXPECT_EQ(sink.protocolLines, QStringList{text});
        // Nothing written, nothing changed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name).size(), c.files.size());
        // Among the held back cases only the one listing both files gets here: the earlier
        // restored copy must keep its placeholder line.
        if (c.files.contains(QFileInfo(restored).fileName())) {
            EXPECT_EQ(suite::readTextLines(restored), QStringList{"[wr]"});
        }
    }
}

TEST(YieldCorrection, RunsOnThroughTheDaysFilesAndKeepsTheRest)
{
    QTemporaryDir dir;
    RecordingSink sink;
    const QStringList paths = copyCorrectionFiles(dir);
    const QByteArray otherDay = suite::readFileBytes(paths[2]);
    // All three files are handed over, and the day given picks the first two. The expected second
    // file depends on the first, since the yield runs on from one to the next.
    const YieldCorrectionResult r =
        CorrectDayYield(paths, QStringLiteral("user-*"), QStringLiteral("2024-05-17"), sink);
    EXPECT_EQ(r.correctedFiles, paths.mid(0, 2));
    for (int i = 0; i < 2; ++i) {
        const QString name = QFileInfo(paths[i]).fileName();
        EXPECT_EQ(suite::readFileBytes(dataPath(QStringLiteral("dayrestore/correction/expected_") + name)),
                  suite::readFileBytes(paths[i]))
            << name.toStdString();
    }
    EXPECT_EQ(suite::readFileBytes(paths[2]), otherDay);
    // The protocol opens with an empty line and a heading, then has one line for each corrected
    // file in reading order.
    EXPECT_EQ(sink.protocolLines,
              (QStringList{QString(), QStringLiteral("Korrektur Ertrag für 2024-05-17"),
                           paths[0] + QStringLiteral(" korrigiert"), paths[1] + QStringLiteral(" korrigiert")}));
}

TEST(YieldCorrection, NothingWithOneReadFileOrAfterLoadingAState)
{
    QTemporaryDir dir;
    RecordingSink sink;
    const QStringList paths = copyCorrectionFiles(dir);
    const QByteArray before = suite::readFileBytes(paths[0]);
    // Even the path of a file of that very day is not corrected when it stands alone in the list.
    for (const QStringList &list : {paths.mid(0, 1), QStringList{}}) {
        // The sink serves both rounds, so it is cleared to count the lines of one call: the empty
        // line and the heading.
        sink.protocolLines.clear();
        EXPECT_TRUE(CorrectDayYield(list, QStringLiteral("user-*"), QStringLiteral("2024-05-17"), sink)
                        .correctedFiles.isEmpty());
        EXPECT_EQ(sink.protocolLines.size(), 2);
    }
    EXPECT_EQ(suite::readFileBytes(paths[0]), before);
}

TEST(YieldCorrection, ABadPowerStopsBeforeTheFileIsWritten)
{
    QTemporaryDir dir;
    RecordingSink sink;
    const QStringList paths = copyCorrectionFiles(dir);
    QByteArray second = suite::readFileBytes(paths[1]);
    // The letter o replaces a zero, which keeps the length but makes the power unreadable.
    second.replace(";2400;1.234;", ";24o0;1.234;");
    suite::writeFileBytes(paths[1], second);
    // Caught by hand because the message is examined: it must name both the bad value and the
    // file.
    try {
        CorrectDayYield(paths, QStringLiteral("user-*"), QStringLiteral("2024-05-17"), sink);
        FAIL() << "no error";
    } catch (const suite::ConversionError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("24o0"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(paths[1]));
    }
    // Files are corrected one after the other and not rolled back, so the first already holds its
    // corrected content when the second fails.
    EXPECT_EQ(suite::readFileBytes(dataPath(QStringLiteral("dayrestore/correction/expected_user-240517120000"))),
              suite::readFileBytes(paths[0]));
    EXPECT_EQ(suite::readFileBytes(paths[1]), second);
}

// On a full disk the correction stops at the first file it cannot write: the
// file stays as it was and is not logged as corrected. The restore writer
// likewise stops with the error and does not say the day was restored.
TEST(YieldCorrection, AFullDiskLeavesTheDayFileAndLogsNoCorrection)
{
    suite::test::FullFileSystem disk;
    if (!disk.available())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    // The fixtures go to an ordinary directory first and then onto the small disk, which must
    // happen before it is filled.
    QTemporaryDir source;
    QStringList paths;
    for (const QString &from : copyCorrectionFiles(source)) {
        const QString to = disk.filePath(QFileInfo(from).fileName());
        ASSERT_TRUE(QFile::copy(from, to));
        paths.append(to);
    }
    QList<QByteArray> before;
    for (const QString &path : paths)
        before.append(test::readAll(path));
    disk.fill();

    RecordingSink sink;
    EXPECT_THROW(CorrectDayYield(paths, QStringLiteral("user-*"), QStringLiteral("2024-05-17"), sink),
                 suite::FileError);
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(test::readAll(paths[i]), before[i]) << paths[i].toStdString();
    // Only the opening lines are there; a line ending in korrigiert would claim a write that
    // failed.
    EXPECT_EQ(sink.protocolLines, (QStringList{QString(), QStringLiteral("Korrektur Ertrag für 2024-05-17")}));

    // A day without a day file there: the restore writer tries to write it.
    const QStringList raw = suite::readTextLines(dataPath(QStringLiteral("dayrestore/samples.csv")));
    // The 17th has day files here, so it would be held back with an empty path and never reach the
    // failing write.
    EXPECT_THROW(WriteRestoredDay(raw, QStringLiteral("2024-05-16"), restoreConfig(disk.path()), sink),
                 suite::FileError);
    EXPECT_TRUE(sink.status[2].isEmpty());
    // The failed restore must not leave a partial file for the 16th behind.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"user-240517120000", "user-240517235500", "user-240518235500"}));
}

TEST(DayRestore, EmptySampleFieldsAreWrittenAsZero)
{
    // A plant with two strings leaves the third string's fields empty.
    const QStringList raw{QStringLiteral("2024-05-17;12:00;3650;12345;41;3409;4880;3372;4861;;;232;5001;300;1840;17")};
    const QStringList lines =
        BuildRestoredDayFile(raw, QStringLiteral("2024-05-17"), restoreConfig(QStringLiteral("/data")));
    // Six header lines, the one sample and a closing line, which puts the sample at index 6.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[6], QStringLiteral("300;2024-05-17 12:00:00;139F1234AB;3650;12.345;41;232;232;232;232;0.000;50.01;"
                                       "340.9;4.880;337.2;4.861;0.0;0.000;0;0;0;0.000;0.000;0.000;0;0;0;"
                                       "50.01;50.01;50.01;1840;1000;0.0;0;1.0000;0;0"));
}

TEST(YieldCorrection, OnlyACompleteDayIsCorrected)
{
    // A partly typed day would match the files of several days (and an
    // empty one the column line), summing them as one running yield.
    for (const char *latin : {"2024-05-1", "2024-05", "", "2024-05-17 ", "2024-02-30", "2024-5-17x", "24-05-17"}) {
        const QString day = QString::fromUtf8(latin);
        SCOPED_TRACE(latin);
        QTemporaryDir dir;
        RecordingSink sink;
        const QStringList paths = copyCorrectionFiles(dir);
        QList<QByteArray> before;
        for (const QString &path : paths)
            before.append(suite::readFileBytes(path));
        YieldCorrectionResult r;
        EXPECT_NO_THROW(r = CorrectDayYield(paths, QStringLiteral("user-*"), day, sink));
        EXPECT_TRUE(r.correctedFiles.isEmpty());
        for (int i = 0; i < paths.size(); ++i)
            EXPECT_EQ(suite::readFileBytes(paths[i]), before[i]) << paths[i].toStdString();
        // An assertion that ends the test, since the third line is read below.
        ASSERT_EQ(sink.protocolLines.size(), 3);
        EXPECT_EQ(sink.protocolLines[1], QStringLiteral("Korrektur Ertrag für ") + day);
        EXPECT_TRUE(sink.protocolLines[2].contains(QStringLiteral("kein vollständiger Tag")));
        EXPECT_EQ(sink.status[2], sink.protocolLines[2]);
    }
}
