/*
 * Pins down small helpers for dates, number texts, day lookup and sorting, and the defaults of the
 * settings. The tests share no state and can run in any order. Several helpers answer bad input
 * with 0 instead of throwing, so their callers must treat 0 as "nothing usable"; the settings
 * store throws on an unknown key.
 */
#include "errors.h"
#include "helpers.h"
#include "settingskeys.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumora;
using suite::encodeDate;
using suite::encodeTime;

// A short key stands for the first day of its year or month. Month and day need two digits and
// must exist in the calendar, so "2012-5" and 30 February both give 0.
TEST(DecodeDateKey, KeysAndRejects)
{
    EXPECT_EQ(DecodeDateKey(u"2012"), encodeDate(2012, 1, 1));
    EXPECT_EQ(DecodeDateKey(u"2012-05"), encodeDate(2012, 5, 1));
    EXPECT_EQ(DecodeDateKey(u"2012-05-17"), encodeDate(2012, 5, 17));
    EXPECT_EQ(DecodeDateKey(u"2012/05/17"), encodeDate(2012, 5, 17));
    for (const char16_t *bad : {u"2012-5", u"2012-13", u"2012-02-30", u"abcd", u"", u"2012-05-1x"})
        EXPECT_EQ(DecodeDateKey(bad), 0) << QString::fromUtf16(bad).toStdString();
}

// Both bounds lie outside summer time: 02:00:00 on 31 March stays, one second later loses an hour;
// 02:59:59 on 27 October still loses it, 03:00:00 does not.
TEST(RemoveDST, SummerTimeBounds2024)
{
    const auto at = [](int m, int d, int h, int n, int s) { return encodeDate(2024, m, d) + encodeTime(h, n, s); };
    // Times are fractions of a day in a double, so they are compared as whole milliseconds; exact
    // equality could fail on rounding.
    const auto same = [](double a, double b) { return std::llround(a * 86400000.0) == std::llround(b * 86400000.0); };
    EXPECT_TRUE(same(RemoveDST(at(3, 31, 2, 0, 0)), at(3, 31, 2, 0, 0)));
    EXPECT_TRUE(same(RemoveDST(at(3, 31, 2, 0, 1)), at(3, 31, 1, 0, 1)));
    EXPECT_TRUE(same(RemoveDST(at(10, 27, 2, 59, 59)), at(10, 27, 1, 59, 59)));
    EXPECT_TRUE(same(RemoveDST(at(10, 27, 3, 0, 0)), at(10, 27, 3, 0, 0)));
    EXPECT_TRUE(same(RemoveDST(at(1, 15, 12, 0, 0)), at(1, 15, 12, 0, 0)));
}

// The text is changed, not parsed: "1.234,5" keeps its first point and ends up with two.
TEST(FixDecimalSeparator, OnlyTheFirstOfEach)
{
    EXPECT_EQ(FixDecimalSeparator(QStringLiteral("1.234,5")), QStringLiteral("1.234.5"));
    EXPECT_EQ(FixDecimalSeparator(QStringLiteral("12,5")), QStringLiteral("12.5"));
    EXPECT_EQ(FixDecimalSeparator(QStringLiteral("0,1836")), QStringLiteral("0.1836"));
    EXPECT_EQ(FixDecimalSeparator(QStringLiteral("850,000")), QStringLiteral("850.000"));
}

// The twelve weights add up to 100. A cell that is no number counts as 0, so losing the 2 leaves
// 98.
TEST(SumSollertrag, DefaultWeightsAndBadCells)
{
    const QStringList defaults = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');
    EXPECT_EQ(SumSollertrag(defaults), 100);
    QStringList withBad = defaults;
    withBad[0] = QStringLiteral("x");
    EXPECT_EQ(SumSollertrag(withBad), 98);
    // Each cell fits 32 bits, but the sum of 24000000000 does not; the result is 0, not a wrapped
    // number.
    QStringList huge(12, QStringLiteral("2000000000"));
    EXPECT_EQ(SumSollertrag(huge), 0);
}

// Zeros are put in front until a digit stands before the point: "5" with three places becomes
// "0005", then "0.005". Empty text counts as zero.
TEST(FormatFixedPoint, PadsAndInserts)
{
    EXPECT_EQ(FormatFixedPoint(QStringLiteral("5"), 3), QStringLiteral("0.005"));
    EXPECT_EQ(FormatFixedPoint(QStringLiteral("12345"), 3), QStringLiteral("12.345"));
    EXPECT_EQ(FormatFixedPoint(QStringLiteral("5001"), 2), QStringLiteral("50.01"));
    EXPECT_EQ(FormatFixedPoint(QStringLiteral("0"), 1), QStringLiteral("0.0"));
    EXPECT_EQ(FormatFixedPoint(QString(), 3), QStringLiteral("0.000"));
}

// An entry is a ten-character date with a number straight after it: "2012-05-01288" is 1 May and
// 288. A shorter key takes the first entry of its period. No match also gives 0, the same as the
// number of the first entry here.
TEST(FindDayIndex, KeysOfEveryLength)
{
    const QStringList index = {QStringLiteral("2012-04-300"), QStringLiteral("2012-05-01288"),
                               QStringLiteral("2012-05-02400"), QStringLiteral("2013-01-01500")};
    EXPECT_EQ(FindDayIndex({}, u"2012"), 0);
    EXPECT_EQ(FindDayIndex(index, u""), 0);
    EXPECT_EQ(FindDayIndex(index, u"2012-05"), 288);
    EXPECT_EQ(FindDayIndex(index, u"2012-05-02"), 400);
    EXPECT_EQ(FindDayIndex(index, u"2013"), 500);
    EXPECT_EQ(FindDayIndex(index, u"2014"), 0);
}

// Both bounds are inclusive, hence size - 1. Equal, sorted and reversed values are included
// because they strain a partition loop most.
TEST(QuickSortInt, SortsAndTerminates)
{
    const std::vector<std::vector<int32_t>> cases = {
        {5}, {3, 3, 3, 3}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {2, -7, 9, 0, 2, -7, 100, 1}};
    for (auto v : cases) {
        auto expected = v;
        std::sort(expected.begin(), expected.end());
        QuickSortInt(v.data(), 0, int(v.size()) - 1);
        EXPECT_EQ(v, expected);
    }
    // An empty range returns at once.
    QuickSortInt(nullptr, 0, -1);
}

TEST(SettingKeys, FiftyKeysWithTheirDefaults)
{
    suite::SettingsStore store(settingDefinitions());
    EXPECT_EQ(store.definitions().size(), 50);
    EXPECT_EQ(store.value(key::Sollertrag), QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3;"));
    EXPECT_EQ(store.value(key::CurrStr), QStringLiteral("\u20AC"));
    EXPECT_EQ(store.value(key::LastTabSheet), QStringLiteral("2"));
    store.setBoolValue(key::NoReduction, true);
    // True is stored as "-1", which matters to code that reads the raw text.
    EXPECT_EQ(store.value(key::NoReduction), QStringLiteral("-1"));
    EXPECT_THROW(store.value(QStringLiteral("NoSuchKey")), suite::Error);
}
