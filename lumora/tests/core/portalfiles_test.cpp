/*
 * Checks the JavaScript lines the portal functions build from plant settings and sample lines, and
 * then the files written from them. The tests of the line builders compare returned lists with
 * literals or with stored expected files; "today" is passed in as a date, so those results do not
 * hang on the clock. The PortalFilesWrite tests run the writers in a temporary folder and check
 * three things together: the list of paths returned for the upload, the content on disk and the
 * errors left in the sink. A path in that list means the file is due for upload, so a failed write
 * must be missing from it.
 */
#include "errors.h"
#include "fullfilesystem.h"
#include "portalfiles.h"
#include "recordingsink.h"
#include "testdata.h"
#include "textfile.h"
#include "webupload.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumora;
using lumora::test::dataPath;
using lumora::test::RecordingSink;
using lumora::test::sameLines;

namespace {

const QStringList kDefaultWeights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');
const QDate kToday(2024, 6, 15);

// A valid plant from which the cases change single fields. The quote and the backslash in the
// inverter name are there to be escaped, and the peak power must say the same as text and as
// number.
PortalPlant plant()
{
    PortalPlant p;
    p.peakText = QStringLiteral("4231");
    p.plantPeakPower = 4231;
    p.monthWeights = kDefaultWeights;
    p.specificYieldText = QStringLiteral("950,5"); // a half rounds to the even 950
    p.inverterType = 4;
    p.inverterTypeText = QStringLiteral("Danfoss DW Migration");
    p.inverterID = QStringLiteral("139F0042AB");
    p.inverterName = QStringLiteral("Dach \"Süd\" \\ West");
    p.activeStringCount = 2;
    return p;
}

// Numbered from 0, so dayLines(31) is exactly the start of dayLines(40) and a comparison shows
// which end was cut.
QStringList dayLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("da[dx++]=\"day %1\"").arg(i));
    return lines;
}

} // namespace

TEST(PortalBaseVars, PlantConstantsWithEscapedInverterName)
{
    EXPECT_TRUE(sameLines(suite::readTextLines(dataPath(QStringLiteral("publishing/expected_base_vars.js"))),
                          PortalBaseVars(plant())));
}

TEST(PortalBaseVars, MonthSharesTemperatureFlagAndStrings)
{
    struct Case {
        QString weights;
        int type;
        int strings;
        QString shares, isTemp, names, ones;
    };
    // Twelve weights of 1 add up to 12, so a month gets 100 / 12 = 8.33, cut to 8; eleven months
    // make 88 and December gets the remaining 12. In the second case ten weights of 2 make 20, so
    // 2 x 100 / 20 = 10 and nothing is left for December. The last weights already add up to 100
    // and come out unchanged.
    const Case cases[] = {
        // Shares that do not add up: December takes the rest.
        {"1;1;1;1;1;1;1;1;1;1;1;1", 0, 1, "8,8,8,8,8,8,8,8,8,8,8,12", "true", "\"String 1\"", "1"},
        // A cell that is no number weighs 0.
        {"x;2;2;2;2;2;2;2;2;2;2;0", 1, 3, "0,10,10,10,10,10,10,10,10,10,10,0", "true",
         "\"String 1\",\"String 2\",\"String 3\"", "1,1,1"},
        // No weight at all: December takes all.
        {"0;0;0;0;0;0;0;0;0;0;0;0", 2, 0, "0,0,0,0,0,0,0,0,0,0,0,100", "false", "", ""},
        {"2;6;9;11;11;13;13;12;10;6;4;3", 3, 2, "2,6,9,11,11,13,13,12,10,6,4,3", "false", "\"String 1\",\"String 2\"",
         "1,1"},
    };
    for (const Case &c : cases) {
        PortalPlant p = plant();
        p.monthWeights = c.weights.split(u';');
        p.inverterType = c.type;
        p.activeStringCount = c.strings;
        const QStringList lines = PortalBaseVars(p);
        // The checks below use fixed positions up to 16, so a wrong line count has to end the test
        // before they index the list.
        ASSERT_EQ(lines.size(), 19);
        EXPECT_EQ(lines[3], "var sollMonth=new Array(" + c.shares + ")") << c.weights.toStdString();
        // The temperature flag depends on the inverter type alone here: 0 and 1 give true, 2 and 3
        // give false.
        EXPECT_EQ(lines[16], "var isTemp=" + c.isTemp) << c.type;
        EXPECT_EQ(lines[10], "WRInfo[0][6]=new Array(" + c.names + ")");
        // With no active string both arrays are empty but their lines stay, which keeps the
        // positions of the later lines.
        EXPECT_EQ(lines[11], "WRInfo[0][7]=new Array(" + c.ones + ")");
    }
}

TEST(PortalBaseVars, SpecificYieldThatIsNoNumberCountsZero)
{
    PortalPlant p = plant();
    p.specificYieldText = QStringLiteral("viel");
    // Unreadable text does not throw, and the line is still written in its place.
    EXPECT_EQ(PortalBaseVars(p)[4], QStringLiteral("var SollYearKWP=0"));
}

