#include "samplelist.h"

#include "errors.h"
#include "parallel.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <utility>

using namespace lumora;

namespace {

// Lines of every length from empty to far beyond the first block, so that
// blocks fill up, give up their room and a line gets a block of its own.
QStringList linesOfManyLengths()
{
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines.append(QString(i % 97, QChar(u'a' + i % 26)) + QString::number(i));
    lines.append(QString(5000, u'x'));
    lines.append(QString());
    lines.append(QStringLiteral("2024-05-17;12:00;äöü€;\U0001F600"));
    return lines;
}

} // namespace

TEST(SampleList, HoldsWhatItWasGivenWhateverTheLengths)
{
    const QStringList lines = linesOfManyLengths();
    SampleList list;
    for (const QString &line : lines)
        list.append(line);
    EXPECT_EQ(list, lines);
    EXPECT_EQ(list.toStringList(), lines);
    EXPECT_EQ(SampleList(lines), list);
    EXPECT_EQ(list.last(), lines.last());
    EXPECT_EQ(list.mid(10, 5), lines.mid(10, 5));
    EXPECT_EQ(list.mid(2990), lines.mid(2990));
}

// A line written into the room the list gives is the line appended, whatever
// the room and the length: beyond a block's size too, and with room to spare.
TEST(SampleList, LinesWrittenWhereKeptAsAppended)
{
    QStringList lines;
    for (const QString &line : linesOfManyLengths())
        if (QtPrivate::isLatin1(QStringView(line)))
            lines.append(line);
    lines.insert(100, QString(70000, u'l'));
    lines.insert(200, QString(3 << 20, u'm')); // longer than the largest block
    lines.insert(300, QStringLiteral("short, in long room"));
    // More than a largest block of short lines after the long ones.
    for (int i = 0; i < 30000; ++i)
        lines.append(QStringLiteral("%1;").arg(i).repeated(12));
    SampleList written;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray bytes = lines[i].toLatin1();
        if (i % 3 == 0) { // every third line appended as usual
            written.append(QLatin1StringView(bytes));
            continue;
        }
        const qsizetype room = i == 300 ? 100000 : bytes.size() + i % 50;
        char *out = written.appendRoom(room);
        std::copy(bytes.begin(), bytes.end(), out);
        std::fill(out + bytes.size(), out + room, 'x'); // written past the line
        written.appendWritten(bytes.size());
    }
    ASSERT_EQ(written.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(written.at(i).toString(), lines[i]) << i;
}

