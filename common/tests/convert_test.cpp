/*
 * Pins down how text becomes numbers and numbers become text, using literal inputs and results.
 * The readers must take the whole text or refuse it, and the formatting cases settle precision and
 * rounding.
 */
#include "convert.h"
#include "errors.h"
#include "numfmt.h"

#include <gtest/gtest.h>

using namespace suite;

TEST(Convert, StrictIntegers)
{
    EXPECT_EQ(toInt(u"0"), 0);
    EXPECT_EQ(toInt(u"00"), 0);
    EXPECT_EQ(toInt(u"-17"), -17);
    EXPECT_EQ(toInt(u"+5"), 5);
    EXPECT_EQ(toInt(u" \t12"), 12);
    EXPECT_EQ(toInt(u"2147483647"), 2147483647);
    EXPECT_EQ(toInt64(u"9223372036854775807"), Q_INT64_C(9223372036854775807));
    // A leading blank or tab passes above, but a trailing blank is refused here. 2147483648 is one
    // more than an int holds, so it must fail rather than wrap.
    for (const char16_t *bad : {u"", u"-", u"1.5", u"12a", u" ", u"1 ", u"2147483648", u"0x10"}) {
        int v = 0;
        EXPECT_FALSE(tryToInt(bad, v)) << QString::fromUtf16(bad).toStdString();
        EXPECT_THROW(toInt(bad), ConversionError);
    }
    try {
        toInt(u"abc");
        FAIL();
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"abc\" is an invalid integer"));
    }
}

TEST(Convert, StrictReals)
{
    EXPECT_DOUBLE_EQ(toDouble(u"850.000"), 850.0);
    EXPECT_DOUBLE_EQ(toDouble(u"-2.5"), -2.5);
    EXPECT_DOUBLE_EQ(toDouble(u"1e3"), 1000.0);
    EXPECT_THROW(toDouble(u"2,5"), ConversionError);
    EXPECT_THROW(toDouble(u"1.234.5"), ConversionError);
    EXPECT_THROW(toDouble(u""), ConversionError);
    EXPECT_EQ(toDoubleDef(u"x", 7.0), 7.0);
}

TEST(NumberFormat, GeneralFixedAndRounding)
{
    EXPECT_EQ(formatGeneral(0.1836), QStringLiteral("0.1836"));
    EXPECT_EQ(formatGeneral(850), QStringLiteral("850"));
    EXPECT_EQ(formatGeneral(1.0 / 3.0), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(formatFixed(2.345, 1), QStringLiteral("2.3"));
    EXPECT_EQ(formatFixed(10, 2), QStringLiteral("10.00"));
    // A negative value that rounds to zero loses its minus sign.
    EXPECT_EQ(formatFixed(-0.001, 2), QStringLiteral("0.00"));
    // Ties go to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
    const std::pair<double, qint64> rounding[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2}, {0.5, 0},
                                                  {1.5, 2}, {2.4999, 2}, {2.6, 3}};
    for (auto [in, out] : rounding)
        EXPECT_EQ(roundHalfEven(in), out) << in;
}
