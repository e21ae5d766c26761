#pragma once

#include "datalog.h"

#include <QString>
#include <QStringList>

namespace dlconv {

// Value routines of the conversion (the datalog's values are text with
// decimals and unit suffixes that the day file does not want).

// For two or more characters, the characters before the first "." (all of
// them when there is none); a single character only when it is a digit.
QString GetIntegerPart(QStringView text);
// The text without its last n characters; empty when it is shorter.
QString StripLastChars(QStringView text, int n);
// The integer of GetIntegerPart(text); 0 when that is no number.
qint64 GetIntValue(QStringView text);
// Wh as kWh with three decimals, the way the day file's E_DAY column holds it:
// 0 -> "0.000", 5 -> "0.005", 12345 -> "12.345", -5 -> "-0.005".
QString FormatKWh(qint64 wh);

// The measuring interval of a day in seconds, as text: the first positive
// step between a line of the day and the line after it; "600" when there is
// none.
QString FindInterval(const Datalog &log, const QString &day);

// An account name becomes the start of the day files' names: refused when it
// is empty or holds a path separator.
bool IsValidAccountName(const QString &account);

// "account-YYMMDD000000", the name the datawarehouse gives its day files.
QString DayFileName(const QString &account, const QString &day);

struct DayFile {
    QString fileName;
    QStringList lines;
    int dataLineCount = 0;
};

// The datawarehouse day file of one day ("yyyy-mm-dd") of the datalog.
// Throws DatalogError when a line's day energy does not fit in 64 bits.
DayFile BuildDayFile(const Datalog &log, const QString &day, const QString &account);

} // namespace dlconv
