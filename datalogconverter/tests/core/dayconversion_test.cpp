/*
 * Checks the way from a loaded datalog to the lines of one day file. The value helpers, the file
 * name and the search for the sample interval are tested alone, then BuildDayFile runs on the
 * fixtures and is compared with stored day files. Other tests write small datalogs of eight header
 * lines and a few data lines, so the line number expected in an error is known. A value that
 * cannot be converted ends the whole day with a DatalogError naming its line.
 */
#include "dayconversion.h"
#include "testdata.h"

#include "dayfile.h"
#include "textfile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace dlconv;
using dlconv::test::dataPath;
using dlconv::test::sameLines;

// The integer part is cut at the first dot and not rounded: 1104.900000 gives 1104. Text without a
// dot is returned whole, as with "n/a", but a single character counts only if it is a digit.
// GetIntValue gives 0 where no number results.
TEST(DayConversionValues, IntegerPartStripAndIntValue)
{
    struct Case {
        const char *text;
        const char *integerPart;
        qint64 intValue;
    };
    const Case cases[] = {
        {"1104.900000", "1104", 1104},
        {"1300.5", "1300", 1300},
        {"230", "230", 230},
        {"5", "5", 5},
        {"x", "", 0},
        {"-", "", 0},
        {"", "", 0},
        {".5", "", 0},
        {"n/a", "n/a", 0},
        {"12.3.4", "12", 12},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetIntegerPart(QString::fromUtf8(c.text)), QString::fromUtf8(c.integerPart)) << c.text;
        EXPECT_EQ(GetIntValue(QString::fromUtf8(c.text)), c.intValue) << c.text;
    }

    struct StripCase {
        const char *text;
        int n;
        const char *out;
    };
    // The count is the number of characters cut from the end, whatever they are: "345.600000" less
    // 5 is "345.6". Text no longer than the count gives an empty string.
    const StripCase strips[] = {
        {"345.600000", 5, "345.6"},
        {"1.234000", 3, "1.234"},
        {"50.010000", 4, "50.01"},
        {"0.999800", 2, "0.9998"},
        {"abc", 3, ""},
        {"ab", 3, ""},
        {"", 1, ""},
        {"50.010", 1, "50.01"},
    };
    for (const StripCase &c : strips)
        EXPECT_EQ(StripLastChars(QString::fromUtf8(c.text), c.n), QString::fromUtf8(c.out)) << c.text;
}

// Watt-hours are written as kWh with three decimals. The sign must survive a whole part of zero,
// so -5 gives -0.005, and the smallest 64-bit value has no positive counterpart, so it cannot
// simply be negated. The extremes keep every digit, which a double could not hold.
TEST(DayConversionValues, FormatKWh)
{
    const std::pair<qint64, const char *> cases[] = {
        {0, "0.000"},
        {5, "0.005"},
        {12, "0.012"},
        {999, "0.999"},
        {1000, "1.000"},
        {2500, "2.500"},
        {12345, "12.345"},
        {5000000000LL, "5000000.000"},
        {-5, "-0.005"},
        {-2500, "-2.500"},
        {std::numeric_limits<qint64>::min(), "-9223372036854775.808"},
        {std::numeric_limits<qint64>::max(), "9223372036854775.807"},
    };
    for (const auto &[wh, text] : cases)
        EXPECT_EQ(FormatKWh(wh), QString::fromUtf8(text)) << wh;
}

TEST(DayConversionNames, FileNameAndAccount)
{
    // The year shrinks to two digits and the dashes go: 2024-12-31 becomes 241231, and 2005 keeps
    // its zero as 05.
    EXPECT_EQ(DayFileName(QStringLiteral("pv"), QStringLiteral("2024-12-31")), QStringLiteral("pv-241231000000"));
    EXPECT_EQ(DayFileName(QStringLiteral("my plant"), QStringLiteral("2005-01-02")),
              QStringLiteral("my plant-050102000000"));

    // A blank within the name is allowed; an empty name and both kinds of slash are not.
    const std::pair<const char *, bool> accounts[] = {
        {"account", true}, {"pv", true},     {"my plant", true}, {"", false},
        {"a/b", false},    {"..\\x", false}, {"/", false},
    };
    for (const auto &[name, ok] : accounts)
        EXPECT_EQ(IsValidAccountName(QString::fromUtf8(name)), ok) << name;
}

