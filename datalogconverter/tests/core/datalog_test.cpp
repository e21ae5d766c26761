/*
 * Checks how a datalog file turns into lines, days and header fields, first with the splitter and
 * the line parsers on single strings, then with LoadDatalog on whole files. The parsers throw
 * suite::ConversionError for text that has the shape of a date or time but is none. LoadDatalog
 * turns this into a DatalogError that names the line, counted from 1, and uses the same class for
 * a file that is too short or holds no day. A file that does not exist gives suite::FileError
 * instead.
 */
#include "datalog.h"
#include "testdata.h"

#include "textfile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace dlconv;
using dlconv::test::dataPath;

// Takes suite::splitLines as the reference for mixed CR, LF and CRLF ends, with and without an end
// after the last line. Percent encoding makes the control characters readable in a failure:
// "a\r\nb" prints as a%0D%0Ab.
TEST(DatalogText, SplitsAsTheTextFilesAre)
{
    const char *texts[] = {"", "a", "a\n", "a\r\nb", "\r\r\n", "\n\n", "a\rb\r", "a\r\n\r\nb\n", "x\n\r", "\r\n\n\r"};
    for (const char *text : texts) {
        const QString t = QString::fromLatin1(text);
        EXPECT_EQ(DatalogText(t).toStringList(), suite::splitLines(t)) << QByteArray(text).toPercentEncoding().constData();
        EXPECT_EQ(DatalogText(t).size(), suite::splitLines(t).size());
    }
}

