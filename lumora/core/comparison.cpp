#include "comparison.h"

#include "convert.h"
#include "dayview.h"
#include "errors.h"
#include "fields.h"
#include "helpers.h"
#include "texts.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace lumora {

using namespace record;
using Q = CompareQuantity;

namespace {

const QString kDc = QStringLiteral("DC ");

bool isQuantity(int quantity)
{
    return quantity >= 0 && quantity < kCompareQuantityCount;
}

qint64 field(const suite::FieldSplitter &fields, RawField f)
{
    return suite::toInt(fields.field(f));
}

// Voltage (0.1 V) times current (mA) of one string, in units of 1e-4 W.
qint64 stringProduct(const suite::FieldSplitter &fields, RawField voltage, RawField current)
{
    return field(fields, voltage) * field(fields, current);
}

qint64 dcProduct(const suite::FieldSplitter &fields)
{
    return stringProduct(fields, U_DC_1, I_DC_1) + stringProduct(fields, U_DC_2, I_DC_2)
           + stringProduct(fields, U_DC_3, I_DC_3);
}

QString stringTitle(const QString &what, int string, const QString &unit)
{
    return kDc + what + res::rsstring + QString::number(string) + QStringLiteral(" [") + unit + QLatin1Char(']');
}

} // namespace

int ComparePeriodKeyLength(int period)
{
    switch (ComparePeriod(period)) {
    case ComparePeriod::Month:
        return 7;
    case ComparePeriod::Year:
        return 4;
    case ComparePeriod::All:
        return 0;
    default:
        return 10;
    }
}

QStringList ComparePeriods(const SampleList &rawData, int keyLength)
{
    // The lines of one period mostly follow each other: a key is looked up
    // in the set only when it differs from the line before.
    std::set<QString> keys;
    QStringView previous;
    for (const QStringView line : rawData) {
        const QStringView key = QStringView(line).left(keyLength);
        if (!previous.isNull() && key == previous)
            continue;
        previous = key;
        keys.insert(key.toString());
    }
    return QStringList(keys.begin(), keys.end());
}

QString CompareAxisTitle(int quantity)
{
    if (!isQuantity(quantity))
        return {};
    switch (Q(quantity)) {
    case Q::P_AC:
        return QStringLiteral("AC ") + res::rslei + QStringLiteral(" [kW]");
    case Q::P_DC:
        return kDc + res::rslei + QStringLiteral(" [kW]");
    case Q::P_DC_minus_P_AC:
        return QStringLiteral("Delta DC-AC [W]");
    case Q::E_DAY:
        return res::rsertrag + QStringLiteral(" [kWh]");
    case Q::U_AC:
        return res::rsuac + QStringLiteral(" [V]");
    case Q::F_AC:
        return res::rsfrequ + QStringLiteral(" [Hz]");
    case Q::T_WR:
        return res::rswrtemp + QStringLiteral(" [°C]");
    case Q::U_DC1:
    case Q::U_DC2:
    case Q::U_DC3:
        return stringTitle(res::rsspg, (quantity - int(Q::U_DC1)) / 2 + 1, QStringLiteral("V"));
    case Q::I_DC1:
    case Q::I_DC2:
    case Q::I_DC3:
        return stringTitle(res::rsstrom, (quantity - int(Q::I_DC1)) / 2 + 1, QStringLiteral("A"));
    case Q::P_DC1:
    case Q::P_DC2:
    case Q::P_DC3:
        return stringTitle(res::rslei, quantity - int(Q::P_DC1) + 1, QStringLiteral("kW"));
    case Q::R_DC:
        return res::rsisowd + QStringLiteral(" [kOhm]");
    }
    return {};
}

bool CompareUsesThreshold(int quantity)
{
    switch (Q(quantity)) {
    case Q::P_AC:
    case Q::P_DC:
    case Q::P_DC1:
    case Q::P_DC2:
    case Q::P_DC3:
        return true;
    default:
        return false;
    }
}

double CompareLowerBound(int quantity, int threshold)
{
    if (CompareUsesThreshold(quantity))
        return threshold / 1000.0;
    switch (Q(quantity)) {
    case Q::E_DAY:
        return -1;
    case Q::U_AC:
    case Q::U_DC1:
    case Q::U_DC2:
    case Q::U_DC3:
        return 10;
    case Q::F_AC:
        return 40;
    case Q::T_WR:
        return -10;
    default:
        return 0;
    }
}

