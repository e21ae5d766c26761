/*
 * Feeds the reader for TypeDWMigration with fixture exports and with small files built here, then
 * compares samples and reports. Lines from dwLine go through writeCaseFile into a temporary
 * directory and from there to readDW, which looks up the reader by type and returns its samples.
 * RecordingSink holds what the reader sends besides them: status fields, protocol lines and
 * progress. Samples are joined with semicolons and checked by position, 3 being the energy and 15
 * the error code.
 */
#include "errors.h"
#include "readers.h"
#include "readertesting.h"
#include "recordingsink.h"

#include <gtest/gtest.h>

using namespace lumora;
using namespace lumora::test;

namespace {

QStringList readDW(const QStringList &files, RecordingSink &sink, bool noReduction = false)
{
    QStringList rawData;
    ReaderOptions options;
    options.noReduction = noReduction;
    readerForType(TypeDWMigration)(files, rawData, sink, options);
    return rawData;
}

// A data line of the export: 32 TAB-separated fields, of which the reader
// takes the timestamp, power, energy, temperature, grid voltage, frequency,
// interval, the DC values, the error code and the resistance.
QString dwLine(const QString &timestamp, const QString &energy, const QString &errorCode = QStringLiteral("0"),
               int fieldCount = 32)
{
    // Positions count from 0 and the tests overwrite fields by number: power is 5, energy 6,
    // frequency 10, error code 30, resistance 31. Inserting a field here shifts them.
    QStringList f = {QStringLiteral("\"") + timestamp + QStringLiteral("\""),
                     QStringLiteral("\"SN 7\""),
                     QStringLiteral("\"TLX\""),
                     QStringLiteral("1"),
                     QStringLiteral("300"),
                     QStringLiteral("1500"),
                     energy,
                     QStringLiteral("40"),
                     QStringLiteral("229"),
                     QStringLiteral("0"),
                     QStringLiteral("50,00")};
    // Eleven fields stand so far. Zeros up to position 22 make the DC values begin at 23, and the
    // nine fields appended next bring the total to 32.
    while (f.size() < 23)
        f << QStringLiteral("0");
    f << QStringLiteral("400,0") << QStringLiteral("1,500") << QStringLiteral("0,0") << QStringLiteral("0,000")
      << QStringLiteral("0,0") << QStringLiteral("0,000") << QStringLiteral("0") << errorCode << QStringLiteral("3000");
    // Cutting from the end loses the resistance at 31 fields, and the error code as well at 30.
    return f.mid(0, fieldCount).join(u'\t');
}

const QStringList kHeadings = {QStringLiteral("Export"), QStringLiteral("Timestamp\tSerial")};

} // namespace

TEST(DWMigrationReader, ReadsPlantExport)
{
    // Day 1 ends its counter at 12500 Wh; day 2's file starts at 12500 and
    // so starts its day at 0, until the counter is reset (0,200 kWh).
    const QStringList files = fixtureFiles(QStringLiteral("dwmigration/plant"));
    ASSERT_EQ(files.size(), 2);
    RecordingSink sink;
    const QStringList rawData = readDW(files, sink);
    EXPECT_TRUE(sameLines(expectedLines(QStringLiteral("dwmigration/expected-plant.txt")), rawData));
    // Identification from the third line, quotes removed.
    EXPECT_EQ(sink.status[0], QStringLiteral("TLX Pro 10k"));
    EXPECT_EQ(sink.status[1], QStringLiteral("TLX-1234567"));
    const QString report = QStringLiteral("2013-05-01 12:00:00h - Wechselrichter Fehler: Code 115");
    EXPECT_EQ(sink.protocolLines, QStringList{report});
    // Status field 2 takes the path of a file when its turn comes; the report stands between the
    // two paths because it arises in the first file.
    EXPECT_EQ(sink.statusHistory[2], QStringList({files[0], report, files[1]}));
    EXPECT_EQ(sink.progressPositions, QList<int>({0, 1}));
    EXPECT_EQ(sink.processEventsCalls, 2);
}

TEST(DWMigrationReader, KeepsNightLinesWithNoReduction)
{
    RecordingSink sink;
    const QStringList rawData = readDW(fixtureFiles(QStringLiteral("dwmigration/plant")), sink, true);
    EXPECT_TRUE(sameLines(expectedLines(QStringLiteral("dwmigration/expected-plant-noreduction.txt")), rawData));
}

