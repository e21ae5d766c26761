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
    const int hour = minutes / 60 % 100;
    const int minute = minutes % 60;
    const QChar text[5] = {QChar(u'0' + hour / 10), QChar(u'0' + hour % 10), QChar(u':'), QChar(u'0' + minute / 10),
                           QChar(u'0' + minute % 10)};
    return QString(text, 5);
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
    QString out(text.size(), Qt::Uninitialized);
    QChar *end = out.data();
    for (QChar c : text)
        if (c != ch)
            *end++ = c;
    out.truncate(end - out.constData());
    return out;
}

} // namespace lumora::readsupport
