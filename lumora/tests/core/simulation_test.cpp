/*
 * Checks a simulation that caps the power of each sample at a fraction of the peak and compares
 * the energy with and without the cap. The limit comes from the peak text and an index, the pass
 * sums the samples into months, and heading, month lines and closing lines make up the result
 * file. The tests take these steps one by one, and the last one runs them together through
 * RunSimulation. Energies are in Wh inside the pass and in kWh in the texts.
 */
#include "simulation.h"

#include "errors.h"
#include "testdata.h"
#include "textfile.h"

#include <gtest/gtest.h>

using namespace lumora;
using lumora::test::dataPath;
using lumora::test::sameLines;

namespace {

// A fixed date, since it ends up in the heading and in the file name, where the tests compare it
// literally.
const QDate kToday(2024, 6, 15);

QStringList months()
{
    return suite::readTextLines(dataPath(QStringLiteral("simulation/months.csv")));
}

QString sample(const QString &date, const QString &power, const QString &interval)
{
    // Only three of the sixteen fields vary: the date, the power in watts as the third field and
    // the interval in seconds as the fourteenth. Energy is power times interval / 3600, so 1000 W
    // over 360 s count as 100 Wh.
    return date + QStringLiteral(";12:00;") + power + QStringLiteral(";0;30;3000;5000;0;0;0;0;230;5000;") + interval
           + QStringLiteral(";3000;0");
}

} // namespace

TEST(Simulation, LimitIsThePeakTimesTheChosenFraction)
{
    struct Case {
        const char *peak;
        int index;
        double limit;
    } cases[] = {
        {"5000", 0, 2500}, {"5000", 1, 3000}, {"5000", 2, 3500}, {"5000", 3, 4000}, {"4231", 2, 2961.7},
    };
    // The indexes 0 to 3 stand for 50, 60, 70 and 80 % of the peak: 4231 at index 2 gives 4231 x
    // 0.7 = 2961.7.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(SimulationLimit(QString::fromLatin1(c.peak), c.index), c.limit) << c.peak << " " << c.index;

    // A peak with a decimal comma, an empty peak and an index below the first choice all end in
    // the same exception, so a caller needs one handler for them.
    EXPECT_THROW(SimulationLimit(QStringLiteral("5000,5"), 2), suite::ConversionError);
    EXPECT_THROW(SimulationLimit(QString(), 2), suite::ConversionError);
    EXPECT_THROW(SimulationLimit(QStringLiteral("5000"), -1), suite::ConversionError);
    EXPECT_EQ(SimulationInitError(0), QStringLiteral("InitError! Limit: 0W"));
}

TEST(Simulation, HeadingNamesTheLimitInKilowatts)
{
    // The item carries its own leading blank, so the texts put nothing between "Begrenzung" and
    // it; an item without the blank would run into the word.
    const SimulationTexts t = SimulationHeading(QStringLiteral(" 50%"), 2500, kToday);
    EXPECT_EQ(t.title, QStringLiteral("Begrenzung 50% - Leistung begrenzt auf 2.500kW"));
    EXPECT_EQ(t.protocol, QStringLiteral("Begrenzung 50%  - Leistung begrenzt auf 2.500kW  2024-06-15"));
    EXPECT_TRUE(sameLines({QStringLiteral("Begrenzung 50%; - Leistung begrenzt auf 2.500kW;;2024-06-15"), QString(),
                           QStringLiteral("Monat;Ertrag [kWh];Ertrag 50% [kWh];Verlust [%]")},
                          t.header));
}

