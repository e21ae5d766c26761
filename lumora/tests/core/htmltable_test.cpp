/*
 * Checks the way from totals and last sample line to the HTML table, and from there into the bytes
 * of a page. The table has a fixed number of lines, so tests address cells by line index and the
 * insertion replaces a block without moving what follows. Most cases start from input() and change
 * one thing. The misfit message and the insertion are checked together, as they must agree on when
 * a table fits.
 */
#include "htmltable.h"
#include "testdata.h"
#include "textfile.h"

#include <gtest/gtest.h>

using namespace lumora;
using lumora::test::dataPath;
using lumora::test::sameLines;

namespace {

// A plant of 4231 W five days into its records: 2 June 2024 (a Sunday), a
// June target of 450 kWh, so 15 kWh for the day.
YieldTableInput input()
{
    // Yields are in Wh and peak powers in W, but the targets are in kWh: the day's 12345 Wh stand
    // against a month target of 450.
    YieldTableInput in;
    in.programName = QStringLiteral("Lumora");
    // Quotes, an umlaut and angle brackets make the name pass through the HTML escaping.
    in.inverterID = QStringLiteral("WR \"Süd\" <1>");
    in.specificYieldText = QStringLiteral("900");
    in.htmlPath = QStringLiteral("/srv/www/index.html");
    in.lastSampleLine = QStringLiteral("2024-06-02;17:45;300;12345;29;3456;870;0;0;0;0;230;5000;300;6000;0");
    EvaluationTotals &t = in.totals;
    t.PlantPeakPower = 4231;
    t.PeakPowerMax = 4200;
    t.SpecificYieldTarget = 900;
    t.ProjectedSpecificYield = 1722.5;
    t.TotalYield = 99845;
    t.DayCount = 5;
    t.LastFullMonthYield = 0;
    t.CurrentMonthYield = 36345;
    t.MonthTarget = 450;
    t.BestDayYield = 24000;
    t.LastDayYield = 12345;
    return in;
}

} // namespace

// The whole table is compared with a stored text, so a change to its wording or layout needs that
// file changed too.
TEST(HTMLYieldTable, ThirtyOneLinesAsThePageShowsThem)
{
    EXPECT_TRUE(sameLines(suite::readTextLines(dataPath(QStringLiteral("publishing/expected_table.txt"))),
                          HTMLYieldTable(input())));
}

TEST(HTMLYieldTable, UnitsColoursAndStamp)
{
    struct Case {
        const char *what;
        std::function<void(YieldTableInput &)> change;
        // Index into the table, counted from 0.
        int line;
        QString expected;
    };
    // The edges matter here. Exactly 20000000 Wh stays in kWh and one more switches to MWh; a
    // value equal to its target counts as reached and is green. 423100 Wh on 4231 W gives 100 kWh
    // per kWp, and a peak power of 0 gives 0.000 instead of a division by zero.
    const Case cases[] = {
        {"20000000 Wh still in kWh", [](YieldTableInput &in) { in.totals.TotalYield = 20000000; }, 15,
         "       <td><b>20000.000 kWh</b></td></tr>"},
        {"one Wh more in MWh", [](YieldTableInput &in) { in.totals.TotalYield = 20000001; }, 15,
         "       <td><b>20.000 MWh</b></td></tr>"},
        {"peak reached is green", [](YieldTableInput &in) { in.totals.PeakPowerMax = 4231; }, 9,
         "       <td style=\"color:#009900;\">4.231 kW<sub>p</sub></td></tr>"},
        {"target missed is red", [](YieldTableInput &in) { in.totals.ProjectedSpecificYield = 899.5; }, 13,
         "       <td style=\"color:#990000;\">899.500 kWh/kW<sub>p</sub></td></tr>"},
        {"month target reached", [](YieldTableInput &in) { in.totals.CurrentMonthYield = 450000; }, 19,
         "       <td style=\"color:#009900;\"><b>450 kWh</b> (Soll: 450.000 kWh)</td></tr>"},
        {"last full month", [](YieldTableInput &in) { in.totals.LastFullMonthYield = 423100; }, 17,
         "       <td>423.1 kWh (100.000 kWh/kW<sub>p</sub>)</td></tr>"},
        {"a time that is no time is midnight",
         [](YieldTableInput &in) { in.lastSampleLine = QStringLiteral("2024-12-16;xx:35;0;0"); }, 24,
         "   <tr><td>Tagesertrag Monday, 16. Dec. 2024 (00:00h):</td><td></td>"},
        {"day target of a 31-day month",
         [](YieldTableInput &in) {
             in.lastSampleLine = QStringLiteral("2024-12-16;14:35;0;0");
             // 31 kWh over the 31 days of December make 1 kWh a day, which 1000 Wh just reaches.
             in.totals.MonthTarget = 31;
             in.totals.LastDayYield = 1000;
         },
         25, "       <td style=\"color:#009900;\"><b>1 kWh</b> (Soll: 1.000 kWh)</td></tr>"},
        {"no peak power, no per-kWp figure", [](YieldTableInput &in) { in.totals.PlantPeakPower = 0; }, 21,
         "       <td>24 kWh (0.000 kWh/kW<sub>p</sub>)</td></tr>"},
        {"page name with a dot and a quote",
         [](YieldTableInput &in) { in.htmlPath = QStringLiteral("/srv/my.\"pv\".htm"); }, 28,
         "   <tr><td><p><img src=\"my.&quot;pv&quot;1.png\" style=\"width:45%;float:left;\" alt=\"Tagesertrag\">"},
    };
    for (const Case &c : cases) {
        YieldTableInput in = input();
        c.change(in);
        const QStringList table = HTMLYieldTable(in);
        // The size is settled before the table is indexed below.
        ASSERT_EQ(table.size(), kYieldTableLines);
        EXPECT_EQ(table[c.line], c.expected) << c.what;
    }
}

