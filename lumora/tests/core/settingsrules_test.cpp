/*
 * Checks how stored settings text becomes separate cells and is written back, and how the start
 * view and the remote file name are derived. Target weights need at least twelve items, string
 * peaks come as three optional texts, and what the build functions write is read back by the
 * matching parsers. The tests share no state.
 */
#include "settingsrules.h"

#include <gtest/gtest.h>

using namespace lumora;

TEST(SettingsRules, StoredListsSplitAtSemicolonsAndBlanks)
{
    // A closing semicolon leaves an empty last item, while an empty text gives no items at all
    // rather than one empty one.
    EXPECT_EQ(storedListItems(u"0;0;0;"), (QStringList{"0", "0", "0", ""}));
    EXPECT_EQ(storedListItems(u"1 2;3"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(storedListItems(u""), QStringList{});
}

TEST(SettingsRules, TargetWeights)
{
    const QStringList defaults{"2", "6", "9", "11", "11", "13", "13", "12", "10", "6", "4", "3"};
    EXPECT_EQ(targetWeightCells(u"2;6;9;11;11;13;13;12;10;6;4;3;"), defaults);
    EXPECT_EQ(buildTargetWeights(defaults), QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3;"));
    // Without the trailing ";" and with a 13th item: still the first 12.
    EXPECT_EQ(targetWeightCells(u"2;6;9;11;11;13;13;12;10;6;4;3;99"), defaults);
    // 11 items leave the grid as it is; so does an empty text.
    EXPECT_FALSE(targetWeightCells(u"2;6;9;11;11;13;13;12;10;6;4").has_value());
    EXPECT_FALSE(targetWeightCells(u"").has_value());
    // 11 items and a trailing ";" make 12, the last one empty.
    const auto withEmpty = targetWeightCells(u"1;1;1;1;1;1;1;1;1;1;1;");
    ASSERT_TRUE(withEmpty.has_value());
    EXPECT_EQ(withEmpty->last(), QString());
}

TEST(SettingsRules, StringPeaksInBothStoredForms)
{
    using Texts = std::array<std::optional<QString>, 3>;
    const Texts expected{QStringLiteral("2400"), QStringLiteral("1800"), QStringLiteral("0")};
    EXPECT_EQ(stringPeakTexts(u"2400;1800;0"), expected);
    EXPECT_EQ(stringPeakTexts(u"2400;1800;0;"), expected);
    EXPECT_EQ(stringPeakTexts(buildStringPeaks("2400", "1800", "0")), expected);
    EXPECT_EQ(buildStringPeaks("2400", "1800", "0"), QStringLiteral("2400;1800;0"));
    EXPECT_EQ(stringPeakTexts(u"0;0;0;"), (Texts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    // Texts that are not there come back as nullopt and not as "0", which stays distinct as a
    // stored value.
    EXPECT_EQ(stringPeakTexts(u"500"), (Texts{QStringLiteral("500"), std::nullopt, std::nullopt}));
}

TEST(SettingsRules, StatisticsViewAtStart)
{
    struct Case {
        int stored, step, shown;
    };
    // Stored views 6 and 8 give way to view 3 at the low steps: 8 becomes 3 at steps 2 and 3 but
    // stays 8 at step 4. Views 0 and 5 stay as stored at steps 1 or 2.
    const Case cases[] = {{8, 2, 3}, {8, 4, 8}, {8, 3, 3}, {6, 1, 3}, {9, 10, 9},
                          {5, 1, 5}, {0, 2, 0}, {5, 2, 5}, {7, 4, 7}};
    for (const Case &c : cases)
        EXPECT_EQ(startStatisticsView(c.stored, c.step), c.shown) << c.stored << " step " << c.step;
}

TEST(SettingsRules, HtmlRemoteFileName)
{
    EXPECT_EQ(htmlRemoteFileName(QStringLiteral("/home/u/pv/index.html")), QStringLiteral("index.html"));
    EXPECT_EQ(htmlRemoteFileName(QStringLiteral("/home/u/pv/")), QString());
    EXPECT_EQ(htmlRemoteFileName(QString()), QString());
}