TEST(Simulation, MonthsOfTheFixtureGiveTheExpectedFile)
{
    const SimulationPass pass = RunSimulationPass(months(), 3000);
    ASSERT_TRUE(pass.complete) << pass.error.toStdString();

    ASSERT_EQ(pass.months.size(), 4);
    const char *keys[] = {"2023-12", "2024-01", "2024-03", "2024-04"};
    // The divisor 3600.0 keeps the fraction: 2000 W over 300 s are 166.67 Wh, where a division of
    // integers would give 166. The sample lies below the 3000 W limit, so the same term stands in
    // both arrays. The third month, 2024-03, is listed although its sums are 0.
    const double measured[] = {1550, 450 + 2000 * 300 / 3600.0, 0, 1350};
    const double capped[] = {1250, 300 + 2000 * 300 / 3600.0, 0, 800};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pass.months[i].key, QString::fromLatin1(keys[i]));
        EXPECT_NEAR(pass.months[i].measured, measured[i], 1e-9) << keys[i];
        EXPECT_NEAR(pass.months[i].capped, capped[i], 1e-9) << keys[i];
    }
    // The largest loss of one day (2024-04-10), not of a month (December lost 300 Wh in two days).
    EXPECT_NEAR(pass.maxDailyLoss, 500, 1e-9);
    // The sums over the four months are 2516.67 Wh capped and 3516.67 Wh measured; the percentage
    // is the share kept, 2516.67 / 3516.67 = 71.56 %, not the loss.
    EXPECT_EQ(SimulationResultText(QStringLiteral(" 60%"), pass),
              QStringLiteral("Ertrag bei 60%-Regel: 2.517kWh statt 3.517kWh (71.56%)"));

    const QStringList lines = SimulationFileLines(SimulationHeading(QStringLiteral(" 60%"), 3000, kToday), pass);
    EXPECT_TRUE(sameLines(suite::readTextLines(dataPath(QStringLiteral("simulation/months_60.expected.csv"))), lines));
}

TEST(Simulation, SampleAtOrBelowTheLimitLosesNothing)
{
    // Peak 5000 W at 60 %: 4000 W over 360 s is 400 Wh, capped 300 Wh; 3000 W
    // and 2500 W count the same both ways.
    struct Case {
        const char *power;
        double measured;
        double capped;
    } cases[] = {{"4000", 400, 300}, {"3000", 300, 300}, {"2500", 250, 250}};
    for (const Case &c : cases) {
        const SimulationPass pass = RunSimulationPass(
            {sample(QStringLiteral("2024-06-01"), QString::fromLatin1(c.power), QStringLiteral("360"))},
            SimulationLimit(QStringLiteral("5000"), 1));
        ASSERT_TRUE(pass.complete);
        ASSERT_EQ(pass.months.size(), 1);
        EXPECT_DOUBLE_EQ(pass.months[0].measured, c.measured) << c.power;
        EXPECT_DOUBLE_EQ(pass.months[0].capped, c.capped) << c.power;
        // With a single sample the day and the month are the same, so the largest daily loss is
        // the month's loss: 400 - 300 = 100 Wh at 4000 W, and 0 at or below the limit.
        EXPECT_DOUBLE_EQ(pass.maxDailyLoss, c.measured - c.capped) << c.power;
    }
}

TEST(Simulation, OneMonthGivesATotalWithTheSameValues)
{
    const QStringList rawData{sample(QStringLiteral("2023-06-01"), QStringLiteral("2000"), QStringLiteral("360")),
                              sample(QStringLiteral("2023-06-02"), QStringLiteral("2500"), QStringLiteral("360"))};
    // Both powers lie below 3500 W, so measured and capped are each 200 + 250 = 450 Wh. The
    // closing line keeps its minus sign even when the loss is 0.
    const SimulationPass pass = RunSimulationPass(rawData, 3500);
    ASSERT_EQ(pass.months.size(), 1);
    EXPECT_EQ(SimulationMonthLine(pass.months[0]), QStringLiteral("Jun 2023;0.450;0.450;0.00"));
    EXPECT_TRUE(sameLines({QStringLiteral("Total;0.450;0.450;0.00"), QString(),
                           QStringLiteral("Maximaler Verlust beim Tagesertrag: -0.000kWh")},
                          SimulationClosingLines(pass)));
}

TEST(Simulation, NoEnergyAtAllKeepsEverythingAndLosesNothing)
{
    const SimulationPass pass =
        RunSimulationPass({sample(QStringLiteral("2024-01-05"), QStringLiteral("0"), QStringLiteral("300"))}, 3000);
    ASSERT_TRUE(pass.complete);
    // The only month has no energy and gets no entry. The totals are then 0 of 0, which has to
    // read as 100 % kept and 0 % lost instead of a division by zero.
    EXPECT_TRUE(pass.months.isEmpty());
    EXPECT_EQ(SimulationResultText(QStringLiteral(" 70%"), pass),
              QStringLiteral("Ertrag bei 70%-Regel: 0.000kWh statt 0.000kWh (100.00%)"));
    EXPECT_EQ(SimulationClosingLines(pass).first(), QStringLiteral("Total;0.000;0.000;0.00"));
}

