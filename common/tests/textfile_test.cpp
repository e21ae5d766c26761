/*
 * Checks the line splitting, decoding, reading and writing of text files against small literal
 * inputs and files in a temporary folder. The splitting tests hold LineReader, Latin1LineReader,
 * splitLines, splitByteLines and countLines to the same rules for line ends. The file tests write
 * through the library and then compare either the raw bytes or the lines read back. Each file test
 * has its own QTemporaryDir, so no test depends on files left by another.
 */
#include "errors.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace suite;

TEST(TextFile, LineEndsOfEveryKind)
{
    // CRLF counts as one line end, so no empty line appears between "a" and "b"; "d" has no line
    // end and is still a line.
    EXPECT_EQ(splitLines(u"a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines(u"a\nb\n"), (QStringList{"a", "b"}));
    EXPECT_EQ(splitLines(u"a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
    // The first CR ends "a" on its own, and the CRLF after it ends one empty line, which makes two
    // lines and not three.
    EXPECT_EQ(splitLines(u"a\r\r\n"), (QStringList{"a", ""}));
    EXPECT_EQ(splitLines(u""), QStringList{});
    // A lone line end closes one empty line, whereas the empty text above has no line at all.
    EXPECT_EQ(splitLines(u"\n"), QStringList{""});
    EXPECT_EQ(splitByteLines("x\ry\r"), (QList<QByteArray>{"x", "y"}));
}

TEST(TextFile, LineReaderNumbersLinesAndLooksAheadWithACopy)
{
    const QString text = QStringLiteral("a\r\nb\rc\n\nd");
    LineReader reader(text);
    QStringView line;
    ASSERT_TRUE(reader.next(line));
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, u"b");
    EXPECT_EQ(reader.lineNumber(), 2);
    LineReader ahead = reader;
    ASSERT_TRUE(ahead.next(line) && ahead.next(line));
    EXPECT_EQ(ahead.lineNumber(), 4);
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, u"c");
    EXPECT_EQ(reader.lineNumber(), 3);
    EXPECT_EQ(countLines(text, 100), 5);
    EXPECT_EQ(countLines(text, 3), 3);
    // Each CR ends an empty line. As the text holds no LF, this also exercises that the reader
    // remembers a search without a result: repeating it for every line would scan the rest of the
    // text a million times.
    EXPECT_EQ(countLines(QString(1000000, u'\r'), 100000000), 1000000);
}

TEST(TextFile, LinesOfBytesAsOfTheDecodedText)
{
    for (const char *text : {"a\r\nb\rc\n\nd", "a\n", "\r\r\n\n", "", "x\ry\r", "one line"}) {
        const QLatin1StringView bytes(text);
        const QString decoded(bytes);
        LineReader lines(decoded);
        Latin1LineReader byteLines(bytes);
        QStringView line;
        QLatin1StringView byteLine;
        bool more = true;
        // The comparison includes the final call that returns false, and the line number after it.
        // For "" that is the first call, and both numbers stay 0.
        while (more) {
            more = lines.next(line);
            EXPECT_EQ(byteLines.next(byteLine), more) << text;
            if (more)
                EXPECT_EQ(byteLine, line) << text;
            EXPECT_EQ(byteLines.lineNumber(), lines.lineNumber()) << text;
        }
        EXPECT_EQ(countLines(bytes, 100), countLines(decoded, 100)) << text;
        // With a limit below the number of lines, both overloads must stop at the same count.
        EXPECT_EQ(countLines(bytes, 2), countLines(decoded, 2)) << text;
    }
}

TEST(TextFile, DecodesUtf8AndFallsBackToLatin1)
{
    // The literal is split before "C" because a hex escape takes every hex digit that follows, and
    // C is one.
    EXPECT_EQ(decodeText("T \xc2\xb0"
                         "C"),
              QStringLiteral("T \u00b0C"));
    // A single 0xb0 is no valid UTF-8, so the bytes are read as Latin-1, where it is the degree
    // sign.
    EXPECT_EQ(decodeText("T \xb0"
                         "C"),
              QStringLiteral("T \u00b0C"));
}

TEST(TextFile, WriteAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    writeTextLines(path, {QStringLiteral("one"), QStringLiteral("zwei \u00b0"), QString()});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The empty third line is written as a bare line feed. It comes back as "" below, since only
    // the end of the last line is swallowed, not the line itself.
    EXPECT_EQ(f.readAll(), QByteArray("one\nzwei \xc2\xb0\n\n"));
    EXPECT_EQ(readTextLines(path), (QStringList{"one", QStringLiteral("zwei \u00b0"), ""}));

    // Copied lines keep their bytes.
    writeByteLines(path, {QByteArray("T \xb0"
                                     "C"),
                          QByteArray("x")});
    EXPECT_EQ(readByteLines(path), (QList<QByteArray>{"T \xb0"
                                                      "C",
                                                      "x"}));
}

TEST(TextFile, FailuresAreErrors)
{
    QTemporaryDir dir;
    EXPECT_THROW(readTextLines(dir.filePath(QStringLiteral("missing"))), FileError);
    EXPECT_THROW(writeTextLines(dir.filePath(QStringLiteral("no/such/dir/file")), {QStringLiteral("x")}), FileError);
}

TEST(TextFile, FilesWrittenTogetherOrNotAtAll)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("rawdata.csv"));
    const QString second = dir.filePath(QStringLiteral("arch_days_hist.csv"));
    writeTextFilesTogether({{first, {QStringLiteral("a")}}, {second, {QStringLiteral("b"), QStringLiteral("c")}}});
    EXPECT_EQ(readTextLines(first), QStringList{"a"});
    EXPECT_EQ(readTextLines(second), (QStringList{"b", "c"}));

    // The second file cannot be written: the first keeps its old content and
    // no temporary is left beside it.
    EXPECT_THROW(writeTextFilesTogether({{first, {QStringLiteral("new")}},
                                         {dir.filePath(QStringLiteral("no/such/dir/file")), {QStringLiteral("x")}}}),
                 FileError);
    EXPECT_EQ(readTextLines(first), QStringList{"a"});
    // The listing is sorted by name, which puts arch_days_hist.csv first although it was written
    // second.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"arch_days_hist.csv", "rawdata.csv"}));
}
