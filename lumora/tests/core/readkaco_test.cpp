#include "errors.h"
#include "readers.h"
#include "readertesting.h"
#include "recordingsink.h"

#include <gtest/gtest.h>

using namespace lumora;
using namespace lumora::test;

namespace {

QStringList readKaco(const QStringList &files, RecordingSink &sink)
{
    QStringList rawData;
    readerForType(TypeKaco)(files, rawData, sink, ReaderOptions{});
    return rawData;
}

QStringList paths(std::initializer_list<const char *> relative)
{
    QStringList out;
    for (const char *r : relative)
        out << dataPath(QString::fromLatin1(r));
    return out;
}

} // namespace

TEST(KacoReader, ReadsYearMonthAndDayFiles)
{
    // Year file, month file, two day files of that month and a file whose
    // name fits no kind. Day 16 passes its month figure of 200 Wh and is
    // held there; day 17 ends at 250 Wh and is raised to its 500 Wh.
    const QStringList files = fixtureFiles(QStringLiteral("kaco/plant"));
    ASSERT_EQ(files.size(), 5);
    RecordingSink sink;
    const QStringList rawData = readKaco(files, sink);
    EXPECT_TRUE(sameLines(expectedLines(QStringLiteral("kaco/expected-plant.txt")), rawData));
    EXPECT_EQ(sink.status[0], QStringLiteral("Powador 4000 supreme"));
    EXPECT_EQ(sink.status[1], QStringLiteral("KA-4711-0815"));
    EXPECT_EQ(sink.statusHistory[2], files);
    EXPECT_EQ(sink.progressPositions, QList<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(sink.processEventsCalls, 5);
}

TEST(KacoReader, DayFilesAndTheirMonthFile)
{
    const QString day17 = QStringLiteral(";30;3456;50;3401;1200;0;0;230;5000;300;0;0");
    struct Case {
        const char *what;
        QStringList files;
        QStringList rawData;
        QStringList errors; // base names, and the line, of files that end in a format error
    };
    const Case cases[] = {
        {"day file without its month file: pure integration",
         paths({"kaco/plant/20120517.csv"}),
         {"2012-05-17;11:00;1000;83" + day17, "2012-05-17;11:05;1000;167" + day17, "2012-05-17;11:10;1000;250" + day17},
         {}},
        {"month file after the day file",
         paths({"kaco/plant/20120517.csv", "kaco/plant/201205.csv"}),
         {"2012-05-17;11:00;1000;83" + day17, "2012-05-17;11:05;1000;167" + day17, "2012-05-17;11:10;1000;250" + day17},
         {}},
        {"day 32", paths({"kaco/faults/20120532.csv"}), {}, {"20120532"}},
        {"day in letters", paths({"kaco/faults/201205ab.csv"}), {}, {"201205ab"}},
        {"empty line before the samples", paths({"kaco/faults/20120602.csv"}), {}, {"20120602, line 2"}},
        {"month value 1234.5: the partly read table holds no day",
         paths({"kaco/faults/201206.csv", "kaco/faults/20120601.csv"}),
         {"2012-06-01;10:00;1000;83;36;3456;1230;3401;1200;0;0;230;5000;300;0;0",
          "2012-06-01;10:05;1000;167;36;3456;1230;3401;1200;0;0;230;5000;300;0;0",
          "2012-06-01;10:10;1000;250;36;3456;1230;3401;1200;0;0;230;5000;300;0;0"},
         {"201206, line 4"}},
        {"short sample line: what came before stays, no raise to the month's 900 Wh",
         paths({"kaco/plant/201205.csv", "kaco/faults/20120518.csv"}),
         {"2012-05-18;12:00;1000;83;36;3456;1230;3401;1200;0;0;230;5000;300;0;0",
          "2012-05-18;12:05;1000;167;36;3456;1230;3401;1200;0;0;230;5000;300;0;0"},
         {"20120518, line 5"}},
    };
    for (const Case &c : cases) {
        RecordingSink sink;
        EXPECT_TRUE(sameLines(c.rawData, readKaco(c.files, sink))) << c.what;
        QStringList errors;
        for (const QString &base : c.errors)
            errors << QStringLiteral("Format error in file ") + base;
        EXPECT_EQ(withoutDetail(sink.takeErrors()), errors) << c.what;
    }
}

TEST(KacoReader, MonthAndDayLineTests)
{
    // Month lines: a date dd/mm/yyyy and the bare energy in Wh; day lines:
    // a time hh:mm:ss first. Every case is a month file "201207" followed
    // by one sample of 1000 W at 00:05:00 (300 s, 83 Wh) in day file
    // "20120701", so the table entry for day 1 shows in the sample.
    struct Case {
        QStringList monthLines;
        const char *energy; // E_DAY of the day's only sample; empty: month file failed
    };
    const Case cases[] = {
        {{"Monat", "01/07/2012;1234"}, "1234"},
        {{"01/07/2012;1234", "01/07/2012;50"}, "50"}, // a later line wins, and caps
        {{"02/07/2012;1234"}, "83"},                  // no figure for day 1
        {{"01/07/2012;0"}, "83"},                     // 0: no cap, no raise
        {{"01/07/2012;1234.5"}, ""},
        {{"01/07/2012; 1234"}, "1234"}, // a leading blank is allowed
        {{"32/07/2012;1234"}, ""},
        {{""}, ""},
        {{"ab"}, ""},
        {{"ab/07"}, ""},
        {{"abc"}, "83"}, // not a date line
        {{"01-07-2012;1234"}, "83"},
        {{"31/06/2012;1234"}, ""}, // no such day
        {{"29/02/2013;1234"}, ""},
        {{"01/13/2012;1234"}, ""},
        {{"01/07/2012;99999999999999999"}, ""},                // in watt-seconds beyond 64 bits
        {{"01/07/2012;2562047788015215"}, "2562047788015215"}, // the largest that is not
    };
    const QString sampleLine =
        QStringLiteral("00:05:00;345.6;1.23;425;340.1;1.20;408;230.1;1.45;230.5;1.45;229.9;1.45;833;1000;35.5;4");
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString month = writeCaseFile(dir, QStringLiteral("201207.csv"), c.monthLines);
        const QString day = writeCaseFile(dir, QStringLiteral("20120701.csv"), {sampleLine});
        RecordingSink sink;
        const QStringList rawData = readKaco({month, day}, sink);
        const QStringList errors = sink.takeErrors();
        const QString energy = QString::fromLatin1(c.energy);
        const std::string what = c.monthLines.join(u'|').toStdString();
        EXPECT_EQ(withoutDetail(errors),
                  energy.isEmpty()
                      ? QStringList{QStringLiteral("Format error in file 201207, line %1").arg(c.monthLines.size())}
                      : QStringList{})
            << what;
        EXPECT_EQ(column(rawData, 3), QStringList{energy.isEmpty() ? QStringLiteral("83") : energy}) << what;
    }
}