TEST(PortalMinuteLines, TodaysFiveMinuteSamplesNewestFirst)
{
    RecordingSink sink;
    const QStringList samples = suite::readTextLines(dataPath(QStringLiteral("publishing/today_samples.csv")));
    const QStringList lines = PortalMinuteLines(samples, 2, kToday, sink);
    EXPECT_TRUE(sameLines(suite::readTextLines(dataPath(QStringLiteral("publishing/expected_min_day.js"))), lines));
    // The sample at 10:07 is left out; the broken ones are reported and passed.
    EXPECT_EQ(sink.takeErrors(), (QStringList{"(3) Eingabedatei defekt, Zeile 7", "(3) Eingabedatei defekt, Zeile 5"}));
}

TEST(PortalMinuteLines, StringPowerBeyondSixtyFourBitsIsABrokenLine)
{
    // string_power_overflow.csv: at 12:00 string 1 holds the largest 64-bit
    // voltage at 0.002 A, whose product no integer holds; 12:05 is plain.
    RecordingSink sink;
    const QStringList samples =
        suite::readTextLines(dataPath(QStringLiteral("publishing/string_power_overflow.csv")));
    // An active string adds two values to the line: one behind the power and one behind the
    // energy. The broken sample costs its own line only; the one after it is still written.
    EXPECT_EQ(PortalMinuteLines(samples, 1, kToday, sink),
              QStringList{QStringLiteral("m[mi++]=\"15.06.24 12:05:00|1000;450;5000;300;30\"")});
    EXPECT_EQ(sink.takeErrors(), QStringList{"(3) Eingabedatei defekt, Zeile 1"});
}

TEST(PortalMinuteLines, NothingWhenTheDataDoNotReachToday)
{
    RecordingSink sink;
    const QStringList samples = suite::readTextLines(dataPath(QStringLiteral("publishing/today_samples.csv")));
    // One day past the samples' date nothing matches, and the empty list is what makes
    // WritePortalFiles leave out min_day.js.
    EXPECT_TRUE(PortalMinuteLines(samples, 2, kToday.addDays(1), sink).isEmpty());
}

TEST(PortalMinuteLine, WithoutActiveStringsOnlyPowerEnergyAndTemperature)
{
    // The date turns from 2024-06-15 to 15.06.24 and the time gains seconds. With a string count
    // of 0 the string fields from 3456 on are dropped.
    EXPECT_EQ(PortalMinuteLine(u"2024-06-15;10:00;2500;3000;35;3456;7200;3400;7000;0;0;231;5000;300;6000;0", 0),
              QStringLiteral("m[mi++]=\"15.06.24 10:00:00|2500;3000;35\""));
    // A value that would end the string is no number: the line is refused.
    EXPECT_THROW(PortalMinuteLine(u"2024-06-15;10:00;25\"00;3000;35;3456;7200;3400;7000;0;0;231;5000;300;6000;0", 0),
                 suite::Error);
}

TEST(PortalDayFileLines, NewestThirtyOneUnlessAllAreAsked)
{
    // The list comes newest first, so the cut keeps its start. Exactly 31 lines are the boundary
    // and pass whole either way.
    EXPECT_EQ(PortalDayFileLines(dayLines(40), false), dayLines(31));
    EXPECT_EQ(PortalDayFileLines(dayLines(40), true), dayLines(40));
    EXPECT_EQ(PortalDayFileLines(dayLines(31), false), dayLines(31));
    EXPECT_EQ(PortalDayFileLines(dayLines(31), true), dayLines(31));
}

TEST(JsStringText, EscapesWhatWouldEndTheString)
{
    EXPECT_EQ(JsStringText(u"a\"b\\c\nd\u2028e"), QStringLiteral("a\\\"b\\\\c\\u000ad\\u2028e"));
    EXPECT_EQ(JsStringText(u"Süd-West 10k"), QStringLiteral("Süd-West 10k"));
}

TEST(PublishFolder, PathUpToTheLastSlash)
{
    // The slash stays at the end, so a file name can be appended directly. Without a slash the
    // folder is empty.
    EXPECT_EQ(PublishFolder(QStringLiteral("/srv/www/index.html")), QStringLiteral("/srv/www/"));
    EXPECT_EQ(PublishFolder(QStringLiteral("index.html")), QString());
}

// GoogleTest builds a new fixture object for each test, so each starts with an empty folder and an
// empty sink.
class PortalFilesWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The HTML file itself is not created: its path only tells where the portal files go, and
        // one test relies on the folder staying empty.
        config.htmlPath = dir.filePath(QStringLiteral("index.html"));
        config.writeFiles = true;
        samples = suite::readTextLines(dataPath(QStringLiteral("publishing/today_samples.csv")));
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    PortalFilesConfig config;
    QStringList samples;
    RecordingSink sink;
    const QStringList months{QStringLiteral("mo[mx++]=\"15.06.24|15000\""),
                             QStringLiteral("mo[mx++]=\"31.05.24|90000\"")};
};

