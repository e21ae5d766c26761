#include "numfmt.h"

#include <cfenv>
#include <cmath>

namespace suite {

QString formatGeneral(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QString formatFixed(double value, int decimals)
{
    QString s = QString::number(value, 'f', decimals);
    // "-0.00" is shown as "0.00".
    if (s.startsWith(u'-') && s.mid(1).count(u'0') + s.mid(1).count(u'.') == s.size() - 1)
        s.remove(0, 1);
    return s;
}

qint64 roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; make sure of it.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return qint64(r);
}

} // namespace suite
