/*
 * Checks the TLX Pro day-file reader from outside: small files go in, and the samples, panel
 * texts, protocol lines, progress and errors that come out are compared with fixtures or values
 * worked out by hand. Most tests call ReadTLXProFiles with a fresh sample list and a
 * RecordingSink, then look at what both hold afterwards. Input comes either from fixture files or
 * from dayFile and dataLine, whose lines are written to a temporary directory. When a bad file
 * ends a call with an exception, the samples read before it must still be in the list. The last
 * test runs the archive scan over day files that the reader is tested with too.
 */
#include "archive.h"
#include "errors.h"
#include "readers.h"
#include "readertesting.h"
#include "recordingsink.h"
#include "testdata.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumora;
using lumora::test::dataPath;
using lumora::test::RecordingSink;
using lumora::test::sameLines;

namespace {

// Names are relative to the tlxpro fixture directory. Their order is kept, and it matters: the
// reader carries state such as the current day from one file to the next.
QStringList paths(const std::vector<const char *> &names)
{
    QStringList out;
    for (const char *name : names)
        out.append(dataPath(QStringLiteral("tlxpro/") + QString::fromUtf8(name)));
    return out;
}

// Reads any fixture as lines, so it also serves to load input files that are to be written again
// with other line ends.
QStringList expectedLines(const char *name)
{
    return suite::readTextLines(dataPath(QStringLiteral("tlxpro/") + QString::fromUtf8(name)));
}

// A day file of the given data lines between the usual head and "[wr_ende]".
QStringList dayFile(const QStringList &data)
{
    QStringList lines = {QStringLiteral("20240518;000000;plant;TLXPro10k;+0100"),
                         QStringLiteral("[wr_def_start]"),
                         QStringLiteral("139F1234AB;Inverter Type;TLXPro10k;139F1234AB"),
                         QStringLiteral("[wr_def_end]"),
                         QStringLiteral("[wr]"),
                         QStringLiteral("INTERVAL;TIMESTAMP;SERIAL;P_AC;E_DAY;T_WR;U_AC;U_AC_1;U_AC_2;U_AC_3;I_AC;"
                                        "F_AC;U_DC_1;I_DC_1;U_DC_2;I_DC_2;U_DC_3;I_DC_3;S;E_WR;M_WR;I_AC_1;I_AC_2;"
                                        "I_AC_3;P_AC_1;P_AC_2;P_AC_3;F_AC_1;F_AC_2;F_AC_3;R_DC;PC;PCS;PCS_LL;"
                                        "COS_PHI;COS_PHI_LL;S_COS_PHI")};
    return lines + data + QStringList{QStringLiteral("[wr_ende]")};
}

// A data line with the given timestamp, P_AC and E_DAY texts.
QString dataLine(const QString &timestamp, const QString &power, const QString &energy)
{
    // All 37 columns of the head are filled. F_AC is 50.01, so the night rule does not drop the
    // line. The three texts go in unchecked, which lets a test put a bad date, a quoted separator
    // or an unreadable number in place. Passing them in one arg call keeps a "%" in one text from
    // being taken as a place for the next.
    return QStringLiteral("300;%1;139F1234AB;%2;%3;14;228;228;229;227;0.041;50.01;212.4;0.061;209.8;0.058;0.0;0.000;"
                          "1;0;0;0.041;0.041;0.041;9;9;10;50.01;50.01;50.01;2100;0;100.0;0;1.0000;0;0")
        .arg(timestamp, power, energy);
}

// The type and serial that most cases expect in panels 0 and 1; they match the definition line
// that dayFile writes.
const QString kType = QStringLiteral("TLXPro10k");
const QString kSerial = QStringLiteral("139F1234AB");

// One call of the reader and what it must leave behind. The cases are filled in by position, so a
// new field in the middle shifts the values of each case.
struct ReadCase {
    const char *name;
    std::vector<const char *> files;
    // Goes into ReaderOptions; true keeps the night lines that are otherwise dropped.
    bool noReduction;
    const char *expected;
    // The texts still standing in panels 0 and 1 after the call, not all those shown on the way.
    QString panel0;
    QString panel1;
    QStringList protocol; // error-code messages, also the last text of panel 2
};

} // namespace

