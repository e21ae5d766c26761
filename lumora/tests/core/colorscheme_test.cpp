/*
 * Checks the round trip of a colour scheme: 20 colours become one line of names or hex values,
 * each closed by ";", which is framed as file lines, found again among other lines and parsed
 * back. Parsing gives either the 20 colours or an outcome that says why none apply, so the tests
 * look at the outcome before the colours or the bad item. kDefaultSchemeText is the literal that
 * both directions are measured against.
 */
#include "colorscheme.h"
#include "testdata.h"
#include "textfile.h"

#include <gtest/gtest.h>

using namespace lumora;
using namespace lumora::color;

namespace {
const QString kDefaultSchemeText =
    QStringLiteral("clRed;clBlue;clBlue;clLime;clFuchsia;clRed;clSkyBlue;clGreen;clBlue;clRed;clGreen;clBlue;clSkyBlue;"
                   "clMoneyGreen;clBlue;clGreen;clMoneyGreen;clSkyBlue;clGreen;clRed;");
}

TEST(ColorScheme, DefaultSchemeText)
{
    EXPECT_EQ(buildColorMatrix(defaultColorScheme()), kDefaultSchemeText);
    // The shortest scheme text is still longer than the 80 characters below
    // which a scheme file's lines are passed over on load.
    ColorScheme allRed;
    allRed.fill(clRed);
    // 20 items of 6 characters, "clRed" and its semicolon, make 120.
    EXPECT_EQ(buildColorMatrix(allRed).size(), 120);
    EXPECT_EQ(defaultColor(ColorRole::MonthDayBars), 0xF0CAA6u);
    EXPECT_EQ(defaultColor(ColorRole::YearTargetBars), 0xC0DCC0u);
}