// Each case lacks one condition for starting a later day at 0: a file read before it, more than 10
// lines, or a counter that begins above 0. The expected energies are therefore the exported
// counter values themselves.
TEST(DWMigrationReader, DayStartOffset)
{
    struct Case {
        const char *what;
        QStringList files;
        QStringList energy;
    };
    // A second day of more than 10 lines whose counter starts at 0.
    QTemporaryDir dir;
    // Ten data lines after the two headings make 12, so this file is not kept raw for being short.
    // Its energies 0,000 to 9,000 read as 0 to 9000.
    QStringList day3 = kHeadings;
    for (int i = 0; i < 10; ++i)
        day3 << dwLine(QStringLiteral("2013-05-03 1%1:00:00").arg(i), QStringLiteral("%1,000").arg(i));
    const QString day3Path = writeCaseFile(dir, QStringLiteral("DW-20130503.txt"), day3);
    const Case cases[] = {
        {"the first file of a pass keeps its raw counter",
         {dataPath(QStringLiteral("dwmigration/plant/DW-20130502.txt"))},
         {"12500", "12600", "13000", "13000", "200", "1000", "1800", "2400", "2800", "3000"}},
        {"a day file of 10 lines keeps its raw counter",
         {dataPath(QStringLiteral("dwmigration/plant/DW-20130502.txt")),
          dataPath(QStringLiteral("dwmigration/short/DW-20130503.txt"))},
         {"12500", "12600", "13000", "13000", "200", "1000", "1800", "2400", "2800", "3000", "3100", "3300", "3900",
          "5000", "6100", "6900", "7300"}},
        {"a later day whose counter starts at 0 keeps its raw counter",
         {dataPath(QStringLiteral("dwmigration/plant/DW-20130502.txt")), day3Path},
         {"12500", "12600", "13000", "13000", "200",  "1000", "1800", "2400", "2800", "3000",
          "0",     "1000",  "2000",  "3000",  "4000", "5000", "6000", "7000", "8000", "9000"}},
    };
    for (const Case &c : cases) {
        RecordingSink sink;
        EXPECT_EQ(column(readDW(c.files, sink), 3), c.energy) << c.what;
    }
}