TEST(ReadTLXProFiles, DayFilesGiveTheirSamples)
{
    // The messages carry the time of the data line with the code. The list is compared as a whole,
    // so their order counts, and the last one must also be left in panel 2.
    const QString code105 = QStringLiteral("2024-06-02 10:00:00h - Wechselrichter Fehler: Code 105");
    const QString code201 = QStringLiteral("2024-06-02 10:05:00h - Wechselrichter Fehler: Code 201");
    const ReadCase cases[] = {
        // The second day starts at its first E_DAY (yesterday's total),
        // 12.400 gives 55, the reset counter's 0.120 stays 120.
        {"two days in one call",
         {"two_days/plant-240517235500", "two_days/plant-240518235500"},
         false,
         "two_days/expected.csv",
         kType,
         kSerial,
         {}},
        {"one day alone keeps its raw E_DAY",
         {"two_days/plant-240518235500"},
         false,
         "two_days/second_alone.csv",
         kType,
         kSerial,
         {}},
        {"night lines dropped", {"night/plant-240601235500"}, false, "night/expected_reduced.csv", kType, kSerial, {}},
        {"night lines kept without reduction",
         {"night/plant-240601235500"},
         true,
         "night/expected_all.csv",
         kType,
         kSerial,
         {}},
        // 8-character P_AC: no sample, but its error code is still reported;
        // an E_DAY of 8 digits counts 0.
        {"garbage values",
         {"garbage_values/plant-240602235500"},
         false,
         "garbage_values/expected.csv",
         kType,
         kSerial,
         {code105, code201}},
        {"lines after the end marker",
         {"after_end/plant-240603235500"},
         false,
         "after_end/expected.csv",
         kType,
         kSerial,
         {}},
        // The definition line splits at ";" only, so a type with blanks
        // stays whole; the last definition line decides.
        {"inverter type with a blank",
         {"type_blank/plant-240604235500"},
         false,
         "type_blank/expected.csv",
         QStringLiteral("TLX Pro 10k"),
         kSerial,
         {}},
        // The server's own files: "Inverter Type" then a type with a blank
        // and the plant's name as a fourth field; the second day has no
        // "[wr]", its column line opens the data block.
        {"files of a real plant",
         {"real_plant/plant-230409000000", "real_plant/plant-230410000000", "real_plant/plant-230411000000"},
         false,
         "real_plant/expected.csv",
         QStringLiteral("Inverter Group"),
         QStringLiteral("909402N262"),
         {}},
        {"file without end marker, then the next day",
         {"open_end/plant-240520235500", "open_end/plant-240521235500"},
         false,
         "open_end/expected.csv",
         kType,
         kSerial,
         {}},
        // 31 fields: R_DC 0; 30 fields or a stray text: skipped; extra
        // columns after S_COS_PHI: read the same way.
        {"short and long lines",
         {"short_lines/plant-240607235500"},
         false,
         "short_lines/expected.csv",
         kType,
         kSerial,
         {}},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList files = paths(c.files);
        // A new sink and an empty list for each case, so that no panel text, protocol line or
        // sample of the case before can satisfy a check.
        RecordingSink sink;
        QStringList rawData;
        ReaderOptions options;
        options.noReduction = c.noReduction;
        ReadTLXProFiles(files, rawData, sink, options);

        EXPECT_TRUE(sameLines(expectedLines(c.expected), rawData));
        EXPECT_EQ(sink.status[0], c.panel0);
        EXPECT_EQ(sink.status[1], c.panel1);
        EXPECT_EQ(sink.protocolLines, c.protocol);
        // Panel 2 shows the path of the file being read until an error code replaces it. With
        // codes expected, this check fits only if the last code comes from the last file, as it
        // does in the single-file case here; a further file would put its own path there.
        EXPECT_EQ(sink.status[2], c.protocol.isEmpty() ? files.last() : c.protocol.last());
        // Progress is told once per file, counted from 0: three files must give 0, 1, 2.
        QList<int> positions;
        for (int i = 0; i < files.size(); ++i)
            positions.append(i);
        EXPECT_EQ(sink.progressPositions, positions);
        EXPECT_EQ(sink.processEventsCalls, files.size());
    }
}

TEST(ReadTLXProFiles, AppendsToWhatIsAlreadyRead)
{
    RecordingSink sink;
    QStringList rawData{QStringLiteral("2024-05-16;12:00;1;1;1;1;1;1;1;1;1;1;1;300;1;0")};
    // Copied before the call, because the reader appends to rawData itself; the old line must come
    // first and unchanged.
    const QStringList before = rawData;
    ReadTLXProFiles(paths({"after_end/plant-240603235500"}), rawData, sink, ReaderOptions());
    EXPECT_TRUE(sameLines(before + expectedLines("after_end/expected.csv"), rawData));
}