double CompareValue(int quantity, const suite::FieldSplitter &fields)
{
    switch (Q(quantity)) {
    case Q::P_AC:
        return field(fields, P_AC) / 1000.0;
    case Q::P_DC:
        return dcProduct(fields) / 10000000.0;
    case Q::P_DC_minus_P_AC: {
        const qint64 dc = dcProduct(fields);
        return dc / 10000.0 - double(field(fields, P_AC));
    }
    case Q::E_DAY:
        return field(fields, E_DAY) / 1000.0;
    case Q::U_AC:
        return double(field(fields, U_AC));
    case Q::F_AC:
        return field(fields, F_AC) / 100.0;
    case Q::T_WR:
        return double(field(fields, T_WR));
    case Q::U_DC1:
        return field(fields, U_DC_1) / 10.0;
    case Q::I_DC1:
        return field(fields, I_DC_1) / 1000.0;
    case Q::U_DC2:
        return field(fields, U_DC_2) / 10.0;
    case Q::I_DC2:
        return field(fields, I_DC_2) / 1000.0;
    case Q::U_DC3:
        return field(fields, U_DC_3) / 10.0;
    case Q::I_DC3:
        return field(fields, I_DC_3) / 1000.0;
    case Q::P_DC1:
        return stringProduct(fields, U_DC_1, I_DC_1) / 10000000.0;
    case Q::P_DC2:
        return stringProduct(fields, U_DC_2, I_DC_2) / 10000000.0;
    case Q::P_DC3:
        return stringProduct(fields, U_DC_3, I_DC_3) / 10000000.0;
    case Q::R_DC:
        return double(field(fields, R_DC));
    }
    return 0;
}

ComparisonResult ComputeComparisonChart(const DataModel &model, const ComparisonInput &in)
{
    ComparisonResult r;
    const bool hasLeft = isQuantity(in.left);
    const bool hasRight = isQuantity(in.right);
    const ComparePeriod period = ComparePeriod(in.period);
    const bool all = period == ComparePeriod::All;
    const bool dayMode = period == ComparePeriod::Day;

    r.sharedScale = in.left == in.right;
    r.timeOfDay = dayMode;
    r.leftTitle = CompareAxisTitle(in.left);
    r.rightTitle = CompareAxisTitle(in.right);
    // The threshold is read, unguarded, only when a power is drawn.
    int threshold = 0;
    if ((hasLeft && CompareUsesThreshold(in.left)) || (hasRight && CompareUsesThreshold(in.right)))
        threshold = suite::toInt(in.powerThreshold);
    const double leftBound = hasLeft ? CompareLowerBound(in.left, threshold) : 0;
    const double rightBound = hasRight ? CompareLowerBound(in.right, threshold) : 0;

    const QString forText = res::rsfor;
    if (dayMode)
        r.statusText = r.leftTitle + forText + in.first + QStringLiteral(" / ") + r.rightTitle + forText + in.second;
    else if (all)
        r.statusText = r.leftTitle + QStringLiteral(" / ") + r.rightTitle;
    else
        r.statusText = r.leftTitle + QStringLiteral(" / ") + r.rightTitle + forText + in.first;

    const SampleList &raw = model.RawData;
    const int keyLength = ComparePeriodKeyLength(in.period);
    if (!all) {
        const QString &earlier = QString::compare(in.first, in.second, Qt::CaseSensitive) <= 0 ? in.first : in.second;
        r.firstLine = FindDayIndex(model.DayIndex, earlier);
    }
    const qsizetype start = std::clamp<qsizetype>(r.firstLine, 0, raw.size());
    if (all) {
        r.left.reserve(hasLeft ? raw.size() : 0);
        r.right.reserve(hasRight ? raw.size() : 0);
    }

    suite::FieldSplitter fields(QLatin1Char(';'), suite::SplitRule::Loose);
    // Consecutive lines mostly share their date: it is decoded once per day.
    QString decodedKey;
    DateTime decodedDate = 0;
    for (qsizetype i = start; i < raw.size(); ++i) {
        const QStringView line(raw[i]);
        const QStringView key = line.left(keyLength);
        const bool inLeft = hasLeft && (all || key == in.first);
        const bool inRight = hasRight && (all || key == in.second);
        // The pass runs to the end of the list, as a later day file may hold
        // samples of the period, but lines of other periods are not examined.
        if (!inLeft && !inRight)
            continue;
        try {
            fields.split(line);
            const QStringView date = fields.field(Date);
            if (date != decodedKey) {
                decodedKey = date.toString();
                decodedDate = DecodeDateKey(date);
            }
            DateTime x = decodedDate + SampleTimeOfDay(fields.field(Time));
            if (in.noDst)
                x = RemoveDST(x);
            if (dayMode)
                x -= std::trunc(x);
            if (inLeft) {
                const double v = CompareValue(in.left, fields);
                if (v > leftBound)
                    r.left.append(QPointF(x, v));
            }
            if (inRight) {
                const double v = CompareValue(in.right, fields);
                if (v > rightBound)
                    r.right.append(QPointF(x, v));
            }
        } catch (const suite::Error &e) {
            r.errors.append(kComparisonLineError + e.message());
        }
    }
    return r;
}

} // namespace lumora
