#pragma once

#include <QString>
#include <QStringView>

namespace suite {

// Strict text-to-number conversions: the whole text must be the number
// (leading blanks, an optional sign and decimal digits; for reals also one "." and an
// exponent). Anything else throws ConversionError with a message that quotes
// the text, e.g. "abc" is an invalid integer.
int toInt(QStringView text);
qint64 toInt64(QStringView text);
double toDouble(QStringView text);

// The same rules, reporting failure instead of throwing.
bool tryToInt(QStringView text, int &value);
bool tryToInt64(QStringView text, qint64 &value);
bool tryToDouble(QStringView text, double &value);

// The message of ConversionError for a text that is no integer.
QString invalidIntegerMessage(QStringView text);

// Fallback forms: the value, or def when the text does not convert.
int toIntDef(QStringView text, int def);
double toDoubleDef(QStringView text, double def);

} // namespace suite
