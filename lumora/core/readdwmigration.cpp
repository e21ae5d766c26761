#include "convert.h"
#include "errors.h"
#include "fields.h"
#include "readers.h"
#include "texts.h"
#include "textfile.h"

namespace lumora {

namespace {

using suite::FieldSplitter;

// Field numbers of a data line of the tab-separated datawarehouse export.
enum DwField {
    DwTimestamp = 0, DwSerial = 1, DwType = 2, DwInterval = 4, DwPower = 5, DwEnergy = 6, DwTemperature = 7,
    DwGridVoltage = 8, DwFrequency = 10, DwUdc1 = 23, DwIdc1 = 24, DwUdc2 = 25, DwIdc2 = 26, DwUdc3 = 27,
    DwIdc3 = 28,
    // The export's error-code column. The column layout follows the
    // datawarehouse's own, shifted; the inverter's error code stands just
    // before the insulation resistance.
    DwErrorCode = 30, DwResistance = 31,
    DwMinFields = 31
};

// The first lines of the export are headings; the third is the first data
// line and also names the inverter.
constexpr qsizetype kIdentificationLine = 2;

// A frequency of four characters or fewer ("0,00", empty) is written while
// the inverter sleeps.
constexpr qsizetype kNightFrequencyLength = 4;

// The inverter's day counter may still show yesterday's total in the
// morning; a day file this short is taken as it is.
constexpr qsizetype kMinLinesForDayStart = 10;

QString trimmedBlanks(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin).toString();
}

} // namespace

QString StripQuotes(QStringView text)
{
    QString s = text.toString();
    s.replace(u'"', u' ');
    return trimmedBlanks(s);
}

void ReadDWMigrationFiles(const QStringList &files, QStringList &rawData, ReportSink &sink,
                          const ReaderOptions &options)
{
    FieldSplitter fields(u'\t', suite::SplitRule::Strict);
    QString previousDate;
    qint64 offset = 0;

    for (qsizetype fileIndex = 0; fileIndex < files.size(); ++fileIndex) {
        const QString &path = files[fileIndex];
        sink.setStatus(2, path);
        const QStringList lines = suite::readTextLines(path);
        if (lines.size() <= kIdentificationLine || fields.split(lines[kIdentificationLine]) <= DwType)
            throw suite::FieldError(
                QStringLiteral("Format error in file %1: line %2 does not name the inverter")
                    .arg(path)
                    .arg(kIdentificationLine + 1));
        sink.setStatus(1, StripQuotes(fields[DwSerial]));
        sink.setStatus(0, StripQuotes(fields[DwType]));

        for (qsizetype n = kIdentificationLine; n < lines.size(); ++n) {
            if (fields.split(lines[n]) < DwMinFields)
                continue;
            const QString timestamp = StripQuotes(fields[DwTimestamp]);
            // yyyy-mm-dd hh:mm:ss; the date is the sample's day key and
            // must be whole.
            if (timestamp.size() < 16)
                throw suite::ConversionError(
                    QStringLiteral("Format error in file %1: \"%2\" in line %3 is not a date and time")
                        .arg(path, timestamp)
                        .arg(n + 1));
            const QString date = timestamp.left(10);
            qint64 energy = suite::toInt64(QString(fields[DwEnergy].toString()).remove(u','));

            if (date != previousDate) {
                offset = 0;
                if (!previousDate.isEmpty() && energy > 0 && lines.size() > kMinLinesForDayStart)
                    offset = energy;
                previousDate = date;
            }
            // A counter below the offset has been reset by the inverter.
            if (energy > 0 && energy < offset)
                offset = 0;
            if (energy >= offset)
                energy -= offset;

            const QStringView errorCode = fields[DwErrorCode];
            const QString frequency = StripQuotes(fields[DwFrequency]);
            const bool night = frequency.size() <= kNightFrequencyLength;
            if (!night || options.noReduction) {
                QString sample = date;
                sample += u';';
                sample += timestamp.mid(11, 5);
                for (const QString &value :
                     {fields[DwPower].toString(), QString::number(energy), fields[DwTemperature].toString(),
                      fields[DwUdc1].toString(), fields[DwIdc1].toString(), fields[DwUdc2].toString(),
                      fields[DwIdc2].toString(), fields[DwUdc3].toString(), fields[DwIdc3].toString(),
                      fields[DwGridVoltage].toString(),
                      // A sleeping inverter may leave the frequency empty; a
                      // kept night sample still needs a number there.
                      frequency.isEmpty() ? QStringLiteral("0") : fields[DwFrequency].toString(),
                      fields[DwInterval].toString(),
                      // An export without the resistance column has no
                      // measurement of it.
                      fields.count() > DwResistance ? fields[DwResistance].toString() : QStringLiteral("0"),
                      errorCode.toString()}) {
                    sample += u';';
                    sample += value;
                }
                // Decimal commas: "0,123" A gives 123 mA, "230,5" V gives
                // 2305 in 0.1 V, "0,000" gives 0.
                sample.replace(QLatin1String(";0,"), QLatin1String(";"));
                sample.remove(u',');
                sample.replace(QLatin1String(";000"), QLatin1String(";0"));
                rawData.append(sample);
            }

            if (errorCode != u"0") {
                const QString message = date + u' ' + timestamp.mid(11, 8) + QLatin1String("h - ")
                                        + res::rserrorinv + QLatin1String(": Code ") + errorCode.toString();
                sink.setStatus(2, message);
                sink.protocol(message);
            }
        }
        sink.setProgress(int(fileIndex));
        sink.processEvents();
    }
}

} // namespace lumora