TEST(ReadTLXProFiles, EDayThatIsNoNumberEndsTheRunKeepingEarlierSamples)
{
    // The bad file stands in the middle, so the test sees both that the file before it is kept and
    // that the good one after it is not read.
    const QStringList files =
        paths({"bad_eday/plant-240605235500", "bad_eday/plant-240606235500", "two_days/plant-240517235500"});
    RecordingSink sink;
    QStringList rawData;
    try {
        ReadTLXProFiles(files, rawData, sink, ReaderOptions());
        // Reached only if nothing was thrown. Any exception other than a ConversionError passes
        // the handler and fails the test as well.
        FAIL() << "an empty E_DAY must end the run";
    } catch (const suite::ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Format error in file ") + files[1]
                                   + QStringLiteral(", line 8: \"\" is an invalid integer"));
    }
    EXPECT_TRUE(sameLines(expectedLines("bad_eday/expected.csv"), rawData));
    // The file being read stays on show; the files after it were not read.
    EXPECT_EQ(sink.status[2], files[1]);
    // Position 0 alone: a file's progress is told once it has been read, so the file that failed
    // adds none although its path is already in panel 2.
    EXPECT_EQ(sink.progressPositions, QList<int>{0});
}

TEST(ReadTLXProFiles, MissingFileEndsTheRun)
{
    RecordingSink sink;
    QStringList rawData;
    // The second path names no file. The first one gives three samples, which must outlive the
    // exception.
    const QStringList files = paths({"two_days/plant-240517235500", "two_days/plant-240519235500"});
    EXPECT_THROW(ReadTLXProFiles(files, rawData, sink, ReaderOptions()), suite::FileError);
    EXPECT_EQ(rawData.size(), 3);
    EXPECT_EQ(sink.status[2], files[1]);
}

TEST(ReadTLXProFiles, LineThatCannotBeASampleEndsTheRunNamingFileAndLine)
{
    struct Case {
        const char *what;
        QString line;
    };
    // Each line is bad in one way only, so that an error can be put down to that one fault.
    const Case cases[] = {
        // The splitter keeps a quoted ";", which would make P_AC 64 and
        // E_DAY 80 of the sample.
        {"quoted field with a separator", dataLine("2024-05-18 12:00:00", "\"64;80\"", "12.345")},
        {"31 February", dataLine("2024-02-31 12:00:00", "6480", "12.345")},
        {"month 13", dataLine("2024-13-01 12:00:00", "6480", "12.345")},
        {"date without its dashes", dataLine("20240518 12:00:00", "6480", "12.345")},
        {"minute 61", dataLine("2024-05-18 00:61:00", "6480", "12.345")},
        {"hour 24", dataLine("2024-05-18 24:00:00", "6480", "12.345")},
        {"E_DAY beyond any integer", dataLine("2024-05-18 12:00:00", "6480", "1e309")},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path =
            lumora::test::writeCaseFile(dir, QStringLiteral("plant-240518235500"),
                                        dayFile({dataLine("2024-05-18 11:00:00", "950", "12.000"), c.line}));
        RecordingSink sink;
        QStringList rawData;
        try {
            ReadTLXProFiles({path}, rawData, sink, ReaderOptions());
            // Notes the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const suite::Error &e) {
            // Only the file and line are compared; the reason after them differs from case to
            // case.
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("Format error in file ") + path + QStringLiteral(", line 8: ")))
                << c.what << ": " << e.message().toStdString();
        }
        // Column 2 of a sample is P_AC. A lone 950 means that the good line was kept and nothing
        // of the bad line got in, such as the 64 from the quoted field.
        EXPECT_EQ(lumora::test::column(rawData, 2), QStringList{QStringLiteral("950")}) << c.what;
    }
}

