#include "errors.h"
#include "readers.h"
#include "readertesting.h"
#include "recordingsink.h"

#include <gtest/gtest.h>

using namespace lumora;
using namespace lumora::test;

namespace {

const QString kSample1005 = QStringLiteral("2012-05-17;10:05;2755;4321;18;3456;4123;3401;3987;0;0;230;5001;300;0;0");

// A data line with the fields the reader takes and nothing else, too short
// to count as one.
QString shortSpotLine(const QString &time = QStringLiteral("10:05:00"),
                      const QString &power = QStringLiteral("2755000"))
{
    return QStringLiteral("17.05.2012 ") + time
           + QStringLiteral(";0;0;4123;3987;345678;340100;0;0;0;0;0;0;230456;0;0;0;") + power
           + QStringLiteral(";0;4321;0;50012");
}

// The same line made long enough to count as a data line.
QString spotLine(const QString &time = QStringLiteral("10:05:00"))
{
    return shortSpotLine(time) + QStringLiteral(";") + QString(40, u'x');
}

QStringList readSpot(const QStringList &files, RecordingSink &sink, bool noReduction = false)
{
    QStringList rawData;
    ReaderOptions options;
    options.noReduction = noReduction;
    readerForType(TypeSMASpot)(files, rawData, sink, options);
    return rawData;
}

} // namespace

TEST(SmaSpotReader, ReadsPlantExport)
{
    // Two days: CRLF with a Latin-1 "°" in the column line, then lone CRs.
    const QStringList files = fixtureFiles(QStringLiteral("smaspot/plant"));
    ASSERT_EQ(files.size(), 2);
    RecordingSink sink;
    const QStringList rawData = readSpot(files, sink);
    EXPECT_TRUE(sameLines(expectedLines(QStringLiteral("smaspot/expected-plant.txt")), rawData));
    // 25:99:00 and a line too short for the power field; each costs only
    // itself.
    const QString error = QStringLiteral("Format error in file ") + files[1];
    EXPECT_EQ(withoutDetail(sink.takeErrors()), QStringList({error + ", line 8", error + ", line 10"}));
    EXPECT_EQ(sink.status[0], QStringLiteral("SB 3000HF-30"));
    EXPECT_EQ(sink.status[1], QStringLiteral("2130012345"));
    EXPECT_EQ(sink.statusHistory[2], files);
    EXPECT_EQ(sink.progressPositions, QList<int>({0, 1}));
    EXPECT_EQ(sink.processEventsCalls, 2);
    EXPECT_TRUE(sink.protocolLines.isEmpty());
}

TEST(SmaSpotReader, KeepsZeroPowerWithNoReduction)
{
    RecordingSink sink;
    const QStringList rawData = readSpot(fixtureFiles(QStringLiteral("smaspot/plant")), sink, true);
    EXPECT_TRUE(sameLines(expectedLines(QStringLiteral("smaspot/expected-plant-noreduction.txt")), rawData));
    EXPECT_EQ(sink.takeErrors().size(), 2);
}

TEST(SmaSpotReader, DataLineLengthBound)
{
    // Lines padded with a last field of "x" to an exact length; the bound
    // counts the text after the "," are removed.
    struct Case {
        int length;  // characters after the "," removal
        bool commas; // two decimal commas in the raw line
        bool read;
    };
    const Case cases[] = {
        {120, false, false}, {121, false, true}, {120, true, false}, {121, true, true}, {150, false, true},
    };
    for (const Case &c : cases) {
        QString line = shortSpotLine() + QStringLiteral(";");
        line += QString(c.length - line.size(), u'x');
        ASSERT_EQ(line.size(), c.length);
        if (c.commas)
            line.replace(QStringLiteral(";345678;340100;"), QStringLiteral(";345,678;340,100;"));
        QTemporaryDir dir;
        const QString path = writeCaseFile(dir, QStringLiteral("spot.csv"), {line});
        RecordingSink sink;
        const QStringList rawData = readSpot({path}, sink);
        EXPECT_EQ(rawData, c.read ? QStringList{kSample1005} : QStringList{})
            << "length " << c.length << (c.commas ? " with commas" : "");
    }
}

TEST(SmaSpotReader, IgnoresLinesNotStartingWithADigit)
{
    QTemporaryDir dir;
    const QString path =
        writeCaseFile(dir, QStringLiteral("spot.csv"),
                      {QStringLiteral(" ") + spotLine(), QStringLiteral("x") + spotLine(), spotLine()});
    RecordingSink sink;
    EXPECT_EQ(readSpot({path}, sink), QStringList{kSample1005});
}

