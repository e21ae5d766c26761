/*
 * Small stateless functions for date keys, summer time, number texts, sample lines and sorting;
 * they need no order of calls. The date, sum and index functions answer unreadable input with 0,
 * so callers cannot tell it from a real 0.
 */
#include "helpers.h"

#include "convert.h"

#include <cmath>
#include <limits>
#include <utility>

namespace lumora {

DateTime DecodeDateKey(QStringView key)
{
    int year = 0, month = 1, day = 1;
    // Checks only that a part is a number from 0 to 65535; whether the month and day exist is left
    // to tryEncodeDate.
    const auto part = [&](qsizetype from, qsizetype n, int &out) {
        return suite::tryToInt(key.mid(from, n), out) && out >= 0 && out <= 65535;
    };
    switch (key.size()) {
    case 4:
        if (!part(0, 4, year))
            return 0;
        break;
    case 7:
        if (!part(0, 4, year) || !part(5, 2, month))
            return 0;
        break;
    case 10:
        if (!part(0, 4, year) || !part(5, 2, month) || !part(8, 2, day))
            return 0;
        break;
    default:
        return 0;
    }
    DateTime result = 0;
    if (!suite::tryEncodeDate(year, month, day, result))
        return 0;
    return result;
}

DateTime RemoveDST(DateTime value)
{
    int y = 0, m = 0, d = 0;
    suite::decodeDate(value, y, m, d);
    // 5 * y / 4 advances one weekday per year and one more per leap year, which holds through
    // 2099. For 2024 it is 2530: 2534 % 7 = 0 gives 31 March, 2531 % 7 = 4 gives 27 October.
    const int startDay = 31 - ((5 * y / 4) + 4) % 7;
    const int endDay = 31 - ((5 * y / 4) + 1) % 7;
    const DateTime start = suite::encodeDate(y, 3, startDay) + suite::encodeTime(2, 0, 0, 0);
    const DateTime end = suite::encodeDate(y, 10, endDay) + suite::encodeTime(3, 0, 0, 0);
    // Compare in whole milliseconds: the sums above are not exact in binary.
    const auto ms = [](DateTime v) { return qint64(std::llround(v * suite::kMsPerDay)); };
    if (ms(start) < ms(value) && ms(value) < ms(end))
        return value - 1.0 / 24.0;
    return value;
}

QString FixDecimalSeparator(const QString &text)
{
    QString s = text;
    const qsizetype dot = s.indexOf(u'.');
    if (dot >= 0)
        s[dot] = u'.';
    const qsizetype comma = s.indexOf(u',');
    if (comma >= 0)
        s[comma] = u'.';
    return s;
}

int SumSollertrag(const QStringList &cells)
{
    // Wider than the result, so that the check after each cell sees an overflow before the cast.
    qint64 sum = 0;
    for (int i = 0; i < 12 && i < cells.size(); ++i) {
        int v = 0;
        if (suite::tryToInt(cells[i], v))
            sum += v;
        if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min())
            return 0;
    }
    return int(sum);
}

QString FormatFixedPoint(const QString &digits, int decimals, QChar separator)
{
    QString s = digits;
    while (s.size() < decimals + 1)
        s.prepend(u'0');
    // The padding guarantees a digit before the separator: "5" with 3 decimals is "0005" here, and
    // 4 - 3 = 1 is the insert position.
    s.insert(s.size() - decimals, separator);
    return s;
}

bool StartsWithSampleDateAndTime(QStringView line)
{
    // The length test must stay first, as it makes reading index 16 valid.
    return line.size() > 16 && line[10] == u';' && line[16] == u';' && suite::isDateText(line.left(10))
           && suite::isTimeText(line.mid(11, 5));
}

int FindDayIndex(const QStringList &dayIndex, QStringView key)
{
    for (const QString &entry : dayIndex) {
        // The first match decides, so the list's order matters. Key "2024-12" matches
        // "2024-12-0157" and gives 57, the text after the ten date characters.
        if (QStringView(entry).left(key.size()) == key && entry.size() >= key.size()) {
            int index = 0;
            return suite::tryToInt(QStringView(entry).mid(10), index) ? index : 0;
        }
    }
    return 0;
}

void QuickSortInt(int32_t *a, int lo, int hi)
{
    if (hi <= lo)
        return;
    const int32_t pivot = a[lo + (hi - lo) / 2];
    int i = lo;
    int j = hi;
    do {
        // The pivot's value stops both scans. Equal elements are swapped too, so i and j move on
        // in every round and the loop ends.
        while (a[i] < pivot)
            ++i;
        while (pivot < a[j])
            --j;
        if (i <= j) {
            std::swap(a[i], a[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j)
        QuickSortInt(a, lo, j);
    if (i < hi)
        QuickSortInt(a, i, hi);
}

} // namespace lumora
