#pragma once

#include "datetime.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace lumora::readsupport {

// No export format reads a field past the first few dozen of a line; the
// rest of a longer line is not split, so that a line of millions of
// separators costs no more than its first fields.
constexpr qsizetype kFieldsRead = 64;

// Shared by the readers of the inverter export formats.

// A time of day "hh:mm:ss" or "hh:mm" (one or two digits per part, hours
// 0..23, minutes and seconds 0..59) as milliseconds since midnight.
// Throws suite::ConversionError on anything else ("25:99:00" among them).
int parseTimeOfDay(QStringView text);

// Whether text is "hh:mm" or "hh:mm:ss" (two digits each) of a time that
// exists: "00:61" does not.
bool isClockTime(QStringView text);
bool isClockTime(QLatin1StringView text);

// Whether year, month and day name a day of the calendar ("31.02." does not).
inline bool isCalendarDay(int year, int month, int day)
{
    return suite::isValidDate(year, month, day);
}
// Whether text is "YYYY-MM-DD" of a day of the calendar, the day key of a
// sample.
inline bool isDateKey(QStringView text)
{
    return suite::isDateText(text);
}
using suite::digitsAt;

// A sample line holds exactly 16 fields; an input field with a ";" in it
// (the splitter keeps one inside quotes) would shift every later one.
// Throws suite::FieldError when the line holds another number of fields.
void requireWholeRecord(QStringView sample);

// Sums and products of input values that would leave 64 bits are no numbers
// the inverter wrote; they throw suite::ConversionError.
qint64 checkedAdd(qint64 a, qint64 b);
qint64 checkedSub(qint64 a, qint64 b);
qint64 checkedMul(qint64 a, qint64 b);

// "Format error in file <file>", the message of an input file that cannot be
// read, and "Format error in file <file>, line <n>: <what>", that of a line.
QString fileFormatError(const QString &file);
QString lineFormatError(const QString &file, qsizetype lineNumber, const QString &what);

// "hh:mm" of a time of day in milliseconds since midnight.
QString formatHourMinute(int msecs);

// The measuring interval of a sample, s: the distance in whole seconds to the
// previous sample's time of day. The exports carry no interval, and their
// times have no date, so the first sample of a day is measured from the last
// one of the day before (or from midnight at the start of a pass); anything
// below 1 s or above 800 s is taken as the usual 300 s.
int sampleInterval(int previousMsecs, int currentMsecs);

// Wh from watt-seconds, the nearest integer and a half to the even neighbour,
// computed in whole numbers so that long days stay exact.
qint64 wattSecondsToWh(qint64 wattSeconds);

// The text with every occurrence of ch removed.
QString withoutChar(QStringView text, QChar ch);

} // namespace lumora::readsupport
