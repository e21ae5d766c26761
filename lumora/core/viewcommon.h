#pragma once

// Small pieces the month and the year view share: reading their settings
// texts and their input lines, and writing numbers that may be undefined.

#include "convert.h"
#include "evaluation.h"
#include "fields.h"
#include "helpers.h"
#include "model.h"
#include "numfmt.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cmath>
#include <initializer_list>
#include <optional>

namespace lumora {

// The selector's text is a date key only when it starts with a digit.
inline bool startsWithDigit(const QString &text)
{
    return !text.isEmpty() && text.at(0) >= u'0' && text.at(0) <= u'9';
}

// A decimal setting as typed ("," or "." as the decimal point); 0 when the
// text is no number.
inline double readDecimal(const QString &text)
{
    double value = 0;
    return suite::tryToDouble(FixDecimalSeparator(text), value) ? value : 0.0;
}

// A number with a fixed count of decimals and its unit, or "-" where the
// value is undefined (a division by zero: no day, no peak power).
inline QString fixedText(double value, int decimals, const QString &unit)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    return suite::formatFixed(value, decimals) + unit;
}

// A yield in Wh as a bar's height: kWh, or kWh/kWp in the normalised view
// (0 there while the plant's peak power is 0).
inline double viewValue(qint64 yieldWh, int peak, bool normalised)
{
    if (!normalised)
        return double(yieldWh) / 1000.0;
    return peak != 0 ? double(yieldWh) / peak : 0.0;
}

// A month's share of the planned annual yield: in Wh for the plant, and in
// kWh/kWp. Both 0 when the weights add up to 0: without weights there is no
// share to give a month.
struct MonthTarget {
    double wh = 0;
    double specificShare = 0;
};
inline MonthTarget monthTarget(const QString &specificYieldText, int peak, const QStringList &weights, int month)
{
    const double specificYield = readDecimal(specificYieldText);
    const int sum = SumSollertrag(weights);
    const int weight = month >= 1 && month <= weights.size() ? suite::toIntDef(weights[month - 1], 0) : 0;
    if (sum == 0)
        return {};
    return {specificYield * peak * weight / sum, specificYield * weight / sum};
}

// A day's corrected yield when it, and each sum it is to be added to, can be
// held in 64 bits; nothing otherwise. Such a day is an error of its input
// (no plant comes near that range), reported as a broken line; a sum that
// wrapped around would show a negative energy.
inline std::optional<qint64> summableYield(qint64 yield, std::optional<double> korrE,
                                           std::initializer_list<qint64> sums)
{
    const std::optional<qint64> corrected = TryCorrectedDayYield(yield, korrE);
    if (!corrected)
        return std::nullopt;
    for (const qint64 sum : sums) {
        qint64 total = 0;
        if (__builtin_add_overflow(sum, *corrected, &total))
            return std::nullopt;
    }
    return corrected;
}

// Field 1 (peak power W) and field 2 (yield Wh) of a day summary; false when
// the line lacks them or they are no integers.
inline bool readSummary(suite::FieldSplitter &fields, QStringView line, int &peak, qint64 &yield)
{
    return fields.split(line) > record::HistYield && suite::tryToInt(fields[record::HistPeak], peak)
           && suite::tryToInt64(fields[record::HistYield], yield);
}

// P_AC and E_DAY of a sample, and its inverter code when asked for (empty
// when the line has none); false when the line lacks them or they are no
// integers.
inline bool readSample(suite::FieldSplitter &fields, QStringView line, int &power, qint64 &energy,
                       QStringView *code = nullptr)
{
    if (fields.split(line) <= record::E_DAY || !suite::tryToInt(fields[record::P_AC], power)
        || !suite::tryToInt64(fields[record::E_DAY], energy))
        return false;
    if (code)
        *code = fields.count() > record::E_WR ? fields[record::E_WR] : QStringView();
    return true;
}

// The messages of lines the views leave out, with the evaluation's wording
// and line numbers counted from 1.
inline QString summaryLineBroken(qsizetype index)
{
    return QStringLiteral("(1) Eingabedatei defekt, Zeile ") + QString::number(index + 1);
}
inline QString sampleLineBroken(qsizetype index)
{
    return QStringLiteral("(2) Eingabedatei defekt, Zeile ") + QString::number(index + 1);
}

} // namespace lumora
