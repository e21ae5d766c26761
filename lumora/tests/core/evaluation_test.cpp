#include "evaluation.h"

#include "errors.h"
#include "recordingsink.h"
#include "testdata.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lumora;
using lumora::test::dataPath;
using lumora::test::RecordingSink;
using lumora::test::sameLines;

namespace {

QStringList fixture(const QString &name)
{
    return suite::readTextLines(dataPath(QStringLiteral("evaluation/") + name));
}

EvaluationSettings plantSettings()
{
    EvaluationSettings s;
    s.peakText = QStringLiteral("5000");
    s.monthWeights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');
    s.specificYieldText = QStringLiteral("850,000");
    s.korrEText = QStringLiteral("0");
    s.tariffText = QStringLiteral("0,1836");
    s.currencyText = QStringLiteral("\u20AC");
    s.inverterName = QStringLiteral("TLX 10k");
    s.inverterID = QStringLiteral("139F0042");
    return s;
}

DataModel fixtureModel()
{
    DataModel m;
    m.RawData = fixture(QStringLiteral("samples.csv"));
    m.DaysHist = fixture(QStringLiteral("days_hist.csv"));
    return m;
}

// A sample line with the fields the evaluation reads; the others are fixed.
QString sample(const QString &date, const QString &time, int power, int energy, const QString &u1 = "3456",
               const QString &u2 = "3400", const QString &u3 = "3300")
{
    return QStringLiteral("%1;%2;%3;%4;35;%5;4100;%6;4000;%7;3900;231;5000;300;6000;0")
        .arg(date, time)
        .arg(power)
        .arg(energy)
        .arg(u1, u2, u3);
}

} // namespace

