/*
 * Tests the reader that TypeSunnyBoy selects, which turns lines of date, time, energy counter and
 * power into 16-field sample lines. A test takes fixture files or writes lines to a temporary
 * file, passes the paths through readSunnyBoy with a new RecordingSink, and compares the returned
 * samples with what the sink recorded. E_DAY is the counter less its value at the date's first
 * line, so an expected figure depends on the lines before it. A faulty line costs only itself and
 * is reported with path and line number.
 */
#include "errors.h"
#include "readers.h"
#include "readertesting.h"
#include "recordingsink.h"

#include <gtest/gtest.h>

using namespace lumora;
using namespace lumora::test;

namespace {

// Zero-power lines are left out unless noReduction is set. The list starts empty on each call, so
// the result holds the samples of these files alone.
QStringList readSunnyBoy(const QStringList &files, RecordingSink &sink, bool noReduction = false)
{
    QStringList rawData;
    ReaderOptions options;
    options.noReduction = noReduction;
    readerForType(TypeSunnyBoy)(files, rawData, sink, options);
    return rawData;
}

// Builds the sample expected for 17 May 2012. The input has no more than date, time, counter and
// power, so the remaining fields are constants here. The default interval fits lines five minutes
// apart.
QString sample(const char *time, const char *power, const char *energy, const char *interval = "300")
{
    return QStringLiteral("2012-05-17;%1;%2;%3;18;0;0;0;0;0;0;230;5000;%4;0;0")
        .arg(QLatin1String(time), QLatin1String(power), QLatin1String(energy), QLatin1String(interval));
}

} // namespace

TEST(SunnyBoyReader, ReadsPlantExport)
{
    const QStringList files = fixtureFiles(QStringLiteral("sunnyboy/plant"));
    ASSERT_EQ(files.size(), 2);
    RecordingSink sink;
    const QStringList rawData = readSunnyBoy(files, sink);
    // The counter's value at a date's first line (1000, then 2000 at a
    // line dropped for zero power) is that day's zero.
    EXPECT_TRUE(sameLines(expectedLines(QStringLiteral("sunnyboy/expected-plant.txt")), rawData));
    EXPECT_EQ(withoutDetail(sink.takeErrors()),
              QStringList{QStringLiteral("Format error in file ") + files[1] + QStringLiteral(", line 8")});
    EXPECT_EQ(sink.status[0], QStringLiteral("Sunny Boy 3800"));
    EXPECT_EQ(sink.status[1], QStringLiteral("2000123456"));
    EXPECT_EQ(sink.progressPositions, QList<int>({0, 1}));
}

TEST(SunnyBoyReader, ZeroPowerLinesWithNoReduction)
{
    RecordingSink sink;
    const QStringList rawData = readSunnyBoy(fixtureFiles(QStringLiteral("sunnyboy/plant")), sink, true);
    sink.takeErrors();
    // The 0 W lines at 10:10 and 06:00 show up only in this mode. 06:00 opens the second day, so
    // its own E_DAY is 0 and the later figures count from it.
    EXPECT_EQ(column(rawData, 1), QStringList({"10:00", "10:05", "10:10", "10:15", "06:00", "06:05", "06:15"}));
    EXPECT_EQ(column(rawData, 2), QStringList({"500", "600", "0", "400", "0", "120", "250"}));
    EXPECT_EQ(column(rawData, 3), QStringList({"0", "500", "750", "1000", "0", "10", "80"}));
}

