/*
 * Checks and converts the small pieces the export readers share: times of day, whole-number sums,
 * sample intervals and message texts. Parsing and arithmetic helpers throw a suite error instead
 * of returning a doubtful value, while the clock test only answers yes or no. No function keeps
 * state between calls, so their order does not matter.
 */
#include "readsupport.h"

#include "errors.h"

#include <cstdlib>

namespace lumora::readsupport {

namespace {

// Reads one or two digits at pos; false when there is no digit there.
bool readPart(QStringView text, qsizetype &pos, int &value)
{
    const qsizetype start = pos;
    value = 0;
    while (pos < text.size() && pos - start < 2 && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
    }
    return pos > start;
}

bool tryParseTimeOfDay(QStringView text, int &msecs)
{
    qsizetype pos = 0;
    int hour = 0, minute = 0, second = 0;
    // Each size test comes before the read that advances pos. "7:5" gives 25500000 ms; "123:00"
    // fails because the third digit stands where the colon must be.
    bool ok = readPart(text, pos, hour) && pos < text.size() && text[pos++] == u':' && readPart(text, pos, minute);
    if (ok && pos < text.size())
        ok = text[pos++] == u':' && readPart(text, pos, second) && pos == text.size();
    if (!ok || hour > 23 || minute > 59 || second > 59)
        return false;
    msecs = ((hour * 60 + minute) * 60 + second) * 1000;
    return true;
}

} // namespace

int parseTimeOfDay(QStringView text)
{
    int msecs = 0;
    if (!tryParseTimeOfDay(text, msecs))
        throw suite::ConversionError(QStringLiteral("\"%1\" is not a valid time").arg(text));
    return msecs;
}

namespace {

template <class View>
bool isClockTimeOf(View text)
{
    // The length test must come first: it makes every fixed index below valid, 0 to 4 for "hh:mm"
    // and 5 to 7 for the seconds.
    if (text.size() != 5 && text.size() != 8)
        return false;
    const auto at = [&](qsizetype i) { return char16_t(text[i].unicode()); };
    // The two digits at i, -1 when one is no digit.
    const auto twoDigits = [&](qsizetype i) {
        const char16_t a = at(i);
        const char16_t b = at(i + 1);
        if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
            return -1;
        return (a - u'0') * 10 + (b - u'0');
    };
    const int hour = twoDigits(0);
    const int minute = twoDigits(3);
    if (at(2) != u':' || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return false;
    if (text.size() == 5)
        return true;
    const int second = twoDigits(6);
    return at(5) == u':' && second >= 0 && second <= 59;
}

} // namespace

bool isClockTime(QStringView text)
{
    return isClockTimeOf(text);
}

bool isClockTime(QLatin1StringView text)
{
    return isClockTimeOf(text);
}

void requireWholeRecord(QStringView sample)
{
    // Sixteen fields have 15 separators between them; empty fields count too.
    if (sample.count(u';') != 15)
        throw suite::FieldError(QStringLiteral("a value holds \";\""));
}

qint64 checkedAdd(qint64 a, qint64 b)
{
    qint64 r = 0;
    // The builtin returns true on overflow, so a wrapped r never reaches the caller.
    if (__builtin_add_overflow(a, b, &r))
        throw suite::ConversionError(QStringLiteral("%1 + %2 is out of range").arg(a).arg(b));
    return r;
}

qint64 checkedSub(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        throw suite::ConversionError(QStringLiteral("%1 - %2 is out of range").arg(a).arg(b));
    return r;
}

qint64 checkedMul(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw suite::ConversionError(QStringLiteral("%1 * %2 is out of range").arg(a).arg(b));
    return r;
}

QString fileFormatError(const QString &file)
{
    return QStringLiteral("Format error in file ") + file;
}

QString lineFormatError(const QString &file, qsizetype lineNumber, const QString &what)
{
    // The path is joined outside arg() and the free text goes in last, so a "%1" inside either
    // stays as it is.
    return fileFormatError(file) + QStringLiteral(", line %1: %2").arg(lineNumber).arg(what);
}

QString formatHourMinute(int msecs)
{
    const int minutes = msecs / 60000;
    // The remainder keeps the hour to two digits for the fixed array; seconds are cut off, not
    // rounded.
    const int hour = minutes / 60 % 100;
    const int minute = minutes % 60;
    const QChar text[5] = {QChar(u'0' + hour / 10), QChar(u'0' + hour % 10), QChar(u':'), QChar(u'0' + minute / 10),
                           QChar(u'0' + minute % 10)};
    return QString(text, 5);
}

int sampleInterval(int previousMsecs, int currentMsecs)
{
    // From 23:55:00 to 00:05:00 the distance is 85800 s, so the day change falls back to 300.
    const int seconds = std::abs(currentMsecs - previousMsecs) / 1000;
    return (seconds < 1 || seconds > 800) ? 300 : seconds;
}

qint64 wattSecondsToWh(qint64 wattSeconds)
{
    constexpr qint64 perWh = 3600;
    qint64 q = wattSeconds / perWh;
    qint64 r = wattSeconds % perWh; // same sign as wattSeconds
    const qint64 twice = 2 * (r < 0 ? -r : r);
    // The sign comes from the input because q may be 0: -2000 gives q 0 and rounds to -1. As ties,
    // 5400 and 9000 both give 2.
    const qint64 step = wattSeconds < 0 ? -1 : 1;
    if (twice > perWh || (twice == perWh && (q % 2) != 0))
        q += step;
    return q;
}

QString withoutChar(QStringView text, QChar ch)
{
    // Sized for the case that nothing is removed, then cut to the characters written.
    QString out(text.size(), Qt::Uninitialized);
    QChar *end = out.data();
    for (QChar c : text)
        if (c != ch)
            *end++ = c;
    out.truncate(end - out.constData());
    return out;
}

} // namespace lumora::readsupport
