// The converter's day files must read back in Lumora like the files the
// datawarehouse server delivers.

#include "dayconversion.h"
#include "testdata.h"

#include "readers.h"
#include "recordingsink.h"
#include "textfile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace dlconv;
using dlconv::test::dataPath;
using dlconv::test::sameLines;

TEST(DayFileRoundTrip, SamplesReadBackInLumora)
{
    struct Case {
        const char *fixture;
        const char *account;
        const char *day;
        QStringList samples;
        const char *panel0;
        const char *panel1;
    };
    const Case cases[] = {
        // A blank in the type: Lumora's reader shows the whole type and the
        // serial, as for the server's files of such a type.
        {"standard",
         "account",
         "2024-03-05",
         {"2024-03-05;10:00;1104;2500;41;3456;1234;3401;1100;0;0;230;5001;300;0;0",
          "2024-03-05;10:05;1180;2550;41;3456;1234;3401;1100;0;0;230;5001;300;0;0",
          "2024-03-05;10:10;999;2607;42;3456;1234;3401;1100;0;0;230;5001;300;0;0"},
         "TLX 8k",
         "139F0123"},
        {"standard",
         "account",
         "2024-03-06",
         {"2024-03-06;09:00;120;0;41;3456;1234;3401;1100;0;0;230;5001;120;0;0",
          "2024-03-06;09:00;130;5;41;3456;1234;3401;1100;0;0;230;5001;120;0;0",
          "2024-03-06;09:02;140;12;41;3456;1234;3401;1100;0;0;230;5001;120;0;0"},
         "TLX 8k",
         "139F0123"},
        // A blank in the serial number shifts nothing.
        {"s0",
         "pv",
         "2024-12-31",
         {"2024-12-31;11:00;1105;2500;41;3456;1234;3401;1100;0;0;230;5001;300;0;0",
          "2024-12-31;11:05;1210;2550;41;3456;1234;3401;1100;0;0;230;5001;300;0;0"},
         "TLXPro",
         "SN0042"},
    };
    for (const Case &c : cases) {
        const Datalog log = LoadDatalog(dataPath(QString::fromUtf8(c.fixture) + QStringLiteral("/datalog.csv")));
        const DayFile file = BuildDayFile(log, QString::fromUtf8(c.day), QString::fromUtf8(c.account));
        QTemporaryDir dir;
        const QString path = dir.filePath(file.fileName);
        suite::writeTextLines(path, file.lines);

        QStringList rawData;
        lumora::test::RecordingSink sink;
        lumora::ReadTLXProFiles({path}, rawData, sink, lumora::ReaderOptions{});
        EXPECT_TRUE(sameLines(c.samples, rawData)) << c.day;
        EXPECT_EQ(sink.status[0], QString::fromUtf8(c.panel0)) << c.day;
        EXPECT_EQ(sink.status[1], QString::fromUtf8(c.panel1)) << c.day;
        EXPECT_TRUE(sink.protocolLines.isEmpty()) << c.day;
    }
}