TEST(KacoReader, SampleValues)
{
    struct Case {
        const char *line;
        const char *sample; // empty: a format error
    };
    const Case cases[] = {
        // grid 230.1 + 230.5 + 229.9 V: mean 230.17 -> 230; 35.5 °C -> 36
        {"00:05:00;345.6;1.23;425;340.1;1.20;408;230.1;1.45;230.5;1.45;229.9;1.45;833;1000;35.5;4",
         "2012-07-01;00:05;1000;83;36;3456;1230;3401;1200;0;0;230;5000;300;0;0"},
        // 36.5 °C -> 36 (a half to the even neighbour); grid mean 230.5 -> 230
        {"00:05:00;345.6;1.23;425;340.1;1.20;408;230.5;1.45;230.5;1.45;230.5;1.45;833;1000;36.5;4",
         "2012-07-01;00:05;1000;83;36;3456;1230;3401;1200;0;0;230;5000;300;0;0"},
        // grid mean 231.5 -> 232; empty current -> 0
        {"00:05:00;345.6;;425;340.1;0.07;408;231.5;1.45;231.5;1.45;231.5;1.45;833;1000;-2.5;4",
         "2012-07-01;00:05;1000;83;-2;3456;0;3401;70;0;0;232;5000;300;0;0"},
        // 16 fields are enough
        {"00:05:00;345.6;1.23;425;340.1;1.20;408;230.1;1.45;230.5;1.45;229.9;1.45;833;1000;35.5",
         "2012-07-01;00:05;1000;83;36;3456;1230;3401;1200;0;0;230;5000;300;0;0"},
        {"00:05:00;345.6;1.23;425;340.1;1.20;408;230.1;1.45;230.5;1.45;229.9;1.45;833;1000", ""},
        {"00:05:00;345.6;1.23;425;340.1;1.20;408;230.1;1.45;230.5;1.45;229.9;1.45;833;1 kW;35.5;4", ""},
        {"25:99:00;345.6;1.23;425;340.1;1.20;408;230.1;1.45;230.5;1.45;229.9;1.45;833;1000;35.5;4", ""},
        {"Zeit;Udc1;Idc1", nullptr},
        // A quoted ";" in a value copied into the sample would shift its
        // fields.
        {"00:05:00;\"345;6\";1.23;425;340.1;1.20;408;230.1;1.45;230.5;1.45;229.9;1.45;833;1000;35.5;4", ""},
        {"00:05:00;345.6;1.23;425;\"340;1\";1.20;408;230.1;1.45;230.5;1.45;229.9;1.45;833;1000;35.5;4", ""},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString day = writeCaseFile(dir, QStringLiteral("20120701.csv"), {QString::fromLatin1(c.line)});
        RecordingSink sink;
        const QStringList rawData = readKaco({day}, sink);
        const QStringList errors = sink.takeErrors();
        if (!c.sample) {
            EXPECT_TRUE(rawData.isEmpty() && errors.isEmpty()) << c.line;
        } else if (*c.sample == 0) {
            EXPECT_TRUE(rawData.isEmpty()) << c.line;
            EXPECT_EQ(withoutDetail(errors), QStringList{QStringLiteral("Format error in file 20120701, line 1")})
                << c.line;
        } else {
            EXPECT_EQ(rawData, QStringList{QString::fromLatin1(c.sample)}) << c.line;
            EXPECT_TRUE(errors.isEmpty()) << c.line;
        }
    }
}