TEST(Simulation, BadSampleStopsThePassAndKeepsTheClosedMonths)
{
    struct Case {
        const char *name;
        QString badLine;
    } cases[] = {
        {"power no integer", sample(QStringLiteral("2024-01-02"), QStringLiteral("12.5"), QStringLiteral("360"))},
        {"interval no integer", sample(QStringLiteral("2024-01-02"), QStringLiteral("1000"), QStringLiteral("x"))},
        {"too few fields", QStringLiteral("2024-01-02;12:00;1000;0;30")},
    };
    for (const Case &c : cases) {
        QStringList rawData = months().mid(0, 5); // December
        // The bad line is dated in January and follows December's five samples, so it comes after
        // a whole month and before the fixture's later ones. December must keep its full 1550 Wh,
        // and nothing after the bad line may add a month.
        rawData.append(c.badLine);
        rawData += months().mid(5);
        const SimulationPass pass = RunSimulationPass(rawData, 3000);
        EXPECT_FALSE(pass.complete) << c.name;
        EXPECT_FALSE(pass.error.isEmpty()) << c.name;
        ASSERT_EQ(pass.months.size(), 1) << c.name;
        EXPECT_EQ(pass.months[0].key, QStringLiteral("2023-12")) << c.name;
        EXPECT_DOUBLE_EQ(pass.months[0].measured, 1550) << c.name;
    }
}

TEST(Simulation, MonthLineOfAKeyThatDoesNotDecodeHasNoName)
{
    EXPECT_EQ(SimulationMonthLine({QStringLiteral("2023-12"), 1000, 500}),
              QStringLiteral("Dec 2023;1.000;0.500;50.00"));
    // The year is still shown when the month has only one digit or is above 12. The name is left
    // empty but the blank after it stays, so the line starts with a blank.
    EXPECT_EQ(SimulationMonthLine({QStringLiteral("2023-1"), 1000, 1000}), QStringLiteral(" 2023;1.000;1.000;0.00"));
    EXPECT_EQ(SimulationMonthLine({QStringLiteral("2023-13"), 1000, 1000}), QStringLiteral(" 2023;1.000;1.000;0.00"));
}

TEST(Simulation, FileNameCarriesTheDateAndTheLimitDigits)
{
    EXPECT_EQ(SimulationFileName(QStringLiteral("/data/pv"), QStringLiteral(" 70%"), QDate(2024, 5, 1)),
              QStringLiteral("/data/pv/20240501_Analyse70.csv"));
    // A directory given with a closing slash must not lead to a double slash in the path.
    EXPECT_EQ(SimulationFileName(QStringLiteral("/data/pv/"), QStringLiteral(" 80%"), QDate(2024, 5, 1)),
              QStringLiteral("/data/pv/20240501_Analyse80.csv"));
    // No data directory: no name that would point into the working folder.
    EXPECT_TRUE(SimulationFileName(QString(), QStringLiteral(" 70%"), QDate(2024, 5, 1)).isEmpty());
}

TEST(Simulation, RunWithAPeakThatIsNoIntegerStopsAtTheInitError)
{
    SimulationInput in;
    in.peakText = QStringLiteral("5 kW");
    in.limitIndex = 1;
    in.limitItem = QStringLiteral(" 60%");
    in.directory = QStringLiteral("/data/pv");
    in.today = kToday;
    // RunSimulation reports a peak that does not convert through initError, whereas
    // SimulationLimit throws for such a text. The months passed in are good, so the empty results
    // come from the peak alone.
    const SimulationRun run = RunSimulation(months(), in);
    EXPECT_EQ(run.initError, QStringLiteral("InitError! Limit: 0W"));
    EXPECT_TRUE(run.pass.months.isEmpty());
    EXPECT_TRUE(run.fileLines.isEmpty());

    in.peakText = QStringLiteral("5000");
    const SimulationRun good = RunSimulation(months(), in);
    EXPECT_TRUE(good.initError.isEmpty());
    EXPECT_EQ(good.fileName, QStringLiteral("/data/pv/20240615_Analyse60.csv"));
    EXPECT_EQ(good.heading.title, QStringLiteral("Begrenzung 60% - Leistung begrenzt auf 3.000kW"));
    // Three heading lines, one line for each of the four months and three closing lines make ten.
    EXPECT_EQ(good.fileLines.size(), 10);
}
