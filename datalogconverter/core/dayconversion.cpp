#include "dayconversion.h"

#include "convert.h"
#include "dayfile.h"
#include "numfmt.h"

namespace dlconv {

namespace {

// The fields of one split data line. A line needs only more than 50 fields to
// count as data, yet the conversion reads up to field 55: fields the line does
// not have read as empty.
class DataFields {
public:
    explicit DataFields(const DatalogFields &fields, qsizetype count)
    {
        m_fields.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            m_fields.append(RemoveQuotes(fields[i]));
    }
    QString operator()(int i) const { return i < m_fields.size() ? m_fields[i] : QString(); }

private:
    QStringList m_fields;
};

// The day energy is the sum of three fields, each of which may hold any
// 64-bit number; a sum beyond 64 bits is no energy.
qint64 dayEnergy(const DataFields &f, int lineIndex)
{
    qint64 sum = 0;
    for (int i : {27, 28, 29}) {
        if (__builtin_add_overflow(sum, GetIntValue(f(i)), &sum))
            throw DatalogError(QStringLiteral("Day not converted: on line %1 of the datalog the day energy, the "
                                              "sum of fields 27 to 29, is too large.")
                                   .arg(lineIndex + 1));
    }
    return sum;
}

// The serial number fills the SERIAL column of every data line. Lumora's
// reader also ends a field at a blank, so a blank in it would shift every
// later column; the datawarehouse's own serials have none.
QString serialWithoutBlanks(const QString &serial)
{
    QString out = serial;
    out.remove(QLatin1Char(' '));
    return out;
}

QString timeOfDay(suite::DateTime time)
{
    return suite::formatDateTime(u"hh:nn:ss", time);
}

QStringList dataLine(const DataFields &f, qint64 energy, bool s0, const QString &interval, const QString &day,
                     suite::DateTime time, const QString &serial)
{
    // In the S0 layout the inverter's tooling writes the values without the
    // extra decimals, and every field from 46 on stands one place later.
    const int shift = s0 ? 1 : 0;
    auto strip = [&](int i, int n) { return s0 ? f(i) : StripLastChars(f(i), n); };
    auto integer = [&](int i) { return GetIntegerPart(f(i)); };
    auto integerStd = [&](int i) { return s0 ? f(i) : GetIntegerPart(f(i)); };
    const QString frequency = s0 ? StripLastChars(f(35), 1) : StripLastChars(f(35), 4);

    return {
        interval,                                      // INTERVAL
        day + QLatin1Char(' ') + timeOfDay(time),      // TIMESTAMP
        serial,                                        // SERIAL
        integerStd(26),                                // P_AC
        FormatKWh(energy),                             // E_DAY
        integerStd(40),                                // T_WR
        integer(17),                                   // U_AC
        integer(16),                                   // U_AC_1
        integer(17),                                   // U_AC_2
        integer(18),                                   // U_AC_3
        strip(20, 3),                                  // I_AC
        frequency,                                     // F_AC
        strip(4, 5),                                   // U_DC_1
        strip(7, 3),                                   // I_DC_1
        strip(5, 5),                                   // U_DC_2
        strip(8, 3),                                   // I_DC_2
        strip(6, 5),                                   // U_DC_3
        strip(9, 3),                                   // I_DC_3
        s0 ? f(49 + shift) : integer(49),              // S
        f(50 + shift),                                 // E_WR
        QStringLiteral("0"),                           // M_WR
        strip(19, 3),                                  // I_AC_1
        strip(20, 3),                                  // I_AC_2
        strip(21, 3),                                  // I_AC_3
        integer(22),                                   // P_AC_1
        integer(23),                                   // P_AC_2
        integer(24),                                   // P_AC_3
        frequency,                                     // F_AC_1
        frequency,                                     // F_AC_2
        frequency,                                     // F_AC_3
        QStringLiteral("0"),                           // R_DC
        QStringLiteral("1000"),                        // PC
        QStringLiteral("0.0"),                         // PCS
        QStringLiteral("0"),                           // PCS_LL
        s0 ? f(54 + shift) : StripLastChars(f(54), 2), // COS_PHI
        QStringLiteral("0"),                           // COS_PHI_LL
        QStringLiteral("0"),                           // S_COS_PHI
    };
}

// Lines are checked at load; a time that still does not convert (a line
// without a date after the day's last line) gives no step.
bool tryLineTime(QStringView line, suite::DateTime &time)
{
    try {
        time = GetLineTime(line);
        return true;
    } catch (const suite::ConversionError &) {
        return false;
    }
}

} // namespace

QString GetIntegerPart(QStringView text)
{
    if (text.size() >= 2) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        return (dot < 0 ? text : text.first(dot)).toString();
    }
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'))
        return text.toString();
    return {};
}

