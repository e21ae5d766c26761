#include "convert.h"
#include "errors.h"
#include "fields.h"
#include "model.h"
#include "numfmt.h"
#include "readers.h"
#include "readsupport.h"
#include "textfile.h"

#include <QFileInfo>

#include <array>

namespace lumora {

namespace {

using suite::FieldSplitter;
using suite::toInt;

// A Kaco Powador export folder holds a year file "YYYY.*" naming the
// inverter, month files "YYYYMM.*" with the energy of each day, and day
// files "YYYYMMDD.*" with the samples. The reader tells them apart by the
// length of the name.
enum class KacoFile { Year, Month, Day, Other };

KacoFile kindOf(const QString &baseName)
{
    switch (baseName.size()) {
    case 4:
        return KacoFile::Year;
    case 6:
        return KacoFile::Month;
    case 8:
        return KacoFile::Day;
    default:
        return KacoFile::Other;
    }
}

// The Kaco line tests look at two fixed positions: "dd/mm/yyyy" in a month
// file, "hh:mm:ss" in a day file. A line too short to hold the first test
// character (an empty line among them) is not a line of the file's format.
bool isLineOfKind(QStringView line, QChar mark)
{
    if (line.size() < 3)
        throw suite::FieldError(QStringLiteral("line too short"));
    if (line[2] != mark)
        return false;
    if (line.size() < 6)
        throw suite::FieldError(QStringLiteral("line too short"));
    return line[5] == mark;
}

// The date of a month-file line, "dd/mm/yyyy" at its start, must be a day of
// the calendar; its day number indexes the month table.
int monthLineDay(QStringView line)
{
    using readsupport::digitsAt;
    const int day = digitsAt(line, 0, 2);
    if (!readsupport::isCalendarDay(digitsAt(line, 6, 4), digitsAt(line, 3, 2), day))
        throw suite::ConversionError(QStringLiteral("\"%1\" is not a date").arg(line.left(10)));
    return day;
}

// A day file is named after its day, "YYYYMMDD"; a day that does not exist
// would make a day of its own.
bool namesADay(QStringView baseName)
{
    using readsupport::digitsAt;
    return readsupport::isCalendarDay(digitsAt(baseName, 0, 4), digitsAt(baseName, 4, 2), digitsAt(baseName, 6, 2));
}

// The day energy in watt-seconds is compared with the month figure times
// 3600, which must stay within 64 bits.
constexpr qint64 kWattSecondsPerWh = 3600;

class KacoReader {
public:
    KacoReader(SampleList &rawData, ReportSink &sink) : m_rawData(rawData), m_sink(sink) {}

    void ReadKacoYearFile(const QString &path)
    {
        const QStringList lines = suite::readTextLines(path);
        if (lines.size() < 2 || m_fields.split(lines[1], readsupport::kFieldsRead) < 2)
            throw suite::FieldError(readsupport::fileFormatError(path)
                                    + QStringLiteral(": the second line does not name the inverter"));
        m_sink.setStatus(0, m_fields[0].toString());
        m_sink.setStatus(1, m_fields[1].toString());
    }

    void ReadKacoMonthFile(const QString &path, const QString &baseName)
    {
        // Until the file has been read whole, no day file may be held to a
        // half-filled table.
        m_monthKey.clear();
        m_monthTable.fill(0);
        const QString text = suite::readText(path);
        suite::LineReader lines(text);
        try {
            for (QStringView line; lines.next(line);) {
                if (!isLineOfKind(line, u'/'))
                    continue;
                const int day = monthLineDay(line);
                const qint64 energy = suite::toInt64(line.mid(11));
                readsupport::checkedMul(energy, kWattSecondsPerWh);
                m_monthTable[size_t(day)] = energy;
            }
        } catch (const suite::Error &e) {
            m_sink.reportError(readsupport::lineFormatError(baseName, lines.lineNumber(), e.message()));
            return;
        }
        m_monthKey = baseName.left(6);
    }