TEST(ReadTLXProFiles, LineEndsOfEveryKind)
{
    const char *names[] = {"plant-240517235500", "plant-240518235500"};
    for (const QString lineEnd : {QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        // The file names are the same for both line ends, so each round needs a directory of its
        // own.
        QTemporaryDir dir;
        QStringList files;
        for (const char *name : names)
            files << lumora::test::writeCaseFile(dir, QString::fromLatin1(name),
                                                 expectedLines((std::string("two_days/") + name).c_str()), lineEnd);
        RecordingSink sink;
        QStringList rawData;
        // Both files go into one call, so the second day's offset from its first E_DAY has to come
        // out right with these line ends as well.
        ReadTLXProFiles(files, rawData, sink, ReaderOptions());
        EXPECT_TRUE(sameLines(expectedLines("two_days/expected.csv"), rawData)) << lineEnd.size();
    }
}

TEST(ReadTLXProFiles, LaterDayOfAShortFileKeepsItsRawCounter)
{
    // A file of 10 lines or fewer is a fragment: its day does not start at
    // its first E_DAY.
    struct Case {
        int dataLines;
        QStringList energy; // E_DAY of the second day's samples
    };
    const Case cases[] = {
        {3, {"12345", "12400", "12500"}}, // 10 lines
        {4, {"0", "55", "155", "255"}},   // 11 lines
    };
    // In kWh, while samples hold Wh. With the day-start offset, 12.400 gives 12400 - 12345 = 55
    // and 12.600 gives 255; without it, 12.400 stays 12400.
    const QStringList energies = {"12.345", "12.400", "12.500", "12.600"};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        QStringList data;
        for (int i = 0; i < c.dataLines; ++i)
            data << dataLine(QStringLiteral("2024-05-18 1%1:00:00").arg(i), QStringLiteral("950"), energies[i]);
        // Holds the files to 10 and 11 lines, the two sides of the limit. A line more or less in
        // dayFile's head would otherwise move both cases away from it unnoticed.
        ASSERT_EQ(dayFile(data).size(), 7 + c.dataLines);
        // The fixture day comes first because the first day of a call keeps its raw E_DAY whatever
        // the file's length; only a later day can show the difference.
        const QStringList files = {
            dataPath(QStringLiteral("tlxpro/two_days/plant-240517235500")),
            lumora::test::writeCaseFile(dir, QStringLiteral("plant-240518235500"), dayFile(data))};
        RecordingSink sink;
        QStringList rawData;
        ReadTLXProFiles(files, rawData, sink, ReaderOptions());
        // Skips the three samples of the first file and compares column 3, the E_DAY of the second
        // day.
        EXPECT_EQ(lumora::test::column(rawData.mid(3), 3), c.energy) << c.dataLines;
    }
}

TEST(ReadTLXProFiles, FileWhoseDataLinesStandOutsideADataBlockIsNamed)
{
    const QString head[] = {QStringLiteral("20240518;000000;plant;TLXPro10k;+0100"), QStringLiteral("[wr_def_start]"),
                            QStringLiteral("139F1234AB;Inverter Type;TLXPro10k;139F1234AB"),
                            QStringLiteral("[wr_def_end]")};
    // Sets F_AC alone to 0, which makes this a night line. The search text takes in the U_DC_1
    // value after it, because 50.01 also stands in the three F_AC columns of the phases.
    const QString night = QString(dataLine("2024-05-18 05:00:00", "0", "0.000")).replace("50.01;212.4", "0;212.4");
    struct Case {
        const char *what;
        QStringList body; // after "[wr_def_end]"
        bool noSample;    // the file is named in an error report
    };
    // None of the three gives a sample, but only data lines outside a block are a reason to name
    // the file. The mid(4) cuts off the four head lines, which are put in front of each body again
    // below.
    const Case cases[] = {
        {"neither marker nor column line",
         {dataLine("2024-05-18 11:00:00", "950", "1.000"), dataLine("2024-05-18 12:00:00", "990", "2.000"),
          QStringLiteral("[wr_ende]")},
         true},
        // Dropped by the night rule: a designed drop, no fault of the file.
        {"night lines only", dayFile({night}).mid(4), false},
        {"no data lines at all", {QStringLiteral("[wr]"), QStringLiteral("[wr_ende]")}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = lumora::test::writeCaseFile(dir, QStringLiteral("plant-240518235500"),
                                                         QStringList(std::begin(head), std::end(head)) + c.body);
        RecordingSink sink;
        QStringList rawData;
        ReadTLXProFiles({path}, rawData, sink, ReaderOptions());
        EXPECT_TRUE(rawData.isEmpty());
        // The report does not end the call: it is collected by the sink, and ReadTLXProFiles
        // returns normally.
        const QStringList errors = sink.takeErrors();
        if (c.noSample)
            EXPECT_EQ(errors, QStringList{QStringLiteral("File ") + path
                                          + QStringLiteral(" gives no sample: its data lines stand outside a data "
                                                           "block (no \"[wr]\" or column line before them)")});
        else
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }
}

TEST(ReadTLXProFiles, ArchiveSummarisesTheDaysTheReaderReads)
{
    // The archive condenses each day from the lines the reader takes as
    // samples (real_plant/expected.csv), also where "[wr]" is missing: the
    // second day's peak, yield, first and last time above 100 W.
    RecordingSink sink;
    const ArchiveScan scan = ScanDayFiles(
        paths({"real_plant/plant-230409000000", "real_plant/plant-230410000000", "real_plant/plant-230411000000"}),
        QStringLiteral("100"), [] { return 1e9; }, sink);
    // The lists are compared whole, so a missing day, an extra one or another order fails as well
    // as a wrong value.
    EXPECT_EQ(scan.summaries, expectedLines("real_plant/expected_summaries.csv"));
}