TEST(KacoReader, IntegrationStaysExactOverALongDay)
{
    // 1000 W every 300 s adds 83 1/3 Wh; a whole day of such samples must
    // not drift: after 3 samples 250, after 288 exactly 24000.
    QStringList lines;
    for (int i = 1; i <= 288; ++i) {
        const int seconds = i * 300 % 86400;
        lines << QStringLiteral(
                     "%1:%2:00;345.6;1.23;425;340.1;1.20;408;230.1;1.45;230.5;1.45;229.9;1.45;833;1000;35.5;4")
                     .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                     .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
    }
    QTemporaryDir dir;
    const QString day = writeCaseFile(dir, QStringLiteral("20120701.csv"), lines);
    RecordingSink sink;
    const QStringList energy = column(readKaco({day}, sink), 3);
    ASSERT_EQ(energy.size(), 288);
    EXPECT_EQ(energy[0], QStringLiteral("83"));
    EXPECT_EQ(energy[1], QStringLiteral("167"));
    EXPECT_EQ(energy[2], QStringLiteral("250"));
    EXPECT_EQ(energy[287], QStringLiteral("24000"));
}

TEST(KacoReader, YearFileWithoutTheInverterLineEndsThePass)
{
    RecordingSink sink;
    QStringList rawData;
    EXPECT_THROW(readerForType(TypeKaco)(paths({"kaco/faults/2013.csv"}), rawData, sink, ReaderOptions{}),
                 suite::Error);
    QTemporaryDir dir;
    const QString oneField = writeCaseFile(dir, QStringLiteral("2014.csv"), {"Jahr", "Powador 4000"});
    EXPECT_THROW(readerForType(TypeKaco)({oneField}, rawData, sink, ReaderOptions{}), suite::Error);
    EXPECT_TRUE(rawData.isEmpty());
}

TEST(KacoReader, DayFileNameMustNameADay)
{
    // The sample's date comes from the name; a day that does not exist
    // would make a day of its own and split the real one.
    struct Case {
        const char *baseName;
        const char *date; // nullptr: a format error of the file
    };
    const Case cases[] = {
        {"20120229", "2012-02-29"}, {"20120231", nullptr}, {"20130229", nullptr}, {"20121301", nullptr},
        {"20120001", nullptr},      {"2012 501", nullptr}, {"x0120501", nullptr},
    };
    const QString sampleLine =
        QStringLiteral("00:05:00;345.6;1.23;425;340.1;1.20;408;230.1;1.45;230.5;1.45;229.9;1.45;833;1000;35.5;4");
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString base = QString::fromLatin1(c.baseName);
        const QString day = writeCaseFile(dir, base + QStringLiteral(".csv"), {sampleLine});
        RecordingSink sink;
        const QStringList rawData = readKaco({day}, sink);
        const QStringList errors = sink.takeErrors();
        if (c.date) {
            EXPECT_EQ(column(rawData, 0), QStringList{QString::fromLatin1(c.date)}) << c.baseName;
            EXPECT_TRUE(errors.isEmpty()) << c.baseName;
        } else {
            EXPECT_TRUE(rawData.isEmpty()) << c.baseName;
            EXPECT_EQ(errors, QStringList{QStringLiteral("Format error in file ") + base}) << c.baseName;
        }
    }
}

TEST(KacoReader, PreviousSampleTimeCarriesIntoTheNextDayFile)
{
    // Times have no date: a day file's first sample is measured from the
    // last sample of the file before; within 800 s that counts.
    QTemporaryDir dir;
    const QString tail =
        QStringLiteral(";345.6;1.23;425;340.1;1.20;408;230.1;1.45;230.5;1.45;229.9;1.45;833;1000;35.5;4");
    const QStringList files = {writeCaseFile(dir, QStringLiteral("20120701.csv"), {"21:00:00" + tail}),
                               writeCaseFile(dir, QStringLiteral("20120702.csv"), {"21:10:00" + tail})};
    RecordingSink sink;
    const QStringList rawData = readKaco(files, sink);
    EXPECT_EQ(column(rawData, 13), QStringList({"300", "600"}));
    EXPECT_EQ(column(rawData, 3), QStringList({"83", "167"}));
}
