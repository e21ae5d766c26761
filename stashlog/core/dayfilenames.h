#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Names of datawarehouse day files: the account, "-", the day as YYMMDD and
// a time hhmmss ("plant-240517235500"). The key part of a name is the text
// between its first and second "-" (to the end when there is no second one).
namespace stashlog {

// "20" + YYMM of the key part as YYYYMM; empty when the name has no key part
// of at least 6 characters, or for the running month (today's), which is not
// finished and so not archived.
QString GetMonthKey(const QString &path, const QDate &today);
// DD of the key part; empty when the name has no key part of at least 6
// characters.
QString GetDayKey(const QString &path);
// Whether days are missing between the previous file's day and this file's:
// also when either day key is no number or 0.
bool IsDayGap(const QString &path, const QString &previousDayKey);

// The files (not directories) of dir whose names match the mask followed by
// "*"; ";" separates several masks. Full paths, in no particular order.
QStringList findDayFiles(const QString &dir, const QString &mask);

// The directory with one "/" at its end.
QString withTrailingDelimiter(const QString &dir);

} // namespace stashlog
