/*
 * Tests the helpers for clock times, sample intervals, energy rounding, date checks and 64-bit
 * arithmetic, each against a table or a few limits. Clock times are parsed to milliseconds, which
 * the interval rule and the hh:mm formatter take as input. Parsing and arithmetic report bad input
 * by throwing suite::ConversionError, while isDateKey and isClockTime return false.
 */
#include "errors.h"
#include "readsupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lumora::readsupport;

TEST(ExportReaderSupport, TimeOfDay)
{
    struct Case {
        const char *text;
        int seconds; // -1: not a time
    };
    // Seconds may be missing and single digits are accepted: "7:5:3" is 7 * 3600 + 5 * 60 + 3 =
    // 25503. A trailing colon or blank is not.
    const Case cases[] = {
        {"00:00:00", 0},  {"10:05:30", 36330}, {"23:59:59", 86399}, {"9:05:00", 32700},  {"10:05", 36300},
        {"7:5:3", 25503}, {"24:00:00", -1},    {"25:99:00", -1},    {"10:60:00", -1},    {"10:00:60", -1},
        {"", -1},         {"10", -1},          {"10:", -1},         {"10:05:", -1},      {"10:05:00 ", -1},
        {"10.05.00", -1}, {"100:05:00", -1},   {"-1:05:00", -1},    {"10:05:00:00", -1},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (c.seconds < 0) {
            EXPECT_THROW(parseTimeOfDay(text), suite::ConversionError) << c.text;
        } else {
            EXPECT_EQ(parseTimeOfDay(text), c.seconds * 1000) << c.text;
        }
    }
    // The seconds are cut off, not rounded up to 09:06, and the hour is padded to two digits.
    EXPECT_EQ(formatHourMinute(parseTimeOfDay(u"9:05:59")), QStringLiteral("09:05"));
}

TEST(ExportReaderSupport, IntervalRule)
{
    struct Case {
        int previous, current, interval; // seconds
    };
    // A gap of 1 to 800 s is used as it is; a zero, negative or longer one becomes 300. From 86100
    // to 300 the clock passes midnight, and the negative difference gives 300, not the 600 s that
    // passed.
    const Case cases[] = {
        {36000, 36300, 300}, {36000, 36600, 600}, {36000, 36840, 300}, {36000, 36000, 300}, {36000, 36800, 800},
        {36000, 36801, 300}, {36300, 36000, 300}, {0, 600, 600},       {0, 1, 1},           {86100, 300, 300},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sampleInterval(c.previous * 1000, c.current * 1000), c.interval) << c.previous << " " << c.current;
}

TEST(ExportReaderSupport, WattSecondsToWhRoundsHalfToEven)
{
    struct Case {
        qint64 wattSeconds, wh;
    };
    // 1800, 5400 and 9000 are 0.5, 1.5 and 2.5 Wh and go to 0, 2 and 2; one watt-second more than
    // 1800 already gives 1. The last row needs a result wider than 32 bits.
    const Case cases[] = {
        {0, 0},
        {300000, 83},
        {600000, 167},
        {900000, 250},
        {1800, 0},
        {5400, 2},
        {9000, 2},
        {1799, 0},
        {1801, 1},
        {-1800, 0},
        {-5400, -2},
        {-1801, -1},
        {3600LL * 3000000000LL, 3000000000LL},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wattSecondsToWh(c.wattSeconds), c.wh) << c.wattSeconds;
}

TEST(ExportReaderSupport, DateKeysAndClockTimesThatExist)
{
    struct Case {
        const char *text;
        bool date, time;
    };
    // Stricter than parseTimeOfDay: each part needs its full digits, so "9:05:00" fails here.
    const Case cases[] = {
        {"2012-02-29", true, false},  {"2013-02-29", false, false}, {"1900-02-29", false, false},
        {"2000-02-29", true, false},  {"2012-04-31", false, false}, {"2012-12-31", true, false},
        {"2012-13-01", false, false}, {"2012-00-10", false, false}, {"0000-01-01", false, false},
        {"2012/05/17", false, false}, {"2012-5-17", false, false},  {"2012-05-17 ", false, false},
        {"00:00", false, true},       {"23:59:59", false, true},    {"00:61", false, false},
        {"24:00:00", false, false},   {"12:00:60", false, false},   {"9:05:00", false, false},
        {"12:00:", false, false},     {"12.00.00", false, false},   {"", false, false},
        {"1a:00", false, false},      {"12:0a:00", false, false},   {"12:00:0\xb0", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isDateKey(QString::fromLatin1(c.text)), c.date) << c.text;
        EXPECT_EQ(isClockTime(QString::fromLatin1(c.text)), c.time) << c.text;
        EXPECT_EQ(isClockTime(QLatin1StringView(c.text)), c.time) << c.text << " as bytes";
    }
}

TEST(ExportReaderSupport, ArithmeticBeyond64BitsIsAnError)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    EXPECT_EQ(checkedSub(9000000000000000100, 9000000000000000000), 100);
    EXPECT_THROW(checkedSub(-9000000000000000000, 9000000000000000000), suite::ConversionError);
    // The largest whole number of Wh whose watt-seconds still fit; one more must throw.
    EXPECT_EQ(checkedMul(max / 3600, 3600), max / 3600 * 3600);
    EXPECT_THROW(checkedMul(max / 3600 + 1, 3600), suite::ConversionError);
    EXPECT_THROW(checkedAdd(max, 1), suite::ConversionError);
}