// Copies share their storage; a change to one never shows in another, also
// when both go on appending after the copy.
// A long line that comes while the blocks are still small (the first line
// of a list, or the one after a few short ones) gets room enough for itself.
TEST(SampleList, ALongLineEarlyInTheListIsKeptWhole)
{
    const QList<QStringList> cases = {
        {QString(5000, u'x')},
        {QStringLiteral("2024-05-17;12:00"), QString(65534, u'y'), QStringLiteral("after")},
        {QString(4097, u'z'), QString(9000, u'w'), QString(20000, u'v')},
    };
    for (const QStringList &lines : cases) {
        const SampleList list(lines);
        ASSERT_EQ(list.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(list.at(i).toString(), lines[i]) << i;
    }
}

TEST(SampleList, CopiesNeverSeeEachOthersChanges)
{
    const QStringList lines = linesOfManyLengths();
    SampleList original(lines.mid(0, 100));
    SampleList copy = original;
    original.append(QStringLiteral("only in the original"));
    copy.append(QStringLiteral("only in the copy"));
    copy[3] = QStringLiteral("changed in the copy");
    SampleList part = original.mid(0, 50);
    part.append(QStringLiteral("only in the part"));
    original.removeAt(0);

    QStringList expectOriginal = lines.mid(1, 99);
    expectOriginal.append(QStringLiteral("only in the original"));
    QStringList expectCopy = lines.mid(0, 100);
    expectCopy[3] = QStringLiteral("changed in the copy");
    expectCopy.append(QStringLiteral("only in the copy"));
    QStringList expectPart = lines.mid(0, 50);
    expectPart.append(QStringLiteral("only in the part"));
    EXPECT_EQ(original, expectOriginal);
    EXPECT_EQ(copy, expectCopy);
    EXPECT_EQ(part, expectPart);
}

// Lists of hundreds of thousands of lines (years of samples) keep their
// places in storage of their own kind: copies, changes, joins and growth past
// any room reserved keep every line.
TEST(SampleList, ListsOfYearsOfSamples)
{
    const auto lineOf = [](qsizetype i) { return QStringLiteral("2024-05-17;%1").arg(i); };
    SampleList big;
    big.reserve(200000);
    for (qsizetype i = 0; i < 300000; ++i)
        big.append(lineOf(i));
    SampleList copy = big;
    copy[7] = QStringLiteral("changed in the copy");
    SampleList other;
    for (qsizetype i = 300000; i < 450000; ++i)
        other.append(lineOf(i));
    big.append(std::move(other));
    big.erase(big.begin() + 100, big.begin() + 200100);
    ASSERT_EQ(big.size(), 250000);
    ASSERT_EQ(copy.size(), 300000);
    for (qsizetype i = 0; i < big.size(); ++i)
        ASSERT_EQ(big.at(i).toString(), lineOf(i < 100 ? i : i + 200000)) << i;
    EXPECT_EQ(copy.at(7).toString(), QStringLiteral("changed in the copy"));
    EXPECT_EQ(copy.at(299999).toString(), lineOf(299999));
}

TEST(SampleList, ListsJoinedTakeOverTheLinesInOrder)
{
    const QStringList lines = linesOfManyLengths();
    SampleList first(lines.mid(0, 1000));
    SampleList second(lines.mid(1000, 1000));
    second[0] = QStringLiteral("changed before the join");
    const SampleList third(lines.mid(2000));
    first.append(std::move(second));
    first.append(third);
    first.append(QStringLiteral("after the join"));

    QStringList expected = lines;
    expected[1000] = QStringLiteral("changed before the join");
    expected.append(QStringLiteral("after the join"));
    EXPECT_EQ(first, expected);
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(third, lines.mid(2000)); // the list given by reference is unchanged
}

TEST(SampleList, EditsInPlace)
{
    SampleList list{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    QString &b = list[1];
    b.replace(u'b', QStringLiteral("bb"));
    list.insert(0, QStringLiteral("first"));
    list.replace(4, QStringLiteral("D"));
    list.erase(std::remove_if(list.begin(), list.end(), [](const QString &line) { return line == u"c"; }), list.end());
    list.removeLast();
    EXPECT_EQ(list, (QStringList{QStringLiteral("first"), QStringLiteral("a"), QStringLiteral("bb")}));
}

// The raw state is read without a string per line; what it reads must be
// exactly what the plain line reader reads, and what it writes exactly what
// the plain writer writes.
TEST(SampleList, FileLinesAsThePlainReaderAndWriterHaveThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray longText;
    for (int i = 0; i < 40000; ++i)
        longText += QByteArray::number(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    // Several megabytes are read on several cores: a line starts every
    // range, and only the file's first byte order mark is no character.
    QByteArray marked;
    for (int i = 0; i < 1200000; ++i)
        marked += "\xEF\xBB\xBF" + QByteArray::number(i) + (i % 2 ? "\r\n" : "\n");
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"no line end at the end", "a\nb"},
        {"empty lines", "\n\na\n\n"},
        {"CR, LF and CR LF", "a\rb\nc\r\nd\r\r\n"},
        {"byte order mark", "\xEF\xBB\xBF"
                            "a\n\xEF\xBB\xBF"
                            "b\n"},
        {"UTF-8", "2024;\xC3\xA4\xE2\x82\xAC\n"},
        {"no UTF-8 (Latin-1)", "2024;\xE4\xF6\n\xFC\n"},
        {"pieces of a megabyte", longText},
        {"no UTF-8 in a later piece", longText + "\xE4\n"},
        {"a line longer than the pieces read", "a\n" + QByteArray(2500000, 'x') + "\r\nend"},
        {"many megabytes", marked},
        {"many megabytes, no UTF-8 at the end", marked + "\xE4\n"},
        {"a character cut off at the end", "\xC3\xA9;1\n0\xC3"},
        {"many megabytes, a character cut off at the end", marked + "0\xC3"},
    };
    for (const auto &c : cases) {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("lines.csv"));
        suite::writeFileBytes(path, c.bytes);
        const SampleList lines = readSampleLines(path);
        EXPECT_EQ(lines, suite::readTextLines(path)) << c.name;
        EXPECT_EQ(encodeSampleLines(lines), suite::encodeLines(suite::readTextLines(path))) << c.name;
    }
    EXPECT_THROW(readSampleLines(QDir(dir.path()).filePath(QStringLiteral("missing.csv"))), suite::FileError);
}