TEST(ColorScheme, ColorTextsBothWays)
{
    struct Case {
        LclColor color;
        const char *text;
    };
    // Red sits in the low byte: $000000FF is red, not blue.
    const Case cases[] = {
        {0x0000FF, "clRed"},     {0xFF0000, "clBlue"},    {0xF0CAA6, "clSkyBlue"}, {0xC0DCC0, "clMoneyGreen"},
        {0xA4A0A0, "clMedGray"}, {0x000000, "clBlack"},   {0xC0C0C0, "clSilver"},  {0x123456, "$00123456"},
        {0xABCDEF, "$00ABCDEF"}, {0x000001, "$00000001"},
    };
    // Both directions run over one table, so each text must be exactly what colorToString writes:
    // a colour without a name comes out as "$" and eight upper-case digits, 1 as "$00000001".
    for (const Case &c : cases) {
        EXPECT_EQ(colorToString(c.color), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(colorFromString(QString::fromLatin1(c.text)), c.color) << c.text;
    }
    // Red is the low byte 0x56, green the middle byte 0x34 and blue the high byte 0x12.
    EXPECT_EQ(lclRed(0x123456), 0x56);
    EXPECT_EQ(lclBlue(0x123456), 0x12);
    EXPECT_EQ(lclColor(0x56, 0x34, 0x12), 0x123456u);
}

TEST(ColorScheme, ReadsOtherSpellingsAndRejectsNonColours)
{
    EXPECT_EQ(colorFromString(u"CLSKYBLUE"), clSkyBlue);
    EXPECT_EQ(colorFromString(u"clLtGray"), clSilver);
    EXPECT_EQ(colorFromString(u"$ff"), clRed);
    EXPECT_EQ(colorFromString(u"0x00FF00"), clLime);
    EXPECT_EQ(colorFromString(u"255"), clRed);
    // Values end at 24 bits: $01000000 and 16777216 are the same number, one above 0xFFFFFF, and
    // both are refused. "12a" is refused whole, not read as 12.
    for (const char16_t *bad :
         {u"", u"Himmelblau", u"$", u"$GG", u"$01000000", u"16777216", u"-1", u"12a", u"clRedd", u"$80000005"})
        EXPECT_FALSE(colorFromString(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

TEST(ColorScheme, ParsingSchemeTexts)
{
    // The stored default has a single item and so leaves the buttons alone.
    EXPECT_EQ(parseColorMatrix(u"clBlue;").outcome, ColorMatrixParse::Outcome::TooFewItems);
    EXPECT_EQ(parseColorMatrix(u"").outcome, ColorMatrixParse::Outcome::TooFewItems);

    ColorMatrixParse p = parseColorMatrix(kDefaultSchemeText);
    ASSERT_EQ(p.outcome, ColorMatrixParse::Outcome::Applied);
    EXPECT_EQ(p.colors, defaultColorScheme());

    // Blanks split like ";": 19 items and a blank-separated 20th.
    QString blanks = kDefaultSchemeText;
    blanks.replace(QStringLiteral("clRed;clBlue;"), QStringLiteral("clRed clBlue;"));
    p = parseColorMatrix(blanks);
    ASSERT_EQ(p.outcome, ColorMatrixParse::Outcome::Applied);
    EXPECT_EQ(p.colors, defaultColorScheme());

    // Only the first 20 items count.
    p = parseColorMatrix(QString(kDefaultSchemeText).append(QStringLiteral("Unsinn;clWhite;")));
    // "Unsinn" would be a bad item at index 20, yet the outcome stays Applied because reading ends
    // at index 19.
    ASSERT_EQ(p.outcome, ColorMatrixParse::Outcome::Applied);
    EXPECT_EQ(p.colors, defaultColorScheme());

    // One bad item among the 20 applies nothing and is named.
    QString bad = kDefaultSchemeText;
    bad.replace(QStringLiteral("clMoneyGreen;clBlue;"), QStringLiteral("clMoneyGreen;Blau;"));
    p = parseColorMatrix(bad);
    EXPECT_EQ(p.outcome, ColorMatrixParse::Outcome::BadItem);
    EXPECT_EQ(p.badItem, QStringLiteral("Blau"));
    // badIndex counts from 0: the replaced clBlue follows the clMoneyGreen at index 13, so "Blau"
    // is item 14.
    EXPECT_EQ(p.badIndex, 14);
}

TEST(ColorScheme, SchemeWithUnnamedColour)
{
    ColorScheme s = defaultColorScheme();
    // MonthDayBars is index 6; its neighbours 5 and 7 are checked too, so a shift by one place
    // would show.
    s[size_t(ColorRole::MonthDayBars)] = 0x123456;
    const QStringList items = buildColorMatrix(s).split(u';');
    ASSERT_EQ(items.size(), 21); // 20 items and the empty text after the final ";"
    EXPECT_EQ(items[6], QStringLiteral("$00123456"));
    EXPECT_EQ(items[5], QStringLiteral("clRed"));
    EXPECT_EQ(items[7], QStringLiteral("clGreen"));
    EXPECT_EQ(parseColorMatrix(buildColorMatrix(s)).colors, s);
}

TEST(ColorScheme, SchemeFileLines)
{
    const suite::DateTime at = suite::encodeDate(2026, 12, 17) + suite::encodeTime(9, 5, 7);
    const QStringList lines = colorSchemeFileLines(QStringLiteral("Lumora"), QStringLiteral("V4.6  04/2024"),
                                                   QStringLiteral("Farbschema speichern"), at, defaultColorScheme());
    EXPECT_TRUE(test::sameLines({QStringLiteral("Lumora (V4.6  04/2024) - Farbschema speichern: 2026-12-17 09:05:07"),
                                 QString(), kDefaultSchemeText},
                                lines));
    EXPECT_EQ(findColorSchemeLine(lines), kDefaultSchemeText);
    // The name takes month 12, day 17 and hour 09 from the time. Minutes and seconds are left out,
    // so two proposals within one hour are equal.
    EXPECT_EQ(proposedColorSchemeFileName(at), QStringLiteral("ColorMatrix_121709.clm"));
}

TEST(ColorScheme, FindsTheSchemeLineBehindDecoys)
{
    // Passed over: the header (no ";"), the empty line, a line beginning with
    // ";", one whose first ";" is its second character, a short line.
    const QStringList lines = suite::readTextLines(test::dataPath(QStringLiteral("colorscheme/decoys.clm")));
    const std::optional<QString> line = findColorSchemeLine(lines);
    ASSERT_TRUE(line.has_value());
    const ColorMatrixParse p = parseColorMatrix(*line);
    ASSERT_EQ(p.outcome, ColorMatrixParse::Outcome::Applied);
    // Differs from the default in the first three colours and the last, so a result that fell back
    // to the default scheme would fail here.
    const ColorScheme expected = {0x123456, clWhite, clBlack,      clLime,    clFuchsia, clRed,     clSkyBlue,
                                  clGreen,  clBlue,  clRed,        clGreen,   clBlue,    clSkyBlue, clMoneyGreen,
                                  clBlue,   clGreen, clMoneyGreen, clSkyBlue, clGreen,   clNavy};
    EXPECT_EQ(p.colors, expected);

    // The second text has exactly 80 characters and a ";" at index 5 and is still not taken: a
    // scheme line must be longer than 80.
    EXPECT_FALSE(
        findColorSchemeLine({QStringLiteral("short;line"), QString(80, u'x').replace(5, 1, u';')}).has_value());
}

TEST(ColorScheme, FileWithAnItemThatIsNoColour)
{
    const QStringList lines = suite::readTextLines(test::dataPath(QStringLiteral("colorscheme/baditem.clm")));
    // If no line were found, the empty text would give TooFewItems and fail the outcome check,
    // instead of an empty optional being read.
    const ColorMatrixParse p = parseColorMatrix(findColorSchemeLine(lines).value_or(QString()));
    EXPECT_EQ(p.outcome, ColorMatrixParse::Outcome::BadItem);
    EXPECT_EQ(p.badItem, QStringLiteral("Himmelblau"));
    EXPECT_EQ(p.badIndex, 17);
}

TEST(ColorScheme, ButtonNamesAndRoles)
{
    // Button numbers run from 1 while roles index from 0: MonthDayBars at index 6 is ColorButton7.
    EXPECT_EQ(colorButtonName(ColorRole::ComparisonLeft), QStringLiteral("ColorButton1"));
    EXPECT_EQ(colorButtonName(ColorRole::StatEnd), QStringLiteral("ColorButton20"));
    EXPECT_EQ(colorRoleOfButton(QStringLiteral("ColorButton7")), ColorRole::MonthDayBars);
    // Numbers outside 1 to 20 have no role, and the number must be spelled as colorButtonName
    // writes it: "07" is refused though 7 is valid.
    for (const char *bad : {"ColorButton0", "ColorButton21", "ColorButton", "ColorButton07", "btnColorsReset"})
        EXPECT_FALSE(colorRoleOfButton(QString::fromLatin1(bad)).has_value()) << bad;
}
