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

} // namespace

int parseTimeOfDay(QStringView text)
{
    qsizetype pos = 0;
    int hour = 0, minute = 0, second = 0;
    bool ok = readPart(text, pos, hour) && pos < text.size() && text[pos++] == u':'
              && readPart(text, pos, minute);
    if (ok && pos < text.size())
        ok = text[pos++] == u':' && readPart(text, pos, second) && pos == text.size();
    if (!ok || hour > 23 || minute > 59 || second > 59)
        throw suite::ConversionError(QStringLiteral("\"%1\" is not a valid time").arg(text));
    return ((hour * 60 + minute) * 60 + second) * 1000;
}

QString formatHourMinute(int msecs)
{
    const int minutes = msecs / 60000;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int sampleInterval(int previousMsecs, int currentMsecs)
{
    const int seconds = std::abs(currentMsecs - previousMsecs) / 1000;
    return (seconds < 1 || seconds > 800) ? 300 : seconds;
}

qint64 wattSecondsToWh(qint64 wattSeconds)
{
    constexpr qint64 perWh = 3600;
    qint64 q = wattSeconds / perWh;
    qint64 r = wattSeconds % perWh; // same sign as wattSeconds
    const qint64 twice = 2 * (r < 0 ? -r : r);
    const qint64 step = wattSeconds < 0 ? -1 : 1;
    if (twice > perWh || (twice == perWh && (q % 2) != 0))
        q += step;
    return q;
}

QString withoutChar(QStringView text, QChar ch)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != ch)
            out.append(c);
    return out;
}

} // namespace lumora::readsupport