// A line needs 31 fields to give a sample, with 0 standing in for a missing resistance; one of 30
// is passed over without an error. Decimal commas and leading zeros go: 1,234 gives 1234 and 0,005
// gives 5.
TEST(DWMigrationReader, LineShapes)
{
    struct Case {
        const char *what;
        QString line;
        QString sample; // empty: ignored
    };
    // Fields 4 to 13 of the sample, equal in all cases because dwLine fixes their sources: 400,0
    // gives 4000 and 50,00 gives 5000.
    const QString tail = QStringLiteral(";40;4000;1500;0;0;0;0;229;5000;300;");
    const Case cases[] = {
        {"32 fields", dwLine("2013-05-01 12:00:00", "1,234"), "2013-05-01;12:00;1500;1234" + tail + "3000;0"},
        {"31 fields: no resistance", dwLine("2013-05-01 12:00:00", "1,234", "0", 31),
         "2013-05-01;12:00;1500;1234" + tail + "0;0"},
        {"30 fields", dwLine("2013-05-01 12:00:00", "1,234", "0", 30), QString()},
        {"energy with leading zero", dwLine("2013-05-01 12:00:00", "0,005"),
         "2013-05-01;12:00;1500;5" + tail + "3000;0"},
        {"energy beyond seven digits", dwLine("2013-05-01 12:00:00", "123456,789"),
         "2013-05-01;12:00;1500;123456789" + tail + "3000;0"},
        {"timestamp without quotes and seconds", dwLine("2013-05-01 12:00", "7").remove(u'"'),
         "2013-05-01;12:00;1500;7" + tail + "3000;0"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = writeCaseFile(dir, QStringLiteral("dw.txt"), kHeadings + QStringList{c.line});
        RecordingSink sink;
        EXPECT_EQ(readDW({path}, sink), c.sample.isEmpty() ? QStringList{} : QStringList{c.sample}) << c.what;
    }
}

// The results fit a comparison of the digits without the comma: 50,0 counts as 500 and is night,
// 50,001 counts as 50001 and is not, while the 50,00 of dwLine counts as 5000 and is kept. Blank
// values are night too.
TEST(DWMigrationReader, NightFrequency)
{
    struct Case {
        const char *frequency;
        bool night;
    };
    const Case cases[] = {{"0,00", true},  {"50,01", false},   {"", true},     {"\"\"", true},
                          {"\" \"", true}, {"\"  50\"", true}, {"50,0", true}, {"50,001", false}};
    for (const Case &c : cases) {
        QStringList fields = dwLine("2013-05-01 12:00:00", "1").split(u'\t');
        fields[10] = QString::fromLatin1(c.frequency);
        QTemporaryDir dir;
        const QString path = writeCaseFile(dir, QStringLiteral("dw.txt"), kHeadings + QStringList{fields.join(u'\t')});
        // The second pass must return the line in each case, which shows that the first left it
        // out as a night line and not as a malformed one.
        RecordingSink reduced, all;
        EXPECT_EQ(readDW({path}, reduced).size(), c.night ? 0 : 1) << c.frequency;
        EXPECT_EQ(readDW({path}, all, true).size(), 1) << c.frequency;
    }
}

// The line of 22:00 has the frequency 0,00 and gives no sample, yet its code 7 must be reported.
// If the reader dropped night lines before looking at the code, faults at night would go unseen.
TEST(DWMigrationReader, ErrorCodeIsReportedAlsoForDroppedLines)
{
    QStringList night = dwLine("2013-05-01 22:00:00", "9,000", "7").split(u'\t');
    night[10] = QStringLiteral("0,00");
    // Field 20 is not the error code.
    QStringList other = dwLine("2013-05-01 12:05:00", "2").split(u'\t');
    other[20] = QStringLiteral("9");
    QTemporaryDir dir;
    const QString path = writeCaseFile(
        dir, QStringLiteral("dw.txt"),
        kHeadings + QStringList{dwLine("2013-05-01 12:00:00", "1", "115"), other.join(u'\t'), night.join(u'\t')});
    RecordingSink sink;
    const QStringList rawData = readDW({path}, sink);
    // Three lines give two samples, and the 9 in field 20 shows up neither here nor in the
    // protocol.
    EXPECT_EQ(column(rawData, 15), QStringList({"115", "0"}));
    EXPECT_EQ(sink.protocolLines, QStringList({"2013-05-01 12:00:00h - Wechselrichter Fehler: Code 115",
                                               "2013-05-01 22:00:00h - Wechselrichter Fehler: Code 7"}));
    EXPECT_EQ(sink.status[2], QStringLiteral("2013-05-01 22:00:00h - Wechselrichter Fehler: Code 7"));
}

// A line that cannot be converted ends the pass with an exception instead of being skipped, but
// the samples gathered before it stay in the caller's list.
TEST(DWMigrationReader, FaultsEndThePass)
{
    struct Case {
        const char *what;
        QStringList lines;
        int samplesBefore;
        int line = 0; // the line the message names; 0: none
    };
    const auto withField = [](QString line, int n, const QString &value) {
        QStringList f = line.split(u'\t');
        f[n] = value;
        return f.join(u'\t');
    };
    const QString good = dwLine("2013-05-01 12:00:00", "1,000");
    const Case cases[] = {
        {"two lines", kHeadings, 0},
        {"third line names no inverter", kHeadings + QStringList{QStringLiteral("\"2013-05-01 12:00:00\"\tSN")}, 0},
        {"energy not an integer",
         kHeadings + QStringList{dwLine("2013-05-01 12:00:00", "1,000"), dwLine("2013-05-01 12:05:00", "1,0x0")}, 1, 4},
        {"empty energy", kHeadings + QStringList{dwLine("2013-05-01 12:00:00", "")}, 0},
        {"timestamp without the time", kHeadings + QStringList{dwLine("2013-05-01", "1")}, 0},
        // Splitting on TABs, a plain ";" in a value would shift the sample's
        // fields.
        {"power with a separator",
         kHeadings + QStringList{good, withField(dwLine("2013-05-01 12:05:00", "1,100"), 5, "5;00")}, 1, 4},
        {"resistance with a separator",
         kHeadings + QStringList{good, withField(dwLine("2013-05-01 12:05:00", "1,100"), 31, "3;000")}, 1, 4},
        {"31 February", kHeadings + QStringList{good, dwLine("2013-02-31 12:05:00", "1,100")}, 1, 4},
        {"month 13", kHeadings + QStringList{good, dwLine("2013-13-01 12:05:00", "1,100")}, 1, 4},
        {"minute 61", kHeadings + QStringList{good, dwLine("2013-05-01 00:61:00", "1,100")}, 1, 4},
        {"second 60", kHeadings + QStringList{good, dwLine("2013-05-01 12:05:60", "1,100")}, 1, 4},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = writeCaseFile(dir, QStringLiteral("dw.txt"), c.lines);
        RecordingSink sink;
        // Declared outside the try block so that it can be counted after the exception; the list
        // inside readDW would be lost with it.
        QStringList rawData;
        try {
            readerForType(TypeDWMigration)({path}, rawData, sink, ReaderOptions{});
            ADD_FAILURE() << c.what << ": no error";
        } catch (const suite::Error &e) {
            // The owner learns which file to look at.
            const QString line = c.line ? QStringLiteral(", line %1: ").arg(c.line) : QString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Format error in file ") + path + line))
                << c.what << ": " << e.message().toStdString();
        }
        EXPECT_EQ(rawData.size(), c.samplesBefore) << c.what;
    }
}

// Quotes turn into spaces first and the ends are trimmed after that, so "a""b" becomes a and b
// with two spaces between them. Inner spaces are not merged.
TEST(DWMigrationReader, StripQuotes)
{
    struct Case {
        const char *text;
        const char *stripped;
    };
    const Case cases[] = {
        {"\"SN 123\"", "SN 123"}, {"a\"b", "a b"},        {" \t\"x\" \r", "x"}, {"\"\"", ""}, {"\" \"", ""}, {"", ""},
        {"TLX Pro", "TLX Pro"},   {"\"a\"\"b\"", "a  b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripQuotes(QString::fromLatin1(c.text)), QString::fromLatin1(c.stripped)) << c.text;
}