// A file that is no list of the lines a caller wants (ten megabytes of line
// feeds where samples belong) is refused at its first line without reading
// the rest: every core stops at its first line refused, and no line is kept.
TEST(SampleList, ReadingEndsAtTheFirstLineTheCheckRefuses)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("lines.csv"));
    std::atomic<qsizetype> asked{0};
    const SampleLineCheck notEmpty = [&asked](SampleText line, QString *why) {
        ++asked;
        if (why)
            *why = QStringLiteral("empty");
        return !line.isEmpty();
    };
    suite::writeFileBytes(path, QByteArray(10 << 20, '\n'));
    const CheckedSampleLines feeds = readSampleLines(path, notEmpty);
    EXPECT_EQ(feeds.refused, 0);
    EXPECT_EQ(feeds.why, QStringLiteral("empty"));
    EXPECT_TRUE(feeds.lines.isEmpty());
    // One line per core, and the refused one once more for its reason in
    // the file's decoding.
    EXPECT_LE(asked.load(), suite::coreCount() + 1);

    // A line refused far into the file is named by its place in the whole
    // file, whichever core read it.
    QByteArray lines;
    for (int i = 0; i < 2500000; ++i)
        lines += i == 2345678 ? "\r\n" : "abc\n";
    suite::writeFileBytes(path, lines);
    const CheckedSampleLines late = readSampleLines(path, notEmpty);
    EXPECT_EQ(late.refused, 2345678);
    const CheckedSampleLines whole = readSampleLines(path, [](SampleText, QString *) { return true; });
    EXPECT_EQ(whole.refused, -1);
    EXPECT_EQ(whole.lines.size(), 2500000);
}

// Which line a check refuses and how it is quoted follow the decoding of the
// whole file, also where the bytes that decide it come after that line: a
// byte order mark is no character of a file of UTF-8 and three characters of
// one that is not. The check here takes lines that start with a small letter
// other than "b".
TEST(SampleList, ARefusedLineIsTheOneOfTheFilesDecoding)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("lines.csv"));
    const SampleLineCheck check = [](SampleText line, QString *why) {
        const bool taken = !line.isEmpty() && line.at(0) >= u'a' && line.at(0) <= u'z' && line.at(0) != u'b';
        if (!taken && why)
            *why = line.toString();
        return taken;
    };
    const QByteArray mark("\xEF\xBB\xBF");
    const struct {
        const char *name;
        QByteArray bytes;
        qsizetype refused;
        QString why;
    } cases[] = {
        {"UTF-8", "a\nb\xC3\xA9\nc\n", 1, QStringLiteral("bé")},
        {"no UTF-8 after the refused line", "a\nb\xC3\xA9\nc\xFF\n", 1, QStringLiteral("bÃ©")},
        {"a character cut off at the end", "a\nb\xC3\xA9\nc\xC3", 1, QStringLiteral("bÃ©")},
        {"byte order mark of UTF-8", mark + "a\nb\n", 1, QStringLiteral("b")},
        {"byte order mark of a file that is no UTF-8", mark + "a\nb\n\xFF", 0, QStringLiteral("ï»¿a")},
        {"byte order mark, no UTF-8, no line refused but the first", mark + "a\na\xFF\n", 0, QStringLiteral("ï»¿a")},
        {"nothing but a byte order mark", mark, -1, QString()},
        {"every line taken", mark + "a\xC3\xA4\r\nc\xE2\x82\xAC\rd", -1, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        suite::writeFileBytes(path, c.bytes);
        const CheckedSampleLines read = readSampleLines(path, check);
        EXPECT_EQ(read.refused, c.refused);
        EXPECT_EQ(read.why, c.why);
        if (c.refused < 0)
            EXPECT_EQ(read.lines, suite::readTextLines(path));
    }
}