    void ReadKacoDayFile(const QString &path, const QString &baseName)
    {
        const QString text = suite::readText(path);
        const bool monthKnown = baseName.left(6) == m_monthKey;
        if (!namesADay(baseName)) {
            m_sink.reportError(readsupport::fileFormatError(baseName));
            return;
        }
        suite::LineReader lines(text);
        qsizetype appended = 0;
        try {
            const int day = readsupport::digitsAt(baseName, 6, 2);
            const qint64 dayTotal = m_monthTable[size_t(day)];
            const QString date = baseName.left(4) + u'-' + baseName.mid(4, 2) + u'-' + baseName.mid(6, 2);
            // Energy of the day so far in watt-seconds: whole numbers keep
            // the sum exact over any number of samples.
            qint64 energy = 0;
            for (QStringView line; lines.next(line);) {
                if (!isLineOfKind(line, u':'))
                    continue;
                // The export writes decimals with "."; without it the values
                // are the scaled integers of a sample (345.6 V -> 3456).
                const QString s = readsupport::withoutChar(line, u'.');
                if (m_fields.split(s, readsupport::kFieldsRead) < 16)
                    throw suite::FieldError(QStringLiteral("sample line too short"));
                const int time = readsupport::parseTimeOfDay(m_fields[0]);
                const int interval = readsupport::sampleInterval(m_previousTime, time);
                energy = readsupport::checkedAdd(energy, qint64(toInt(m_fields[14])) * interval);
                // The month file's figure is the inverter's own count of the
                // day; the integration must not run past it.
                if (dayTotal > 0 && monthKnown && energy > dayTotal * kWattSecondsPerWh)
                    energy = dayTotal * kWattSecondsPerWh;
                const qint64 gridSum = qint64(toInt(m_fields[7])) + toInt(m_fields[9]) + toInt(m_fields[11]);
                QString sample = date;
                sample += u';';
                sample += readsupport::formatHourMinute(time);
                sample += u';';
                sample += m_fields[14];
                sample += u';';
                sample += QString::number(readsupport::wattSecondsToWh(energy));
                sample += u';';
                sample += QString::number(suite::roundHalfEven(toInt(m_fields[15]) / 10.0));
                sample += u';';
                sample += m_fields[1];
                sample += u';';
                // Currents come in 10 mA steps.
                sample += QString::number(toInt(m_fields[2].toString() + u'0'));
                sample += u';';
                sample += m_fields[4];
                sample += u';';
                sample += QString::number(toInt(m_fields[5].toString() + u'0'));
                sample += QLatin1String(";0;0;");
                // Mean of the three phase voltages (0.1 V each) in V.
                sample += QString::number(suite::roundHalfEven(double(gridSum) / 30.0));
                sample += QLatin1String(";5000;");
                sample += QString::number(interval);
                sample += QLatin1String(";0;0");
                readsupport::requireWholeRecord(sample);
                m_rawData.append(sample);
                ++appended;
                m_previousTime = time;
            }
            if (monthKnown && appended > 0)
                raiseToDayTotal(dayTotal);
        } catch (const suite::Error &e) {
            m_sink.reportError(readsupport::lineFormatError(baseName, lines.lineNumber(), e.message()));
        }
    }

private:
    // A day whose integration falls short of the month file's figure ends
    // on that figure: its last sample gets the day total.
    void raiseToDayTotal(qint64 dayTotal)
    {
        QStringList last = std::as_const(m_rawData).last().toString().split(u';');
        if (last.size() <= record::E_DAY)
            throw suite::FieldError(QStringLiteral("sample line too short"));
        if (suite::toInt64(last[record::E_DAY]) < dayTotal) {
            last[record::E_DAY] = QString::number(dayTotal);
            m_rawData.replace(m_rawData.size() - 1, last.join(u';'));
        }
    }

    SampleList &m_rawData;
    ReportSink &m_sink;
    FieldSplitter m_fields{u';', suite::SplitRule::Strict};
    // Energy of each day of the month file read last (index = day 1..31), Wh,
    // and that file's "YYYYMM"; empty while no month file was read whole.
    std::array<qint64, 32> m_monthTable{};
    QString m_monthKey;
    // Time of day of the last sample, carried from one day file to the next.
    int m_previousTime = 0;
};

} // namespace

void ReadKacoFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options)
{
    // Kaco samples are never dropped: there are no night lines to reduce.
    Q_UNUSED(options);
    KacoReader reader(rawData, sink);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &path = files[i];
        sink.setStatus(2, path);
        const QString baseName = QFileInfo(path).completeBaseName();
        switch (kindOf(baseName)) {
        case KacoFile::Year:
            reader.ReadKacoYearFile(path);
            break;
        case KacoFile::Month:
            reader.ReadKacoMonthFile(path, baseName);
            break;
        case KacoFile::Day:
            reader.ReadKacoDayFile(path, baseName);
            break;
        case KacoFile::Other:
            break;
        }
        sink.setProgress(int(i));
        sink.processEvents();
    }
}

} // namespace lumora
