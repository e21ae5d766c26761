#pragma once

#include "datetime.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

namespace lumora {

using suite::DateTime;

// A date key "YYYY", "YYYY-MM" or "YYYY-MM-DD" as a date at 00:00 (the first
// of the year or month for the short forms); 0 when it does not decode. The
// characters between the parts are not checked.
DateTime DecodeDateKey(QStringView key);

// A local wall-clock time in standard time: one hour earlier strictly between
// the last Sunday of March 02:00 and the last Sunday of October 03:00.
DateTime RemoveDST(DateTime value);

// The first "." and then the first "," of a number text become the decimal
// separator ".", so "12,5" reads as 12.5 and "1.234,5" stays unreadable.
QString FixDecimalSeparator(const QString &text);

// Sum of the twelve monthly target weights (the texts of the grid's cells);
// a cell that is not an integer counts 0, an overflow makes the sum 0.
int SumSollertrag(const QStringList &cells);

// Digits padded on the left with "0" to d+1 characters, the separator put
// before the last d: ("5", 3) gives "0.005", ("5001", 2) gives "50.01".
QString FormatFixedPoint(const QString &digits, int decimals, QChar separator = QLatin1Char('.'));

// Whether a sample line begins with its date and time, "YYYY-MM-DD;hh:mm;",
// and both exist.
bool StartsWithSampleDateAndTime(QStringView line);

// RawData index of the first line of the first date that starts with the key;
// 0 when there is none.
int FindDayIndex(const QStringList &dayIndex, QStringView key);

// Sorts a[lo..hi] in ascending order in place (an empty range is left alone).
void QuickSortInt(int32_t *a, int lo, int hi);

} // namespace lumora