// The fixture: archived days of 30 March to 3 April (4 April line broken),
// samples from 30 April to 2 June with every day of May, a dark 15 May of
// 1 Wh, the newest productive sample on 1 June at 18:00 with strings 1 and 2
// and a dark last day. Expected values worked out by hand.
TEST(Evaluation, FixtureTotalsAndLines)
{
    DataModel model = fixtureModel();
    RecordingSink sink;
    const EvaluationResult r = EvaluateAndPublish(model, plantSettings(), sink);
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(sink.takeErrors(), QStringList{QStringLiteral("(1) Eingabedatei defekt, Zeile 4")});

    const EvaluationTotals &t = r.totals;
    EXPECT_EQ(t.PlantPeakPower, 5000);
    EXPECT_EQ(t.TotalYield, 349482);
    EXPECT_EQ(t.DayCount, 39);
    EXPECT_EQ(t.PeakPowerMax, 4100);
    EXPECT_EQ(t.BestDayYield, 12000);
    EXPECT_EQ(t.LastDayYield, 300);
    EXPECT_EQ(t.LastDayPeak, 90);
    EXPECT_EQ(t.CurrentMonthYield, 12300);
    EXPECT_EQ(t.LastFullMonthYield, 300482);
    EXPECT_DOUBLE_EQ(t.MonthTarget, 552.5);
    EXPECT_EQ(t.DaysInLastYear, 366);
    EXPECT_NEAR(t.ProjectedSpecificYield, 655.950830769, 1e-8);

    EXPECT_TRUE(sameLines(fixture(QStringLiteral("expected_dayindex.txt")), model.DayIndex));
    EXPECT_TRUE(sameLines(fixture(QStringLiteral("expected_portal_days.txt")), r.portalDayLines));
    EXPECT_TRUE(sameLines(fixture(QStringLiteral("expected_portal_months.txt")), r.portalMonthLines));

    EXPECT_TRUE(
        sameLines({QString(), QStringLiteral("Soll 2024-04: 467.500kWh"), QStringLiteral("Soll 2024-05: 467.500kWh"),
                   QStringLiteral("Soll 2024-06: 552.500kWh"), QString()},
                  sink.protocolLines));
    EXPECT_EQ(r.closingProtocol, (QStringList{QStringLiteral("39 Tage aufgezeichnet durch TLX 10k"), QString()}));

    EXPECT_EQ(r.dayKeys.size(), 34);
    EXPECT_EQ(r.dayKeys.first(), QStringLiteral("2024-04-30"));
    EXPECT_EQ(r.monthKeys, (QStringList{"2024-03", "2024-04", "2024-05", "2024-06"}));
    EXPECT_EQ(r.yearKeys, QStringList{"2024"});
    EXPECT_EQ(r.shownDay, QStringLiteral("2024-06-02"));
    EXPECT_EQ(r.shownMonth, QStringLiteral("2024-06"));
    EXPECT_EQ(r.shownYear, QStringLiteral("2024"));
    EXPECT_EQ(r.lastSampleTime, QStringLiteral("12:00"));

    EXPECT_EQ(r.strings.count, 2);
    EXPECT_EQ(r.strings.active, (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(r.strings.zeroPeak, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(r.labels.strings, QStringLiteral("Strings: 2"));
    EXPECT_EQ(r.labels.energy, QStringLiteral("349.482kWh"));
    EXPECT_EQ(r.labels.normalisedEnergy, QStringLiteral("69.896kWh/kWp"));
    EXPECT_EQ(r.labels.peakPower, QStringLiteral("4.1 kWp"));
    EXPECT_EQ(r.labels.money, QStringLiteral("64.16\u20AC"));
    EXPECT_EQ(r.labels.specificYield, QStringLiteral("655.951kWh/kWp"));
    EXPECT_EQ(r.storedNumStrings, QStringLiteral("2"));
    EXPECT_EQ(r.storedInverterName, QStringLiteral("TLX 10k"));
    EXPECT_EQ(r.storedInverterID, QStringLiteral("139F0042"));
}

// Variants of the fixture, each changing one thing; the values that change
// are worked out from the base case above.
TEST(Evaluation, FixtureVariants)
{
    struct Case {
        const char *name;
        std::function<void(DataModel &, EvaluationSettings &)> change;
        qint64 totalYield;
        int dayCount;
        qint64 lastFullMonthYield;
        qint64 currentMonthYield;
        QString firstMonthLine; // the newest month line
        QString lastMonthLine;  // the oldest month line
    };
    const auto dropDay = [](const QString &date) {
        return [date](DataModel &m, EvaluationSettings &) {
            m.RawData.erase(std::remove_if(m.RawData.begin(), m.RawData.end(),
                                           [&](const QString &l) { return l.startsWith(date); }),
                            m.RawData.end());
        };
    };
    const Case cases[] = {
        {"as it is", [](DataModel &, EvaluationSettings &) {}, 349482, 39, 300482, 12300,
         R"(mo[mx++]="02.06.24|12300")", R"(mo[mx++]="31.03.24|14100")"},
        // May lacks its dark day 15: not a full month any more.
        {"May with a gap", dropDay("2024-05-15"), 349481, 38, 0, 12300, R"(mo[mx++]="02.06.24|12300")",
         R"(mo[mx++]="31.03.24|14100")"},
        // Without archived days April holds 30 April only.
        {"no archived days", [](DataModel &m, EvaluationSettings &) { m.DaysHist.clear(); }, 320782, 34, 300482, 12300,
         R"(mo[mx++]="02.06.24|12300")", R"(mo[mx++]="30.04.24|8000")"},
        // Last day gone: 1 June is the last day and the current month.
        {"June 1 last", dropDay("2024-06-02"), 349182, 38, 300482, 12000, R"(mo[mx++]="01.06.24|12000")",
         R"(mo[mx++]="31.03.24|14100")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataModel model = fixtureModel();
        EvaluationSettings settings = plantSettings();
        c.change(model, settings);
        RecordingSink sink;
        const EvaluationResult r = EvaluateAndPublish(model, settings, sink);
        sink.takeErrors();
        EXPECT_EQ(r.totals.TotalYield, c.totalYield);
        EXPECT_EQ(r.totals.DayCount, c.dayCount);
        EXPECT_EQ(r.totals.LastFullMonthYield, c.lastFullMonthYield);
        EXPECT_EQ(r.totals.CurrentMonthYield, c.currentMonthYield);
        ASSERT_FALSE(r.portalMonthLines.isEmpty());
        EXPECT_EQ(r.portalMonthLines.first(), c.firstMonthLine);
        EXPECT_EQ(r.portalMonthLines.last(), c.lastMonthLine);
    }
}

// KorrE as typed: a comma or a point, either sign; 10001 Wh on the first of
// two days. The last day of 1 Wh still gets its day line.
TEST(Evaluation, YieldCorrection)
{
    const struct {
        const char *korrE;
        qint64 corrected;
    } cases[] = {
        {"2,5", 10251},                 // 250.025 rounds to 250
        {"-2.5", 9751},                 // -250.025 rounds to -250
        {"-2,5", 9751}, {"5", 10501},   // 500.05 rounds to 500
        {"0", 10001},   {"abc", 10001}, // no number: no correction
        {"", 10001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.korrE);
        EXPECT_EQ(CorrectedDayYield(10001, QString::fromLatin1(c.korrE)), c.corrected);
        DataModel model;
        model.RawData = {sample("2024-07-01", "12:00", 4000, 10001), sample("2024-07-02", "12:00", 50, 1)};
        EvaluationSettings settings = plantSettings();
        settings.korrEText = QString::fromLatin1(c.korrE);
        RecordingSink sink;
        const EvaluationResult r = EvaluateAndPublish(model, settings, sink);
        EXPECT_EQ(r.totals.TotalYield, c.corrected + 1);
        EXPECT_EQ(r.portalDayLines, (QStringList{R"(da[dx++]="02.07.24|1;50")",
                                                 QStringLiteral("da[dx++]=\"01.07.24|%1;4000\"").arg(c.corrected)}));
    }
    // Halves go to the even neighbour: 50 % of 1 and of 3 Wh.
    EXPECT_EQ(CorrectedDayYield(1, QStringLiteral("50")), 1);
    EXPECT_EQ(CorrectedDayYield(3, QStringLiteral("50")), 5);
    EXPECT_EQ(CorrectedDayYield(-3, QStringLiteral("50")), -5);
}

// Days of 0 or 1 Wh get no day line; the last day always gets one. DaysHist
// empty: every date of the samples counts once.
TEST(Evaluation, DarkDaysAndDayCount)
{
    DataModel model;
    model.RawData = {sample("2024-07-01", "12:00", 60, 0), sample("2024-07-02", "12:00", 60, 1),
                     sample("2024-07-03", "12:00", 900, 2), sample("2024-07-04", "10:00", 40, 0),
                     sample("2024-07-04", "11:00", 60, 0)};
    RecordingSink sink;
    const EvaluationResult r = EvaluateAndPublish(model, plantSettings(), sink);
    EXPECT_EQ(r.portalDayLines, (QStringList{R"(da[dx++]="04.07.24|0;60")", R"(da[dx++]="03.07.24|2;900")"}));
    EXPECT_EQ(r.totals.DayCount, 4);
    EXPECT_EQ(r.totals.TotalYield, 3);
    EXPECT_EQ(model.DayIndex, (QStringList{"2024-07-010", "2024-07-021", "2024-07-032", "2024-07-043"}));
}

// Data that resume a year later in the same calendar month start a month of
// their own.
TEST(Evaluation, SameMonthOfAnotherYear)
{
    DataModel model;
    model.DaysHist = {QStringLiteral("2023-05-30;3000;9000;08:00;18:00")};
    model.RawData = {sample("2023-05-31", "12:00", 3000, 9500), sample("2024-05-01", "12:00", 3000, 8000)};
    RecordingSink sink;
    const EvaluationResult r = EvaluateAndPublish(model, plantSettings(), sink);
    EXPECT_EQ(r.portalMonthLines, (QStringList{R"(mo[mx++]="01.05.24|8000")", R"(mo[mx++]="31.05.23|18500")"}));
    EXPECT_EQ(r.totals.CurrentMonthYield, 8000);
    EXPECT_EQ(r.yearKeys, (QStringList{"2023", "2024"}));
    EXPECT_EQ(r.totals.DaysInLastYear, 366);
}

// Active strings come from the newest sample above 100 W.
TEST(Evaluation, ActiveStrings)
{
    const struct {
        const char *name;
        QStringList rawData;
        int count;
        std::array<bool, 3> active;
        std::array<bool, 3> zeroPeak;
        int brokenLines;
    } cases[] = {
        {"night only",
         {sample("2024-07-01", "22:00", 0, 0), sample("2024-07-01", "23:00", 100, 0)},
         0,
         {false, false, false},
         {false, false, false},
         0},
        {"newest productive wins",
         {sample("2024-07-01", "12:00", 3000, 10), sample("2024-07-01", "13:00", 101, 20, "3456", "0", "0"),
          sample("2024-07-01", "21:00", 5, 30)},
         1,
         {true, false, false},
         {false, true, true},
         0},
        {"a run of zeros is zero",
         {sample("2024-07-01", "12:00", 3000, 10, "00", "3400", "000"), sample("2024-07-01", "21:00", 5, 30)},
         1,
         {false, true, false},
         {true, false, true},
         0},
        {"broken newest lines are skipped",
         {sample("2024-07-01", "12:00", 3000, 10), QStringLiteral("2024-07-01;12:05;3000;12;35;3456;4100;3400"),
          QStringLiteral("2024-07-01;12:10;x;14")},
         3,
         {true, true, true},
         {false, false, false},
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        const ActiveStrings a = FindActiveStrings(c.rawData, sink);
        EXPECT_EQ(a.count, c.count);
        EXPECT_EQ(a.active, c.active);
        EXPECT_EQ(a.zeroPeak, c.zeroPeak);
        EXPECT_EQ(sink.takeErrors(), QStringList(c.brokenLines, QStringLiteral("Datei defekt")));
    }
    DataModel model;
    model.RawData = cases[0].rawData;
    RecordingSink sink;
    EXPECT_EQ(EvaluateAndPublish(model, plantSettings(), sink).labels.strings, QStringLiteral("Strings: 0"));
}

// A broken sample line is reported with its line number and skipped; its
// date is still offered by the day selector.
TEST(Evaluation, BrokenSampleLine)
{
    DataModel model;
    model.RawData = {sample("2024-07-01", "12:00", 3000, 5000), QStringLiteral("2024-07-02;12:00;3000"),
                     sample("2024-07-03", "12:00", 2000, 4000)};
    RecordingSink sink;
    const EvaluationResult r = EvaluateAndPublish(model, plantSettings(), sink);
    EXPECT_EQ(sink.takeErrors(), QStringList{QStringLiteral("(2) Eingabedatei defekt, Messwert vom 2024-07-02 12:00")});
    EXPECT_EQ(r.dayKeys, (QStringList{"2024-07-01", "2024-07-02", "2024-07-03"}));
    EXPECT_EQ(model.DayIndex, (QStringList{"2024-07-010", "2024-07-032"}));
    EXPECT_EQ(r.totals.TotalYield, 9000);
    EXPECT_EQ(r.totals.DayCount, 2);
}

// A record is 16 fields (a summary 5); one with more or fewer is reported
// and adds nothing. The message names the sample by its date and time, or by
// its number when it has none.
TEST(Evaluation, RecordsWithTheWrongFieldCount)
{
    const QString good = sample("2024-07-02", "12:00", 3000, 9000);
    struct Case {
        const char *name;
        QString sampleLine;
        QString histLine;
        const char *error;
    } cases[] = {
        {"15 fields", good.left(good.lastIndexOf(u';')), {}, "(2) Eingabedatei defekt, Messwert vom 2024-07-02 12:00"},
        {"17 fields", good + QStringLiteral(";0"), {}, "(2) Eingabedatei defekt, Messwert vom 2024-07-02 12:00"},
        {"trailing separator", good + u';', {}, "(2) Eingabedatei defekt, Messwert vom 2024-07-02 12:00"},
        {"blank inside a field",
         QString(good).replace(QStringLiteral(";35;"), QStringLiteral(";3 5;")),
         {},
         "(2) Eingabedatei defekt, Messwert vom 2024-07-02 12:00"},
        {"no date", QStringLiteral("garbage"), {}, "(2) Eingabedatei defekt, Messwert Nr. 2"},
        {"summary of 4 fields", {}, QStringLiteral("2024-06-30;3000;9000;08:00"), "(1) Eingabedatei defekt, Zeile 2"},
        {"summary of 6 fields",
         {},
         QStringLiteral("2024-06-30;3000;9000;08:00;18:00;0"),
         "(1) Eingabedatei defekt, Zeile 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataModel model;
        model.RawData = {sample("2024-07-01", "12:00", 3000, 5000), c.sampleLine.isNull() ? good : c.sampleLine,
                         sample("2024-07-03", "12:00", 2000, 4000)};
        model.DaysHist = {QStringLiteral("2024-06-29;3000;7000;08:00;18:00"),
                          c.histLine.isNull() ? QStringLiteral("2024-06-30;3000;6000;08:00;18:00") : c.histLine};
        RecordingSink sink;
        const EvaluationResult r = EvaluateAndPublish(model, plantSettings(), sink);
        EXPECT_EQ(sink.takeErrors(), QStringList{QString::fromUtf8(c.error)});
        // 7000 + 6000 archived, 5000 + 9000 + 4000 sampled, less the broken line.
        EXPECT_EQ(r.totals.TotalYield, c.sampleLine.isNull() ? 7000 + 5000 + 9000 + 4000 : 7000 + 6000 + 5000 + 4000);
    }
}

// Fewer than two samples: nothing happens, the day index stays.
TEST(Evaluation, TooFewSamples)
{
    for (const QStringList &raw : {QStringList{}, QStringList{sample("2024-07-01", "12:00", 3000, 5000)}}) {
        DataModel model;
        model.RawData = raw;
        model.DayIndex = {QStringLiteral("2024-06-300")};
        RecordingSink sink;
        bool hookRan = false;
        EvaluationHooks hooks;
        hooks.afterActiveStrings = [&](const EvaluationResult &) { hookRan = true; };
        const EvaluationResult r = EvaluateAndPublish(model, plantSettings(), sink, hooks);
        EXPECT_FALSE(r.ran);
        EXPECT_FALSE(hookRan);
        EXPECT_EQ(model.DayIndex, QStringList{QStringLiteral("2024-06-300")});
        EXPECT_TRUE(sink.protocolLines.isEmpty());
    }
}

// Inputs read without a guard end the evaluation with a conversion error
// before anything of the window changes.
TEST(Evaluation, UnguardedInputsEndTheEvaluation)
{
    const struct {
        const char *name;
        QString peak;
        QString firstSample;
        QString firstHist;
    } cases[] = {
        {"peak with a comma", QStringLiteral("4,2"), sample("2024-07-01", "12:00", 3000, 5000), QString()},
        {"peak empty", QString(), sample("2024-07-01", "12:00", 3000, 5000), QString()},
        {"month of the first sample", QStringLiteral("5000"), sample("2024-x7-01", "12:00", 3000, 5000), QString()},
        {"month of the first summary", QStringLiteral("5000"), sample("2024-07-01", "12:00", 3000, 5000),
         QStringLiteral("2024-13-01;3000;9000;08:00;18:00")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DataModel model;
        model.RawData = {c.firstSample, sample("2024-07-02", "12:00", 3000, 5000)};
        if (!c.firstHist.isEmpty())
            model.DaysHist = {c.firstHist};
        model.DayIndex = {QStringLiteral("2024-06-300")};
        EvaluationSettings settings = plantSettings();
        settings.peakText = c.peak;
        RecordingSink sink;
        EXPECT_THROW(EvaluateAndPublish(model, settings, sink), suite::ConversionError);
        EXPECT_EQ(model.DayIndex, QStringList{QStringLiteral("2024-06-300")});
    }
}

// Settings that may fail count as 0; a peak power of 0 gives no per-kWp
// figures instead of a division by zero.
TEST(Evaluation, GuardedInputs)
{
    DataModel model;
    model.RawData = {sample("2024-07-01", "12:00", 3000, 5000), sample("2024-07-02", "12:00", 3000, 5000)};
    EvaluationSettings settings = plantSettings();
    settings.peakText = QStringLiteral("0");
    settings.specificYieldText = QStringLiteral("viel");
    settings.tariffText = QStringLiteral("1.234,5");
    settings.monthWeights = QStringList(12, QStringLiteral("0"));
    RecordingSink sink;
    const EvaluationResult r = EvaluateAndPublish(model, settings, sink);
    EXPECT_EQ(r.totals.MonthTarget, 0.0);
    EXPECT_EQ(r.totals.ProjectedSpecificYield, 0.0);
    EXPECT_EQ(r.labels.normalisedEnergy, QStringLiteral("0.000kWh/kWp"));
    EXPECT_EQ(r.labels.specificYield, QStringLiteral("0.000kWh/kWp"));
    EXPECT_EQ(r.labels.money, QStringLiteral("0.00\u20AC"));
    EXPECT_EQ(r.labels.energy, QStringLiteral("10kWh"));
}

// The month targets go to the protocol only on the first download runs; the
// window's steps run between the evaluation's in their order.
TEST(Evaluation, ProtocolAndHookOrder)
{
    DataModel model = fixtureModel();
    EvaluationSettings settings = plantSettings();
    settings.downloadRunCount = 2;
    RecordingSink sink;
    QStringList order;
    EvaluationHooks hooks;
    hooks.afterActiveStrings = [&](const EvaluationResult &r) {
        order << QStringLiteral("strings %1, %2 protocol lines").arg(r.strings.count).arg(sink.protocolLines.size());
    };
    hooks.afterPasses = [&](const EvaluationResult &r) {
        order << QStringLiteral("passes %1, %2 day lines").arg(r.totals.TotalYield).arg(r.portalDayLines.size());
    };
    const EvaluationResult r = EvaluateAndPublish(model, settings, sink, hooks);
    sink.takeErrors();
    EXPECT_TRUE(sink.protocolLines.isEmpty());
    EXPECT_EQ(order, (QStringList{"strings 2, 0 protocol lines", "passes 349482, 33 day lines"}));
    EXPECT_EQ(r.closingProtocol.size(), 2);
}

// Lines with blanks or quotes follow the loose rule: a blank ends a field and
// blanks beside a separator are skipped, quotes are removed.
TEST(Evaluation, LooseFieldsInSampleLines)
{
    DataModel model;
    model.RawData = {
        QStringLiteral("2024-07-01;12:00; 3000 ;\"5000\";35;3456;4100;3400;4000;3300;3900;231;5000;300;6000;0"),
        QStringLiteral("2024-07-02 12:00;2500;6000;35;3456;4100;0;0;0;0;231;5000;300;6000;0"),
        sample("2024-07-03", "12:00", 50, 7000)};
    RecordingSink sink;
    const EvaluationResult r = EvaluateAndPublish(model, plantSettings(), sink);
    // The second line splits its date and time at the blank, so its fields
    // stand where they stand in the other lines.
    EXPECT_EQ(r.portalDayLines, (QStringList{R"(da[dx++]="03.07.24|7000;50")", R"(da[dx++]="02.07.24|6000;2500")",
                                             R"(da[dx++]="01.07.24|5000;3000")"}));
    EXPECT_EQ(r.strings.count, 1);
    EXPECT_EQ(r.strings.zeroPeak, (std::array<bool, 3>{false, true, true}));
}

// The window shows broken samples and month targets in one protocol: they
// come in the order of the samples that cause them.
TEST(Evaluation, MessagesInTheOrderOfTheSamples)
{
    struct InterleavingSink : RecordingSink {
        void protocol(const QString &line) override
        {
            RecordingSink::protocol(line);
            events.append(line);
        }
        void reportError(const QString &message) override
        {
            RecordingSink::reportError(message);
            events.append(message);
        }
        QStringList events;
    };
    DataModel model;
    model.RawData = {sample("2024-06-29", "12:00", 3000, 5000), QStringLiteral("2024-06-30;12:00;3000"),
                     sample("2024-07-01", "12:00", 3000, 5000), QStringLiteral("garbage"),
                     sample("2024-08-01", "12:00", 3000, 5000), QStringLiteral("2024-08-01;13:00;x")};
    InterleavingSink sink;
    EvaluateAndPublish(model, plantSettings(), sink);
    sink.takeErrors();
    // The search for the active strings meets the broken last sample first.
    const QStringList expected{"Datei defekt",
                               QString(),
                               "(2) Eingabedatei defekt, Messwert vom 2024-06-30 12:00",
                               "Soll 2024-07: 552.500kWh",
                               "(2) Eingabedatei defekt, Messwert Nr. 4",
                               "Soll 2024-08: 510.000kWh",
                               "(2) Eingabedatei defekt, Messwert vom 2024-08-01 13:00",
                               QString()};
    EXPECT_EQ(sink.events.join(u'|').toStdString(), expected.join(u'|').toStdString());
}
