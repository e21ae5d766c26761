#include "errors.h"
#include "readers.h"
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

QStringList paths(const std::vector<const char *> &names)
{
    QStringList out;
    for (const char *name : names)
        out.append(dataPath(QStringLiteral("tlxpro/") + QString::fromUtf8(name)));
    return out;
}

QStringList expectedLines(const char *name)
{
    return suite::readTextLines(dataPath(QStringLiteral("tlxpro/") + QString::fromUtf8(name)));
}

const QString kType = QStringLiteral("TLXPro10k");
const QString kSerial = QStringLiteral("139F1234AB");

struct ReadCase {
    const char *name;
    std::vector<const char *> files;
    bool noReduction;
    const char *expected;
    QString panel0;
    QString panel1;
    QStringList protocol; // error-code messages, also the last text of panel 2
};

} // namespace

TEST(ReadTLXProFiles, DayFilesGiveTheirSamples)
{
    const QString code105 = QStringLiteral("2024-06-02 10:00:00h - Wechselrichter Fehler: Code 105");
    const QString code201 = QStringLiteral("2024-06-02 10:05:00h - Wechselrichter Fehler: Code 201");
    const ReadCase cases[] = {
        // The second day starts at its first E_DAY (yesterday's total),
        // 12.400 gives 55, the reset counter's 0.120 stays 120.
        {"two days in one call", {"two_days/plant-240517235500", "two_days/plant-240518235500"}, false,
         "two_days/expected.csv", kType, kSerial, {}},
        {"one day alone keeps its raw E_DAY", {"two_days/plant-240518235500"}, false, "two_days/second_alone.csv",
         kType, kSerial, {}},
        {"night lines dropped", {"night/plant-240601235500"}, false, "night/expected_reduced.csv", kType, kSerial,
         {}},
        {"night lines kept without reduction", {"night/plant-240601235500"}, true, "night/expected_all.csv", kType,
         kSerial, {}},
        // 8-character P_AC: no sample, but its error code is still reported;
        // an E_DAY of 8 digits counts 0.
        {"garbage values", {"garbage_values/plant-240602235500"}, false, "garbage_values/expected.csv", kType,
         kSerial, {code105, code201}},
        {"lines after the end marker", {"after_end/plant-240603235500"}, false, "after_end/expected.csv", kType,
         kSerial, {}},
        // The blank in "TLX Pro 10k" splits the type; the last definition
        // line decides.
        {"inverter type with a blank", {"type_blank/plant-240604235500"}, false, "type_blank/expected.csv",
         QStringLiteral("TLX"), QStringLiteral("Pro"), {}},
        {"file without end marker, then the next day",
         {"open_end/plant-240520235500", "open_end/plant-240521235500"}, false, "open_end/expected.csv", kType,
         kSerial, {}},
        // 31 fields: R_DC 0; 30 fields or a stray text: skipped; extra
        // columns after S_COS_PHI: read the same way.
        {"short and long lines", {"short_lines/plant-240607235500"}, false, "short_lines/expected.csv", kType,
         kSerial, {}},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList files = paths(c.files);
        RecordingSink sink;
        QStringList rawData;
        ReaderOptions options;
        options.noReduction = c.noReduction;
        ReadTLXProFiles(files, rawData, sink, options);

        EXPECT_TRUE(sameLines(expectedLines(c.expected), rawData));
        EXPECT_EQ(sink.status[0], c.panel0);
        EXPECT_EQ(sink.status[1], c.panel1);
        EXPECT_EQ(sink.protocolLines, c.protocol);
        EXPECT_EQ(sink.status[2], c.protocol.isEmpty() ? files.last() : c.protocol.last());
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
    const QStringList before = rawData;
    ReadTLXProFiles(paths({"after_end/plant-240603235500"}), rawData, sink, ReaderOptions());
    EXPECT_TRUE(sameLines(before + expectedLines("after_end/expected.csv"), rawData));
}

TEST(ReadTLXProFiles, EDayThatIsNoNumberEndsTheRunKeepingEarlierSamples)
{
    const QStringList files = paths({"bad_eday/plant-240605235500", "bad_eday/plant-240606235500",
                                     "two_days/plant-240517235500"});
    RecordingSink sink;
    QStringList rawData;
    try {
        ReadTLXProFiles(files, rawData, sink, ReaderOptions());
        FAIL() << "an empty E_DAY must end the run";
    } catch (const suite::ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"\" is an invalid integer"));
    }
    EXPECT_TRUE(sameLines(expectedLines("bad_eday/expected.csv"), rawData));
    // The file being read stays on show; the files after it were not read.
    EXPECT_EQ(sink.status[2], files[1]);
    EXPECT_EQ(sink.progressPositions, QList<int>{0});
}

TEST(ReadTLXProFiles, MissingFileEndsTheRun)
{
    RecordingSink sink;
    QStringList rawData;
    const QStringList files = paths({"two_days/plant-240517235500", "two_days/plant-240519235500"});
    EXPECT_THROW(ReadTLXProFiles(files, rawData, sink, ReaderOptions()), suite::FileError);
    EXPECT_EQ(rawData.size(), 3);
    EXPECT_EQ(sink.status[2], files[1]);
}
