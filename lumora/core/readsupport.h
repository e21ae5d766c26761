#pragma once

#include <QString>
#include <QStringView>

namespace lumora::readsupport {

// Shared by the readers of the inverter export formats (SMA, Kaco).

// A time of day "hh:mm:ss" or "hh:mm" (one or two digits per part, hours
// 0..23, minutes and seconds 0..59) as milliseconds since midnight.
// Throws suite::ConversionError on anything else ("25:99:00" among them).
int parseTimeOfDay(QStringView text);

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
