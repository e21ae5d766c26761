/*
 * Converts between day-count doubles, calendar fields, Qt's date classes and text. Going out,
 * values pass through split(), which rounds once to whole milliseconds, so the date, the time and
 * the weekday taken from one value agree even just before midnight. Going in, the try forms check
 * ranges and leave their output alone on failure, and the encode forms turn that failure into a
 * ConversionError. formatDateTime sits on top: it decodes the value first and then walks the
 * picture letter run by letter run.
 */
#include "datetime.h"

#include "errors.h"

#include <cmath>

namespace suite {

namespace {
// Day 0 of the count; 1 January 1900 is therefore 2.
const QDate kEpoch(1899, 12, 30);

const char *const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first so that dayOfWeek() minus 1 is the index.
const char *const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Splits a value into whole days and milliseconds of the day, rounding to the
// nearest millisecond so that 10:00 does not show as 09:59:59.
void split(DateTime value, qint64 &days, qint64 &ms)
{
    const double total = std::round(value * kMsPerDay);
    // Works on the rounded total, so a value a hair below midnight carries over: 1.9999999999
    // rounds to 172800000 ms and gives day 2, 0 ms, not day 1 with a full day of milliseconds.
    days = qint64(std::floor(total / kMsPerDay));
    ms = qint64(total - double(days) * kMsPerDay);
    if (value < 0 && ms != 0) {
        // Negative values: the whole part counts back, the fraction is the
        // time of day forward from midnight of that day.
        const double whole = std::trunc(value);
        // For -1.25 the floor above gave day -2 and 18:00; this gives day -1 and 0.25 of a day, 29
        // December 1899 06:00.
        days = qint64(whole);
        ms = qint64(std::round(std::fabs(value - whole) * kMsPerDay));
    }
}
} // namespace

bool isLeapYear(int year)
{
    return QDate::isLeapYear(year);
}

// Gives 0 for a month outside 1 to 12, because QDate is then invalid.
int daysInMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

// The year limits are needed besides QDate's own check, which also accepts negative years and
// years beyond four digits.
bool isValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && QDate::isValid(year, month, day);
}

