/*
 * Checks a date value that counts days from 1899-12-30 and holds the time as a fraction of a day,
 * so that a date and a time can simply be added. The cases cover encoding, format pictures, the
 * way to QDateTime and back, and the validity of date and time texts.
 */
#include "datetime.h"
#include "errors.h"

#include <gtest/gtest.h>

using namespace suite;

TEST(DateTime, EpochAndEncoding)
{
    EXPECT_EQ(encodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(encodeDate(2012, 5, 17), 41046.0);
    EXPECT_THROW(encodeDate(2012, 2, 30), ConversionError);
    EXPECT_THROW(encodeTime(24, 0), ConversionError);
    EXPECT_DOUBLE_EQ(encodeTime(12, 0), 0.5);
    int y, m, d;
    decodeDate(41046.75, y, m, d);
    // The fraction .75 (18:00) must not disturb the date: 2012 * 10000 + 5 * 100 + 17.
    EXPECT_EQ(y * 10000 + m * 100 + d, 20120517);
    EXPECT_EQ(dayOfWeek(encodeDate(2024, 3, 31)), 1); // a Sunday
}

TEST(DateTime, FormatPictures)
{
    const DateTime v = encodeDate(2024, 3, 5) + encodeTime(7, 4, 9);
    EXPECT_EQ(formatDateTime(u"yyyy-mm-dd hh:nn:ss", v), QStringLiteral("2024-03-05 07:04:09"));
    EXPECT_EQ(formatDateTime(u"dd.mm.yy", v), QStringLiteral("05.03.24"));
    // After hh, mm means minutes: this prints 04, where the month would be 03.
    EXPECT_EQ(formatDateTime(u"hh:mm", v), QStringLiteral("07:04"));
    EXPECT_EQ(formatDateTime(u"mmm", v), QStringLiteral("Mar"));
    EXPECT_EQ(formatDateTime(u"dddd, d. mmmm yyyy", v), QStringLiteral("Tuesday, 5. March 2024"));
    EXPECT_EQ(formatDateTime(u"'Tag' d", v), QStringLiteral("Tag 5"));
    EXPECT_EQ(formatDateTime(u"yyyy-mm-dd", 0), QStringLiteral("1899-12-30"));
    // 10:00 stored as a fraction must not print as 09:59.
    EXPECT_EQ(formatDateTime(u"hh:nn", encodeDate(2024, 1, 1) + 10.0 / 24.0), QStringLiteral("10:00"));
}

TEST(DateTime, QtRoundTripIsWallClock)
{
    // In Central European zones this hour comes twice, as summer time ends that night; only the
    // wall clock's date and time are compared.
    const QDateTime qdt(QDate(2024, 10, 27), QTime(2, 30));
    const DateTime v = fromQDateTime(qdt);
    EXPECT_EQ(toQDateTime(v).date(), qdt.date());
    EXPECT_EQ(toQDateTime(v).time(), qdt.time());
}

TEST(DateTime, DateAndTimeTexts)
{
    // The day must exist in its year: 29 February passes for 2024 but not for 2023.
    const std::pair<const char *, bool> dates[] = {
        {"2012-05-17", true},  {"2024-02-29", true},   {"2012-02-31", false},           {"2023-02-29", false},
        {"2012-13-01", false}, {"2012-00-10", false},  {"0000-01-01", false},           {"2012/05/17", false},
        {"2012-5-17", false},  {"2012-05-17 ", false}, {"2012-05-\u00ff\u00fe", false}, {"", false},
    };
    for (const auto &[text, valid] : dates)
        EXPECT_EQ(isDateText(QString::fromUtf8(text)), valid) << text;
    const std::pair<const char *, bool> times[] = {
        {"00:00", true}, {"23:59", true},  {"24:00", false}, {"10:60", false},
        {"1:00", false}, {"10-00", false}, {"1x:00", false}, {"", false},
    };
    for (const auto &[text, valid] : times)
        EXPECT_EQ(isTimeText(QString::fromUtf8(text)), valid) << text;
}