QString StripLastChars(QStringView text, int n)
{
    if (text.size() <= n)
        return {};
    return text.first(text.size() - n).toString();
}

qint64 GetIntValue(QStringView text)
{
    qint64 value = 0;
    return suite::tryToInt64(GetIntegerPart(text), value) ? value : 0;
}

QString FormatKWh(qint64 wh)
{
    // The sign stays in front: the digits alone are padded and split. The
    // magnitude is taken unsigned, since the smallest value has no positive
    // counterpart.
    const bool negative = wh < 0;
    QString digits = QString::number(negative ? quint64(0) - quint64(wh) : quint64(wh));
    if (digits.size() < 4)
        digits = QString(4 - digits.size(), QLatin1Char('0')) + digits;
    digits.insert(digits.size() - 3, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString FindInterval(const Datalog &log, const QString &day)
{
    const QList<int> lines = log.dayLines.value(day);
    for (int i : lines) {
        if (i + 1 >= log.lines.size())
            break;
        suite::DateTime now = 0.0;
        suite::DateTime next = 0.0;
        if (!tryLineTime(log.lines[i], now) || !tryLineTime(log.lines[i + 1], next))
            continue;
        const qint64 step = suite::roundHalfEven((next - now) * 86400.0);
        if (step > 0)
            return QString::number(step);
    }
    return QStringLiteral("600");
}

bool IsValidAccountName(const QString &account)
{
    return !account.isEmpty() && !account.contains(QLatin1Char('/')) && !account.contains(QLatin1Char('\\'));
}

QString DayFileName(const QString &account, const QString &day)
{
    // day is "yyyy-mm-dd"; the name wants YYMMDD.
    return account + QLatin1Char('-') + day.mid(2, 2) + day.mid(5, 2) + day.mid(8, 2) + QStringLiteral("000000");
}

DayFile BuildDayFile(const Datalog &log, const QString &day, const QString &account)
{
    namespace df = suite::dayfile;
    DayFile out;
    if (day.isEmpty())
        return out;
    out.fileName = DayFileName(account, day);
    const QString yyyymmdd = QString(day).remove(QLatin1Char('-'));
    const QString serial = serialWithoutBlanks(log.serial);
    out.lines << df::identificationLine(yyyymmdd, account, log.inverterType) << df::kDefStart
              << df::definitionLine(serial, log.inverterType) << df::kDefEnd << df::kDataStart << df::kColumnLine;

    const QString interval = FindInterval(log, day);
    DatalogFields split;
    for (int i : log.dayLines.value(day)) {
        const qsizetype count = split.split(log.lines[i]);
        if (!split.isDataLine())
            continue;
        const DataFields fields(split, count);
        suite::DateTime time = 0.0;
        tryLineTime(log.lines[i], time);
        const QString line =
            dataLine(fields, dayEnergy(fields, i), log.s0Layout, interval, day, time, serial).join(df::kSeparator);
        // A value holding the separator would shift every later column.
        if (line.count(df::kSeparator) != df::kColumnCount - 1)
            throw DatalogError(QStringLiteral("Day not converted: line %1 of the datalog holds a value with \"%2\", "
                                              "the separator of the day file.")
                                   .arg(i + 1)
                                   .arg(df::kSeparator));
        out.lines << line;
        ++out.dataLineCount;
    }
    out.lines << df::kDataEnd;
    return out;
}

} // namespace dlconv