TEST(InsertYieldTable, ReplacesTheBlockAndKeepsTheOtherBytes)
{
    // The page is read as bytes, not decoded, so text in another encoding can come through
    // unchanged.
    const QList<QByteArray> original = suite::readByteLines(dataPath(QStringLiteral("publishing/page.html")));
    ASSERT_EQ(original.size(), 36); // 2 + 31 + 3: just long enough for the block at line 2
    const QStringList table = HTMLYieldTable(input());

    QList<QByteArray> page = original;
    ASSERT_TRUE(InsertYieldTable(page, 2, table));
    ASSERT_EQ(page.size(), 36);
    EXPECT_EQ(page.mid(0, 2), original.mid(0, 2)); // the ISO-8859-1 head as it was
    // The table goes in as UTF-8.
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(page[2 + i], table[i].toUtf8()) << i;
    EXPECT_EQ(page.mid(33), original.mid(33));

    // One line further down, only two lines would follow: the page stays.
    page = original;
    EXPECT_FALSE(InsertYieldTable(page, 3, table));
    EXPECT_EQ(page, original);
    // A page without lines is refused as well.
    QList<QByteArray> empty;
    EXPECT_FALSE(InsertYieldTable(empty, 0, table));
}

TEST(YieldTableMisfit, NamesWhyThePageIsLeftAlone)
{
    struct Case {
        qsizetype pageLines;
        int first;
        const char *reason; // empty: the table fits
    };
    const Case cases[] = {
        {36, 2, ""},
        {35, 2, "the page has 35 lines; the table from line 2 needs 36 (31 for the table, 3 after it)"},
        {20, 2, "the page has 20 lines; the table from line 2 needs 36 (31 for the table, 3 after it)"},
        {36, 36, "line 36 is beyond the end of the page (36 lines)"},
        {0, 1, "line 1 is beyond the end of the page (0 lines)"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(YieldTableMisfit(c.pageLines, c.first), QString::fromUtf8(c.reason)) << c.pageLines << " " << c.first;
        QList<QByteArray> page(c.pageLines, QByteArray("x"));
        // The insertion must succeed exactly when the reason is empty, which its first character
        // being 0 shows.
        EXPECT_EQ(InsertYieldTable(page, c.first, HTMLYieldTable(input())), *c.reason == 0);
    }
    EXPECT_EQ(YieldTableNotWritten(QStringLiteral("/srv/www/index.html"), QStringLiteral("why")),
              QStringLiteral("HTML table not written to /srv/www/index.html: why"));
}

// Only the last extension is cut, so "my.page.htm" keeps "my.page"; the number then follows
// directly.
TEST(ChartImagePath, BesideThePageWithoutItsExtension)
{
    EXPECT_EQ(ChartImagePath(QStringLiteral("/srv/www/index.html"), 1), QStringLiteral("/srv/www/index1.png"));
    EXPECT_EQ(ChartImagePath(QStringLiteral("/srv/www/my.page.htm"), 2), QStringLiteral("/srv/www/my.page2.png"));
}

// Characters beyond ASCII become decimal entities, so the text suits a page of any ASCII-based
// encoding. The sun, a surrogate pair in UTF-16, must give one entity, 127774, not two. The line
// break is dropped, which keeps a table line on one line.
TEST(HtmlText, PlainAsciiWithEntities)
{
    EXPECT_EQ(HtmlText(u"<b>\"Süd\" & 'West'\u00b0\U0001F31E\n"),
              QStringLiteral("&lt;b&gt;&quot;S&#252;d&quot; &amp; &#39;West&#39;&#176;&#127774;"));
}
