#pragma once

#include <QString>

namespace suite {

// Numbers shown or written by the suite use one fixed format, never the
// user's locale: "." as decimal separator, no group separators.

// General notation: the shortest form with at most 15 significant digits.
QString formatGeneral(double value);
// Fixed notation with the given number of decimals.
QString formatFixed(double value, int decimals);
// Real to integer: nearest integer, a half to the even neighbour (2.5 -> 2).
qint64 roundHalfEven(double value);

} // namespace suite