// A step is the time of the following line minus the time of a line of the day, in seconds. The
// first step above zero is the result, as text, and 600 stands in when there is none.
TEST(DayConversionInterval, FirstPositiveStepOfTheDay)
{
    const Datalog log = LoadDatalog(dataPath(QStringLiteral("standard/datalog.csv")));
    // 10:00 -> 10:05; seconds dropped: 09:00:10 -> 09:00:50 is no step, 09:00:50
    // -> 09:02:10 is 120 s; a single sample (followed by a line without time)
    // keeps 600; a day not in the datalog too.
    EXPECT_EQ(FindInterval(log, QStringLiteral("2024-03-05")), QStringLiteral("300"));
    EXPECT_EQ(FindInterval(log, QStringLiteral("2024-03-06")), QStringLiteral("120"));
    EXPECT_EQ(FindInterval(log, QStringLiteral("2024-03-07")), QStringLiteral("600"));
    EXPECT_EQ(FindInterval(log, QStringLiteral("2024-03-08")), QStringLiteral("600"));
}

TEST(DayConversionInterval, NextDayStepIsNegativeAndSearchGoesOn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    // Lines of 5 March stand before and after those of 6 March, so the search has to go on past
    // the other day.
    suite::writeTextLines(path, {"1", "TLX", "h2", "h3", "h4", "h5", "h6", "h7", "\"05-03-2024 23:55:00\",1",
                                 "\"06-03-2024 00:05:00\",1", "\"06-03-2024 00:10:00\",1", "\"05-03-2024 23:59:00\",1",
                                 "\"05-03-2024 23:59:30\",1"});
    const Datalog log = LoadDatalog(path);
    // 23:55 -> 00:05 of the next day is negative; 23:59 -> 23:59:30 is 0.
    // The next day's own first step ends its search, though its last line
    // is followed by a later time of another day.
    EXPECT_EQ(FindInterval(log, QStringLiteral("2024-03-05")), QStringLiteral("600"));
    EXPECT_EQ(FindInterval(log, QStringLiteral("2024-03-06")), QStringLiteral("300"));
    suite::writeTextLines(path,
                          {"1", "TLX", "h2", "h3", "h4", "h5", "h6", "h7", "\"05-03-2024 23:55:00\",1",
                           "\"06-03-2024 00:05:00\",1", "\"05-03-2024 23:57:00\",1", "\"05-03-2024 23:59:00\",1"});
    // 23:55 to 00:05 is negative and skipped; the next line of the day is 23:57, followed by
    // 23:59, which gives 120.
    EXPECT_EQ(FindInterval(LoadDatalog(path), QStringLiteral("2024-03-05")), QStringLiteral("120"));
}

namespace {

// The fixture as it is and with CRLF line ends: both give the same files.
QString withLineEnds(const QString &fixture, const QString &lineEnd, QTemporaryDir &dir)
{
    // The joined copy ends each line in the same way, whatever the fixture uses. It vanishes with
    // dir, so the caller must keep dir until the datalog is loaded.
    const QStringList lines = suite::readTextLines(dataPath(fixture));
    const QString path = dir.filePath(QStringLiteral("datalog.csv"));
    suite::writeFileBytes(path, (lines.join(lineEnd) + lineEnd).toUtf8());
    return path;
}

} // namespace

TEST(DayConversion, DayFilesEqualTheHandWrittenOnes)
{
    struct Case {
        const char *fixture;
        const char *account;
        // Runs in parallel with counts: both need the same length, as one index reads the two.
        std::vector<const char *> days;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"standard", "account", {"2024-03-05", "2024-03-06", "2024-03-07"}, {3, 3, 1}},
        {"s0", "pv", {"2024-12-31", "2025-01-01"}, {2, 1}},
    };
    for (const Case &c : cases) {
        for (const QString &lineEnd : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
            QTemporaryDir dir;
            const QString fixture = QString::fromUtf8(c.fixture);
            const Datalog log = LoadDatalog(withLineEnds(fixture + QStringLiteral("/datalog.csv"), lineEnd, dir));
            for (size_t i = 0; i < c.days.size(); ++i) {
                const DayFile file = BuildDayFile(log, QString::fromUtf8(c.days[i]), QString::fromUtf8(c.account));
                // The name made by BuildDayFile picks the file to compare with, so a wrong name is
                // caught here as well.
                const QString expectedName = fixture + QLatin1Char('/') + file.fileName;
                const QStringList expected = suite::readTextLines(dataPath(expectedName));
                EXPECT_TRUE(sameLines(expected, file.lines))
                    << expectedName.toStdString() << " crlf " << (lineEnd.size() == 2);
                EXPECT_EQ(file.dataLineCount, c.counts[i]) << c.days[i];
            }
        }
    }
}