TEST(SunnyBoyReader, SplitsLinesLoosely)
{
    // Each case follows the day's first line "17/05/2012 10:00:00;1,000;500";
    // a blank ends a field, and blanks next to a ";" start none.
    struct Case {
        const char *line;
        QString expected; // empty: the line is ignored; "error": a format error
    };
    // In "1 500" the blank splits the number into counter 1 and power 500, so E_DAY is 1 - 1000 =
    // -999. A comma is removed instead: "1500,0" becomes 15000, which gives 15000 - 1000 = 14000.
    // The length counts after that removal, so 25 characters with one comma are 24 and the line is
    // ignored without an error.
    const Case cases[] = {
        {"17/05/2012 10:05:00;1,500;600", sample("10:05", "600", "500")},
        {"17/05/2012 10:05:00; 1,500; 600", sample("10:05", "600", "500")},
        {"17/05/2012 10:05:00 ;1,500 ;600 ", sample("10:05", "600", "500")},
        {"17/05/2012  10:05:00;1,500;600", sample("10:05", "600", "500")},
        {"17/05/2012;10:05:00;1,500;600", sample("10:05", "600", "500")},
        {"17/05/2012 10:05:00;1 500;600", sample("10:05", "500", "-999")},
        {"17/05/2012 10:05:00;;6000", QStringLiteral("error")},
        {"17/05/2012 10:05:00; ;600", QStringLiteral("error")},
        {"17/05/2012 10:05:00;1500000", QStringLiteral("error")},      // no power field
        {"17/05/2012 10:05:00;1;23", QString()},                       // 24 characters
        {"17/05/2012 10:05:00;1;234", sample("10:05", "234", "-999")}, // 25
        {"17/05/2012 10:05:00;1,0;2", QString()},                      // 24 without the comma
        {"17/05/2012 10:05:00;1500,0;600", sample("10:05", "600", "14000")},
        {"17/05/2012 25:99:00;1,500;600", QStringLiteral("error")},
        {"A7/05/2012 10:05:00;1,500;600", QString()},
        {"7/5/2012 10:05:00;1,500;6000", QStringLiteral("error")}, // a date must give a whole day key
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path =
            writeCaseFile(dir, QStringLiteral("sb.csv"),
                          {QStringLiteral("17/05/2012 10:00:00;1,000;500"), QString::fromLatin1(c.line)});
        RecordingSink sink;
        const QStringList rawData = readSunnyBoy({path}, sink);
        const QStringList errors = sink.takeErrors();
        // first() needs a list that is not empty, so the test has to stop here if nothing was
        // read.
        ASSERT_FALSE(rawData.isEmpty()) << c.line;
        EXPECT_EQ(rawData.first(), sample("10:00", "500", "0")) << c.line;
        if (c.expected == QStringLiteral("error")) {
            EXPECT_EQ(withoutDetail(errors),
                      QStringList{QStringLiteral("Format error in file ") + path + QStringLiteral(", line 2")})
                << c.line;
            EXPECT_EQ(rawData.size(), 1) << c.line;
        } else {
            EXPECT_TRUE(errors.isEmpty()) << c.line;
            // mid(1) leaves what the second line gave, which is an empty list for an ignored line.
            EXPECT_EQ(rawData.mid(1), c.expected.isEmpty() ? QStringList{} : QStringList{c.expected}) << c.line;
        }
    }
}

TEST(SunnyBoyReader, HeadingTakesNameAndSerialFromTheNextLines)
{
    struct Case {
        QStringList lines;
        const char *name;
        const char *serial;
    };
    // The name keeps its blanks and is what follows the last ";", so "Typ;" gives an empty one.
    // The serial number is the second field of the loose split: "a;b c;d" gives "b". The "SN: 1"
    // of the heading itself is not used.
    const Case cases[] = {
        {{"Anlage;SN: 1", "Wechselrichter;;Sunny Boy 3800", ";2000123456;x"}, "Sunny Boy 3800", "2000123456"},
        {{"Anlage;SN: 1", "Sunny Boy 3800", "Serie 2000123456 x"}, "Sunny Boy 3800", "2000123456"},
        {{"Anlage;SN: 1", "Typ;", "a;b c;d"}, "", "b"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = writeCaseFile(dir, QStringLiteral("sb.csv"), c.lines);
        RecordingSink sink;
        EXPECT_TRUE(readSunnyBoy({path}, sink).isEmpty());
        EXPECT_EQ(sink.status[0], QString::fromLatin1(c.name)) << c.lines.join(u'|').toStdString();
        EXPECT_EQ(sink.status[1], QString::fromLatin1(c.serial)) << c.lines.join(u'|').toStdString();
    }
}

TEST(SunnyBoyReader, LinesThatAreFormatErrors)
{
    struct Case {
        const char *what;
        QStringList lines;
        QStringList energy;    // E_DAY of the samples read
        QList<int> errorLines; // lines reported as format errors
    };
    // In the first case the start is 9000000000000000000; subtracting it from the negative counter
    // fails, but the start stays, so the third line gives 100. In the last case the faulty line
    // still sets the new day's start to 2000, and 2100 - 2000 = 100.
    const Case cases[] = {
        // The counter's difference would leave 64 bits.
        {"counter jump beyond 64 bits",
         {"17/05/2012 10:00:00;9000000000000000000;500", "17/05/2012 10:05:00;-9000000000000000000;600",
          "17/05/2012 10:10:00;9000000000000000100;600"},
         {"0", "100"},
         {2}},
        // A day that does not exist would make a day of its own.
        {"31 February", {"31/02/2012 10:00:00;1,000;500", "17/05/2012 10:00:00;1,000;500"}, {"0"}, {1}},
        {"month 13", {"17/13/2012 10:00:00;1,000;500"}, {}, {1}},
        // The power of a date's first line is no number: the day's start
        // is taken all the same and stays.
        {"bad first line of a date",
         {"17/05/2012 10:00:00;1,000;500", "18/05/2012 10:00:00;2,000;x", "18/05/2012 10:05:00;2,100;600"},
         {"0", "100"},
         {2}},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = writeCaseFile(dir, QStringLiteral("sb.csv"), c.lines);
        RecordingSink sink;
        EXPECT_EQ(column(readSunnyBoy({path}, sink), 3), c.energy) << c.what;
        QStringList errors;
        for (int line : c.errorLines)
            errors << QStringLiteral("Format error in file %1, line %2").arg(path).arg(line);
        EXPECT_EQ(withoutDetail(sink.takeErrors()), errors) << c.what;
    }
}