TEST(SmaSpotReader, IntervalOfTheFirstSampleOfAPass)
{
    // The first sample is measured from midnight; up to 800 s counts.
    struct Case {
        const char *time;
        const char *interval;
    };
    const Case cases[] = {{"00:10:00", "600"}, {"00:13:20", "800"}, {"00:13:21", "300"},
                          {"00:00:00", "300"}, {"00:00:01", "1"},   {"23:59:59", "300"}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = writeCaseFile(dir, QStringLiteral("spot.csv"), {spotLine(QString::fromLatin1(c.time))});
        RecordingSink sink;
        const QStringList rawData = readSpot({path}, sink);
        ASSERT_EQ(rawData.size(), 1) << c.time;
        EXPECT_EQ(column(rawData, 13), QStringList{QString::fromLatin1(c.interval)}) << c.time;
    }
}

TEST(SmaSpotReader, HeadingWithoutTheInverterLinesEndsThePass)
{
    const QString sample = spotLine();
    struct Case {
        QStringList lines;
    };
    const Case cases[] = {
        {{sample, QStringLiteral("Geraet;SN: 2130012345"), QStringLiteral("Typ;SB 3000HF-30")}},
        {{sample, QStringLiteral("Geraet;SN: 2130012345")}},
        // The line that should carry the serial number has one field only.
        {{sample, QStringLiteral("Geraet;SN: 2130012345"), QStringLiteral("Typ;SB 3000HF-30"),
          QStringLiteral("2130012345")}},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = writeCaseFile(dir, QStringLiteral("spot.csv"), c.lines);
        RecordingSink sink;
        QStringList rawData;
        EXPECT_THROW(readerForType(TypeSMASpot)({path}, rawData, sink, ReaderOptions{}), suite::Error)
            << c.lines.size() << " lines";
        // What was read before the heading stays.
        EXPECT_EQ(rawData, QStringList{kSample1005});
    }
}

TEST(SmaSpotReader, UnreadableFileEndsThePass)
{
    RecordingSink sink;
    QStringList rawData;
    EXPECT_THROW(
        readerForType(TypeSMASpot)({dataPath(QStringLiteral("smaspot/missing.csv"))}, rawData, sink, ReaderOptions{}),
        suite::FileError);
}

TEST(SmaSpotReader, LinesThatCannotBeASampleAreFormatErrors)
{
    // Each case follows a good line; the bad line costs only itself, and
    // the error names the file and the line.
    struct Case {
        const char *what;
        QString from, to; // replaced in a data line at 10:10:00
    };
    const Case cases[] = {
        // The splitter keeps a quoted ";", which would shift every field
        // after E_DAY.
        {"quoted E_DAY with a separator", ";4321;", ";\"43;21\";"},
        {"quoted DC current with a separator", ";4123;", ";\"41;23\";"},
        {"31 February", "17.05.2012", "31.02.2012"},
        {"29 February of a common year", "17.05.2012", "29.02.2013"},
        {"month 13", "17.05.2012", "17.13.2012"},
        {"date in letters", "17.05.2012", "17.Mi.2012"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        QString bad = spotLine(QStringLiteral("10:10:00"));
        ASSERT_TRUE(bad.contains(c.from)) << c.what;
        bad.replace(c.from, c.to);
        const QString path = writeCaseFile(dir, QStringLiteral("spot.csv"), {spotLine(), bad});
        RecordingSink sink;
        EXPECT_EQ(readSpot({path}, sink), QStringList{kSample1005}) << c.what;
        EXPECT_EQ(withoutDetail(sink.takeErrors()),
                  QStringList{QStringLiteral("Format error in file ") + path + QStringLiteral(", line 2")})
            << c.what;
    }
}

TEST(SmaSpotReader, PreviousSampleTimeCarriesIntoTheNextFile)
{
    // Times have no date: a file's first sample is measured from the last
    // sample of the file before; within 800 s that counts.
    QTemporaryDir dir;
    const QStringList files = {writeCaseFile(dir, QStringLiteral("SMA-20120517.csv"), {spotLine("21:00:00")}),
                               writeCaseFile(dir, QStringLiteral("SMA-20120518.csv"), {spotLine("21:10:00")})};
    RecordingSink sink;
    EXPECT_EQ(column(readSpot(files, sink), 13), QStringList({"300", "600"}));
}