// Turns day-month-year into year-month-day with leading zeros, so 5-3-2024 gives 2024-03-05. Text
// without three parts is no error but a line without a date: "05-03" has two parts and gives an
// empty string.
TEST(DatalogLine, DateOfLine)
{
    struct Case {
        const char *line;
        const char *date;
    };
    const Case cases[] = {
        {"\"05-03-2024 10:15:00\",1,2", "2024-03-05"},
        {"\"31-12-2024 23:59:59\"", "2024-12-31"},
        {"\"5-3-2024 10:15:00\"", "2024-03-05"},
        {"", ""},
        {"Samples:", ""},
        {"\"Timestamp\",\"Status\"", ""},
        {"\"05-03\"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetLineDate(QString::fromUtf8(c.line)), QString::fromUtf8(c.date)) << c.line;
}

// Three parts are enough to be read as a date. 31 February, letters and month 13 then throw, where
// fewer parts would give an empty string.
TEST(DatalogLine, DatesThatAreNoDatesThrow)
{
    // A blank splits like "-": "Log data follows" has three parts too.
    for (const char *line :
         {"\"31-02-2024 10:00:00\"", "\"ab-cd-efgh 10:00:00\"", "\"05-13-2024 10:00:00\"", "Log data follows"})
        EXPECT_THROW(GetLineDate(QString::fromUtf8(line)), suite::ConversionError) << line;
}

// A time needs hour, minute and second: "10:15" without seconds counts as no time and gives 0, the
// same value as midnight.
TEST(DatalogLine, TimeOfLineKeepsHourAndMinute)
{
    struct Case {
        const char *line;
        int minutes; // of the day
    };
    const Case cases[] = {
        {"\"05-03-2024 10:15:00\",1", 10 * 60 + 15},
        {"\"05-03-2024 10:00:50\",1", 10 * 60},
        {"\"05-03-2024 23:59:59\"", 23 * 60 + 59},
        {"\"05-03-2024\",1", 0},
        {"", 0},
        {"\"05-03-2024 10:15\"", 0},
    };
    // The time is a fraction of a day, so 10:15 is 615/1440 and comes back as 615 minutes.
    // Rounding removes the floating-point error and still catches kept seconds: 10:00:50 would be
    // 600.83 and round to 601, not 600.
    for (const Case &c : cases)
        EXPECT_EQ(qRound64(GetLineTime(QString::fromUtf8(c.line)) * 1440.0), c.minutes) << c.line;
    EXPECT_THROW(GetLineTime(u"\"05-03-2024 25:00:00\""), suite::ConversionError);
    EXPECT_THROW(GetLineTime(u"\"05-03-2024 1x:00:00\""), suite::ConversionError);
}

// Semicolons, control characters and characters beyond ASCII are dropped, while blanks go at the
// end only: "139F0123;   " gives "139F0123", but "  lead" keeps its start.
TEST(DatalogLine, HeaderTextAndQuotes)
{
    struct Case {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {"139F0123;   ", "139F0123"},
        {"TLX 8k  ", "TLX 8k"},
        {"TLX;Pro\t\r", "TLXPro"},
        {"  lead", "  lead"},
        {"a\tb", "ab"},
        {"~x\x7f", "~x"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CleanHeaderText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // The blank stays because the dropped letter, not the blank, was the end of the input.
    EXPECT_EQ(CleanHeaderText(u"Typ \u00e4"), QStringLiteral("Typ "));
    EXPECT_EQ(RemoveQuotes(u"\"a\"b\"\""), QStringLiteral("ab"));
}

TEST(DatalogLoad, ListsDaysTypeSerialAndLayout)
{
    struct Case {
        const char *file;
        QStringList days;
        const char *type;
        const char *serial;
        bool s0;
    };
    const Case cases[] = {
        {"standard/datalog.csv", {"", "2024-03-05", "2024-03-06", "2024-03-07"}, "TLX 8k", "139F0123", false},
        {"s0/datalog.csv", {"", "2024-12-31", "2025-01-01"}, "TLXPro", "SN 0042", true},
    };
    for (const Case &c : cases) {
        int events = 0;
        // The callback stands for the pending events that the window lets run while a load goes
        // on.
        const Datalog log = LoadDatalog(dataPath(QString::fromUtf8(c.file)), [&] { ++events; });
        EXPECT_EQ(log.days, c.days) << c.file;
        EXPECT_EQ(log.inverterType, QString::fromUtf8(c.type)) << c.file;
        EXPECT_EQ(log.serial, QString::fromUtf8(c.serial)) << c.file;
        EXPECT_EQ(log.s0Layout, c.s0) << c.file;
        // Pending events run once per line from line 8 on.
        EXPECT_EQ(events, log.lines.size() - kFirstDataLine) << c.file;
    }
}

// Nine lines are the shortest datalog: eight of header and one with a date. As no data line lacks
// a date, the day list has no empty item here.
TEST(DatalogLoad, SingleDataLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nine.csv"));
    QStringList lines{"1", "TLX", "h2", "h3", "h4", "h5", "h6", "h7", "\"05-03-2024 10:15:00\",1"};
    suite::writeTextLines(path, lines);
    EXPECT_EQ(LoadDatalog(path).days, QStringList{"2024-03-05"});
}

TEST(DatalogLoad, TenMegabytesOfLineFeeds)
{
    // Nothing but line feeds is no datalog; the same after a header and a
    // line of data is a datalog of one day and millions of undated lines.
    QTemporaryDir dir;
    const QByteArray feeds(10000000, '\n');
    const QString empty = dir.filePath(QStringLiteral("feeds.csv"));
    suite::writeFileBytes(empty, feeds);
    try {
        LoadDatalog(empty);
        ADD_FAILURE() << "loaded";
    } catch (const DatalogError &e) {
        // There are more than enough lines, so the refusal comes from the lack of a date and not
        // from the length.
        EXPECT_TRUE(e.message().contains(QStringLiteral("holds no day"))) << e.what();
    }

    const QString afterData = dir.filePath(QStringLiteral("day.csv"));
    suite::writeFileBytes(afterData, "1\nTLX\nh2\nh3\nh4\nh5\nh6\nh7\n\"05-03-2024 10:15:00\",1\n" + feeds);
    qsizetype events = 0;
    const Datalog log = LoadDatalog(afterData, [&] { ++events; });
    EXPECT_EQ(log.days, (QStringList{"", "2024-03-05"}));
    // Nine lines of text and one empty line per line feed make 10000009; the last line feed ends a
    // line and starts no new one.
    EXPECT_EQ(log.lines.size(), 9 + feeds.size());
    // The lines without the eight of the header: 10000009 - 8 = 10000001.
    EXPECT_EQ(events, 1 + feeds.size());
    EXPECT_EQ(log.lines[8], QStringLiteral("\"05-03-2024 10:15:00\",1"));
    EXPECT_TRUE(log.lines[9].isEmpty());
}

TEST(DatalogLoad, RefusesFilesThatAreNoDatalog)
{
    struct Case {
        const char *name;
        QStringList lines;
        const char *why; // part of the message
    };
    const QStringList header{"1", "TLX", "h2", "h3", "h4", "h5", "h6", "h7"};
    const Case cases[] = {
        {"empty", {}, "has 0 lines"},
        {"header only", header, "has 8 lines"},
        {"no date", header + QStringList{"\"05-03-2024 10:00:00\",1", "\"30-02-2024 10:00:00\",1"}, "line 10"},
        {"no number", header + QStringList{"\"xx-03-2024 10:00:00\",1"}, "line 9"},
        {"no time", header + QStringList{"\"05-03-2024 24:00:00\",1"},
         "line 9: \"05-03-2024 24:00:00\" is not a valid time."},
        {"no dated line", header + QStringList(12, QString()), "holds no day"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("log.csv"));
        suite::writeTextLines(path, c.lines);
        try {
            LoadDatalog(path);
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const DatalogError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.why))) << c.name << ": " << e.what();
        }
    }
    // A file of nothing but carriage returns splits into empty lines.
    const QString path = dir.filePath(QStringLiteral("crs.csv"));
    suite::writeFileBytes(path, QByteArray(20, '\r'));
    EXPECT_THROW(LoadDatalog(path), DatalogError);
    // A file that cannot be read is a different error from one whose content is refused, so
    // callers can tell them apart.
    EXPECT_THROW(LoadDatalog(dir.filePath(QStringLiteral("missing.csv"))), suite::FileError);
}
