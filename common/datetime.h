#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace suite {

// Date-time values as the suite computes with them: days since
// 30 December 1899 as a double, the fraction being the time of day.
// 0 is "no date" and shows as 30 December 1899 where it is formatted.
// Values are wall-clock: no time zone is ever applied.
using DateTime = double;

constexpr double kMsPerDay = 86400000.0;

bool isValidDate(int year, int month, int day);
// The value of the n decimal digits at text[from]; -1 when one is missing
// or no digit.
int digitsAt(QStringView text, qsizetype from, qsizetype n);
// "YYYY-MM-DD" of a date that exists: ten characters, digits and "-".
bool isDateText(QStringView text);
// "hh:mm" of a time of day, 00:00 to 23:59.
bool isTimeText(QStringView text);
// Throws ConversionError for a date that does not exist.
DateTime encodeDate(int year, int month, int day);
bool tryEncodeDate(int year, int month, int day, DateTime &out);
// Throws ConversionError for an invalid time.
DateTime encodeTime(int hour, int minute, int second = 0, int msec = 0);
bool tryEncodeTime(int hour, int minute, int second, int msec, DateTime &out);

QDate toQDate(DateTime value);
DateTime fromQDate(const QDate &date);
QDateTime toQDateTime(DateTime value);
DateTime fromQDateTime(const QDateTime &value);

void decodeDate(DateTime value, int &year, int &month, int &day);
void decodeTime(DateTime value, int &hour, int &minute, int &second, int &msec);
// 1 = Sunday ... 7 = Saturday.
int dayOfWeek(DateTime value);
int daysInMonth(int year, int month);
bool isLeapYear(int year);

// English names, whatever the user's locale.
QString shortMonthName(int month);   // "Jan" .. "Dec"
QString longMonthName(int month);    // "January" .. "December"
QString shortDayName(int dayOfWeek); // 1 = "Sun"
QString longDayName(int dayOfWeek);  // 1 = "Sunday"

// Formats a date-time with the classic picture letters:
//  yyyy yy  year; m mm mmm mmmm  month (number, "Jan", "January");
//  d dd ddd dddd  day (number, "Sun", "Sunday"); h hh  hour; n nn  minute;
//  s ss  second; z zzz  milliseconds; "m"/"mm" right after an hour means
//  minutes; text in '...' or "..." is copied; any other character is copied.
QString formatDateTime(QStringView picture, DateTime value);

} // namespace suite
