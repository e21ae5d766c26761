/*
 * Turns text into int, qint64 or double. tryToInt64 scans the digits for every integer form and
 * tryToInt narrows its result; the throwing and fallback forms wrap these two, and the reals are
 * built the same way on tryToDouble. A try form writes its output only on success, so a caller's
 * preset value survives a failure.
 */
#include "convert.h"

#include "errors.h"

#include <QLocale>

#include <limits>

namespace suite {

bool tryToInt64(QStringView text, qint64 &value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Leading blanks and tabs are allowed, as in the inverters' exports
    // ("; 1000" in a strictly split line); trailing ones are not.
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n)
        return false;
    // Accumulate negatively so that the smallest value converts too.
    qint64 acc = 0;
    constexpr qint64 minValue = std::numeric_limits<qint64>::min();
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        const int d = c - u'0';
        // Tests before multiplying, because signed overflow is undefined. Division truncates
        // toward zero, which makes the bound exact: with acc at -922337203685477580 a digit 8
        // still passes, while 9 moves the bound to -922337203685477579 and fails.
        if (acc < (minValue + d) / 10)
            return false;
        acc = acc * 10 - d;
    }
    if (!negative) {
        // 9223372036854775808 without a minus ends here: it has no positive qint64, and negating
        // acc would overflow.
        if (acc == minValue)
            return false;
        acc = -acc;
    }
    value = acc;
    return true;
}

bool tryToInt(QStringView text, int &value)
{
    qint64 v = 0;
    if (!tryToInt64(text, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

bool tryToDouble(QStringView text, double &value)
{
    if (text.isEmpty())
        return false;
    // Limits the characters first, since QLocale also reads words such as inf and nan. The order
    // of sign, point and exponent is left to QLocale, so "1e" fails there.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E'))
            return false;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

QString invalidIntegerMessage(QStringView text)
{
    return QStringLiteral("\"%1\" is an invalid integer").arg(text);
}

int toInt(QStringView text)
{
    int v = 0;
    if (!tryToInt(text, v))
        throw ConversionError(invalidIntegerMessage(text));
    return v;
}

qint64 toInt64(QStringView text)
{
    qint64 v = 0;
    if (!tryToInt64(text, v))
        throw ConversionError(invalidIntegerMessage(text));
    return v;
}

double toDouble(QStringView text)
{
    double v = 0;
    if (!tryToDouble(text, v))
        throw ConversionError(QStringLiteral("\"%1\" is an invalid float").arg(text));
    return v;
}

int toIntDef(QStringView text, int def)
{
    int v = 0;
    return tryToInt(text, v) ? v : def;
}

double toDoubleDef(QStringView text, double def)
{
    double v = 0;
    return tryToDouble(text, v) ? v : def;
}

} // namespace suite