// The empty day, which the day list may hold, gives neither a name nor lines. A day that is merely
// absent from the datalog still gives a complete frame without data lines.
TEST(DayConversion, EmptyDayAndDayWithoutData)
{
    const Datalog log = LoadDatalog(dataPath(QStringLiteral("standard/datalog.csv")));
    const DayFile none = BuildDayFile(log, QString(), QStringLiteral("account"));
    EXPECT_TRUE(none.lines.isEmpty());
    EXPECT_TRUE(none.fileName.isEmpty());

    const DayFile empty = BuildDayFile(log, QStringLiteral("2024-03-09"), QStringLiteral("account"));
    EXPECT_EQ(empty.fileName, QStringLiteral("account-240309000000"));
    EXPECT_EQ(empty.dataLineCount, 0);
    // ASSERT and not EXPECT, because the indexed access below needs the seven lines.
    ASSERT_EQ(empty.lines.size(), 7);
    EXPECT_EQ(empty.lines.first(), QStringLiteral("20240309;000000;account;TLX 8k;+0100"));
    // The column line has index 5, so data lines start at index 6, before the closing line.
    EXPECT_EQ(empty.lines[5], suite::dayfile::kColumnLine);
    EXPECT_EQ(empty.lines.last(), QStringLiteral("[wr_ende]"));
}

// A day energy whose three parts add up beyond 64 bits is an error of its
// line; the day is not converted. Parts that fit convert as before.
TEST(DayConversion, EnergyThatDoesNotFitIsAnErrorOfItsLine)
{
    // Builds a data line of 56 fields, all "1" except the timestamp and the three parts of the day
    // energy in fields 27 to 29.
    const auto line = [](const char *f27, const char *f28, const char *f29) {
        QStringList fields(56, QStringLiteral("1"));
        fields[0] = QStringLiteral("\"05-03-2024 10:00:00\"");
        fields[27] = QString::fromUtf8(f27);
        fields[28] = QString::fromUtf8(f28);
        fields[29] = QString::fromUtf8(f29);
        return fields.join(u',');
    };
    // The parts are whole watt-hours: 1200 + 1300 (the fraction of 1300.5 is cut) + 0 (for "x")
    // gives 2500, written as 2.500. The largest value with -1 and 1 returns to the largest value
    // without leaving 64 bits on the way, while a single 1 on top of it does not fit.
    struct Case {
        const char *f27, *f28, *f29;
        const char *energy; // E_DAY written, or nullptr for an error
    } cases[] = {
        {"9223372036854775807", "1", "0", nullptr},
        {"9223372036854775807", "0", "1", nullptr},
        {"-9223372036854775808", "-1", "0", nullptr},
        {"9223372036854775807", "0", "0", "9223372036854775.807"},
        {"-9223372036854775808", "0", "0", "-9223372036854775.808"},
        {"9223372036854775807", "-1", "1", "9223372036854775.807"},
        {"1200", "1300.5", "x", "2.500"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datalog.csv"));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.f27) + " " + c.f28 + " " + c.f29);
        suite::writeTextLines(path, {"1", "TLX", "h2", "h3", "h4", "h5", "h6", "h7", "\"05-03-2024 09:55:00\",1",
                                     line(c.f27, c.f28, c.f29)});
        const Datalog log = LoadDatalog(path);
        if (!c.energy) {
            try {
                BuildDayFile(log, QStringLiteral("2024-03-05"), QStringLiteral("pv"));
                ADD_FAILURE() << "converted";
            } catch (const DatalogError &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("line 10"))) << e.what();
            }
            continue;
        }
        const DayFile file = BuildDayFile(log, QStringLiteral("2024-03-05"), QStringLiteral("pv"));
        ASSERT_EQ(file.dataLineCount, 1);
        // Index 6 is the first data line, and its fifth field holds the energy. value() gives an
        // empty string if the line has fewer fields, so the comparison fails cleanly.
        EXPECT_EQ(file.lines[6].split(u';').value(4), QString::fromUtf8(c.energy));
    }
}

// A value holding the day file's separator would shift every later column of
// the written line: the day is not converted and the message names the line.
TEST(DayConversion, ValueHoldingTheSeparatorIsAnErrorOfItsLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datalog.csv"));
    // Fields are split at commas, so a semicolon stays inside its value. The first value is
    // quoted, which must not protect it; the other two have no quotes.
    for (const auto &[field, value] : {std::pair{26, "\"13;00\""}, std::pair{50, "5;0"}, std::pair{54, "0.9;998"}}) {
        SCOPED_TRACE(field);
        QStringList fields(56, QStringLiteral("1"));
        fields[0] = QStringLiteral("\"05-03-2024 10:00:00\"");
        fields[field] = QString::fromUtf8(value);
        suite::writeTextLines(
            path, {"1", "TLX", "h2", "h3", "h4", "h5", "h6", "h7", "\"05-03-2024 09:55:00\",1", fields.join(u',')});
        // Outside the try because loading must succeed: the bad value is found when the day is
        // built, not when the file is read.
        const Datalog log = LoadDatalog(path);
        try {
            BuildDayFile(log, QStringLiteral("2024-03-05"), QStringLiteral("pv"));
            ADD_FAILURE() << "converted";
        } catch (const DatalogError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("line 10"))) << e.what();
        }
    }
}