TEST_F(PortalFilesWrite, WritesTheFilesBesideTheHtmlFileInUploadOrder)
{
    const QStringList written = WritePortalFiles(config, months, dayLines(40), samples, 2, kToday, sink);
    sink.takeErrors(); // the broken sample lines
    EXPECT_EQ(written, (QStringList{path("months.js"), path("days_hist.js"), path("min_day.js")}));
    EXPECT_TRUE(sameLines(months, suite::readTextLines(path("months.js"))));
    // 40 day lines go in and 31 are stored, since the configuration does not ask for all of them.
    EXPECT_EQ(suite::readTextLines(path("days_hist.js")).size(), 31);
    EXPECT_EQ(suite::readTextLines(path("min_day.js")).size(), 3);

    // Without today's samples there is no minute file.
    QFile::remove(path("min_day.js"));
    // The minute file was removed first; a leftover from the first call would otherwise make the
    // check below fail.
    EXPECT_EQ(WritePortalFiles(config, months, dayLines(2), samples, 2, kToday.addDays(1), sink),
              (QStringList{path("months.js"), path("days_hist.js")}));
    EXPECT_FALSE(QFile::exists(path("min_day.js")));
}

TEST_F(PortalFilesWrite, BaseVarsOnlyWhenMissing)
{
    EXPECT_EQ(WritePortalBaseVars(config, plant(), sink), QStringList{path("base_vars.js")});
    // Content that differs from the generated lines shows whether the second call overwrites the
    // file.
    suite::writeTextLines(path("base_vars.js"), {QStringLiteral("// the owner's own")});
    // Kept as it is; listed for the upload until an upload of it succeeded.
    EXPECT_EQ(WritePortalBaseVars(config, plant(), sink), QStringList{path("base_vars.js")});
    // The remembered bytes are those now on disk, the owner's edited text, and from then on the
    // file drops out of the list.
    RememberUpload(path("base_vars.js"), suite::readFileBytes(path("base_vars.js")));
    EXPECT_TRUE(WritePortalBaseVars(config, plant(), sink).isEmpty());
    EXPECT_EQ(suite::readTextLines(path("base_vars.js")), QStringList{QStringLiteral("// the owner's own")});
}

TEST_F(PortalFilesWrite, NothingWhenSwitchedOffOrWithoutHtmlFile)
{
    PortalFilesConfig off = config;
    off.writeFiles = false;
    EXPECT_TRUE(WritePortalBaseVars(off, plant(), sink).isEmpty());
    EXPECT_TRUE(WritePortalFiles(off, months, dayLines(2), samples, 2, kToday, sink).isEmpty());
    PortalFilesConfig noPath = config;
    noPath.htmlPath.clear();
    EXPECT_TRUE(WritePortalFiles(noPath, months, dayLines(2), samples, 2, kToday, sink).isEmpty());
    // An empty return value alone would not rule out a stray file, so the folder is checked as
    // well.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(PortalFilesWrite, AFileThatCannotBeWrittenIsReportedAndNotUploaded)
{
    // A folder in the place of the file.
    QDir(dir.path()).mkdir(QStringLiteral("months.js"));
    // With tomorrow's date there is no minute file and no sample error, so the single message can
    // only come from months.js. The failure does not stop days_hist.js from being written and
    // listed.
    const QStringList written = WritePortalFiles(config, months, dayLines(2), samples, 2, kToday.addDays(1), sink);
    EXPECT_EQ(written, QStringList{path("days_hist.js")});
    EXPECT_EQ(sink.takeErrors(), QStringList{QStringLiteral("months.js Speichern nicht möglich!")});
}

// On a full disk every portal file is reported and none goes to the upload;
// the files of the last evaluation stay as they were.
TEST_F(PortalFilesWrite, AFullDiskIsReportedAndNothingIsUploaded)
{
    suite::test::FullFileSystem disk;
    if (!disk.available())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    config.htmlPath = disk.filePath(QStringLiteral("index.html"));
    // This must be written before fill(), while there is still room; it stands for the last
    // evaluation's file.
    suite::writeTextLines(disk.filePath(QStringLiteral("months.js")), {QStringLiteral("mo[mx++]=\"31.05.24|90000\"")});
    disk.fill();
    EXPECT_TRUE(WritePortalBaseVars(config, plant(), sink).isEmpty());
    EXPECT_TRUE(WritePortalFiles(config, months, dayLines(2), samples, 2, kToday.addDays(1), sink).isEmpty());
    // The messages follow the order of the calls: the base variables first, then the two files of
    // WritePortalFiles.
    EXPECT_EQ(sink.takeErrors(), (QStringList{QStringLiteral("base_vars.js Speichern nicht möglich!"),
                                              QStringLiteral("months.js Speichern nicht möglich!"),
                                              QStringLiteral("days_hist.js Speichern nicht möglich!")}));
    EXPECT_EQ(suite::readTextLines(disk.filePath(QStringLiteral("months.js"))),
              QStringList{QStringLiteral("mo[mx++]=\"31.05.24|90000\"")});
    // Hidden files are listed too, so a temporary file left behind by a failed write would show up
    // here.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"months.js"});
}