// Accepts ASCII digits only, so a sign or blank inside the range gives -1. Keep n to nine at most,
// which is sure to fit an int; n = 0 gives 0.
int digitsAt(QStringView text, qsizetype from, qsizetype n)
{
    if (from < 0 || from + n > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool isDateText(QStringView text)
{
    // The length test must come first: it keeps the fixed positions below inside the text.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return false;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    return year >= 0 && month >= 0 && day >= 0 && isValidDate(year, month, day);
}

bool isTimeText(QStringView text)
{
    if (text.size() != 5 || text[2] != u':')
        return false;
    const int hour = digitsAt(text, 0, 2);
    const int minute = digitsAt(text, 3, 2);
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

bool tryEncodeDate(int year, int month, int day, DateTime &out)
{
    if (!isValidDate(year, month, day))
        return false;
    out = double(kEpoch.daysTo(QDate(year, month, day)));
    return true;
}

DateTime encodeDate(int year, int month, int day)
{
    DateTime d = 0;
    if (!tryEncodeDate(year, month, day, d))
        throw ConversionError(QStringLiteral("Invalid argument to date encode"));
    return d;
}

bool tryEncodeTime(int hour, int minute, int second, int msec, DateTime &out)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // The result stays below 1, so it can be added to a date without changing the day: 06:00 is
    // 21600000 / 86400000 = 0.25.
    out = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / kMsPerDay;
    return true;
}

DateTime encodeTime(int hour, int minute, int second, int msec)
{
    DateTime t = 0;
    if (!tryEncodeTime(hour, minute, second, msec, t))
        throw ConversionError(QStringLiteral("Invalid argument to time encode"));
    return t;
}

QDate toQDate(DateTime value)
{
    qint64 days = 0, ms = 0;
    split(value, days, ms);
    return kEpoch.addDays(days);
}

// An invalid date gives 0, the "no date" value, since daysTo() returns 0 for it.
DateTime fromQDate(const QDate &date)
{
    return double(kEpoch.daysTo(date));
}

QDateTime toQDateTime(DateTime value)
{
    qint64 days = 0, ms = 0;
    split(value, days, ms);
    // UTC has no daylight saving gaps, so each time of day exists and stays as computed.
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

DateTime fromQDateTime(const QDateTime &value)
{
    // Takes the date and time as displayed and ignores the zone: 2 January 1900 18:00 becomes 3 +
    // 0.75.
    return double(kEpoch.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / kMsPerDay;
}

void decodeDate(DateTime value, int &year, int &month, int &day)
{
    toQDate(value).getDate(&year, &month, &day);
}

void decodeTime(DateTime value, int &hour, int &minute, int &second, int &msec)
{
    qint64 days = 0, ms = 0;
    split(value, days, ms);
    // For 37815250 ms: 10 hours; 630 minutes, leaving 30; 37815 seconds, leaving 15; and 250 ms.
    hour = int(ms / 3600000);
    minute = int(ms / 60000 % 60);
    second = int(ms / 1000 % 60);
    msec = int(ms % 1000);
}

// The remainder turns Qt's Sunday, 7, into 0 and then 1, while Saturday goes from 6 to 7.
int dayOfWeek(DateTime value)
{
    // QDate: Monday = 1 .. Sunday = 7.
    return toQDate(value).dayOfWeek() % 7 + 1;
}

// Needs a month of at least 1: the remainder wraps 13 to "Jan" but would leave 0 at index -1. The
// three name functions below index in the same way.
QString shortMonthName(int month)
{
    return QString::fromLatin1(kShortMonths[(month - 1) % 12]);
}
QString longMonthName(int month)
{
    return QString::fromLatin1(kLongMonths[(month - 1) % 12]);
}
QString shortDayName(int dow)
{
    return QString::fromLatin1(kShortDays[(dow - 1) % 7]);
}
QString longDayName(int dow)
{
    return QString::fromLatin1(kLongDays[(dow - 1) % 7]);
}

QString formatDateTime(QStringView picture, DateTime value)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    decodeDate(value, year, month, day);
    decodeTime(value, hour, minute, second, msec);
    const int dow = dayOfWeek(value);

    QString out;
    const qsizetype n = picture.size();
    bool lastWasHour = false;
    // Counts how often the lower-case letter c repeats from i on, in either case, so "HH" equals
    // "hh".
    auto run = [&](qsizetype i, char16_t c) {
        qsizetype k = i;
        while (k < n && picture[k].toLower().unicode() == c)
            ++k;
        return k - i;
    };
    auto num = [](int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = picture[i];
        const char16_t c = ch.toLower().unicode();
        if (ch == u'\'' || ch == u'"') {
            // A quote without its partner takes the rest of the picture; i then passes n and the
            // loop ends. Quoted text leaves lastWasHour as it was.
            qsizetype k = i + 1;
            while (k < n && picture[k] != ch)
                ++k;
            out += picture.mid(i + 1, k - i - 1);
            i = k + 1;
            continue;
        }
        // Other characters get length 0 and reach the default case, which advances by itself.
        const qsizetype len =
            (c == u'y' || c == u'm' || c == u'd' || c == u'h' || c == u'n' || c == u's' || c == u'z') ? run(i, c) : 0;
        bool isHour = false;
        switch (c) {
        case u'y':
            out += len <= 2 ? num(year % 100, 2) : num(year, 4);
            break;
        case u'm':
            // In "hh:mm mm" the first "mm" is the minute and the second the month, as the first
            // run clears the flag. Three or more letters name the month even after an hour.
            if (lastWasHour && len <= 2)
                out += len == 1 ? QString::number(minute) : num(minute, 2);
            else if (len == 1)
                out += QString::number(month);
            else if (len == 2)
                out += num(month, 2);
            else if (len == 3)
                out += shortMonthName(month);
            else
                out += longMonthName(month);
            break;
        case u'd':
            if (len == 1)
                out += QString::number(day);
            else if (len == 2)
                out += num(day, 2);
            else if (len == 3)
                out += shortDayName(dow);
            else
                out += longDayName(dow);
            break;
        case u'h':
            out += len == 1 ? QString::number(hour) : num(hour, 2);
            isHour = true;
            break;
        case u'n':
            out += len == 1 ? QString::number(minute) : num(minute, 2);
            break;
        case u's':
            out += len == 1 ? QString::number(second) : num(second, 2);
            break;
        case u'z':
            // Two letters also pad to three digits, so 7 ms shows as 007.
            out += len == 1 ? QString::number(msec) : num(msec, 3);
            break;
        default:
            out += ch;
            ++i;
            // Separators between an hour and "mm" keep the minute meaning.
            continue;
        }
        // Reached by letter runs only, so any run other than an hour ends the minute meaning of a
        // later "mm".
        lastWasHour = isHour;
        i += len;
    }
    return out;
}

} // namespace suite
