#include "convert.h"
#include "errors.h"
#include "fields.h"
#include "readers.h"
#include "readsupport.h"
#include "textfile.h"
#include "texts.h"

namespace lumora {

namespace {

using suite::FieldSplitter;

// Field numbers of a data line of the tab-separated datawarehouse export.
enum DwField {
    DwTimestamp = 0,
    DwSerial = 1,
    DwType = 2,
    DwInterval = 4,
    DwPower = 5,
    DwEnergy = 6,
    DwTemperature = 7,
    DwGridVoltage = 8,
    DwFrequency = 10,
    DwUdc1 = 23,
    DwIdc1 = 24,
    DwUdc2 = 25,
    DwIdc2 = 26,
    DwUdc3 = 27,
    DwIdc3 = 28,
    // The inverter's error code stands just before the insulation
    // resistance; the sample and the error report both take it from there.
    DwErrorCode = 30,
    DwResistance = 31,
    DwMinFields = 31
};

// The first lines of the export are headings; the third is the first data
// line and also names the inverter.
constexpr qsizetype kIdentificationLine = 2;

// A frequency of four characters or fewer ("0,00", empty) is written while
// the inverter sleeps.
constexpr qsizetype kNightFrequencyLength = 4;

// The inverter's day counter may still show yesterday's total in the
// morning, which then becomes the day's zero; a day file of at most this
// many lines is taken as it is.
constexpr qsizetype kMaxLinesWithoutDayStart = 10;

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

void ReadDWMigrationFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options)
{
    FieldSplitter fields(u'\t', suite::SplitRule::Strict);
    QString previousDate;
    qint64 offset = 0;

    for (qsizetype fileIndex = 0; fileIndex < files.size(); ++fileIndex) {
        const QString &path = files[fileIndex];
        sink.setStatus(2, path);
        const QString text = suite::readText(path);
        suite::LineReader lines(text);
        QStringView line;
        for (qsizetype n = 0; n <= kIdentificationLine; ++n) {
            if (!lines.next(line))
                break;
        }
        if (lines.lineNumber() <= kIdentificationLine || fields.split(line, readsupport::kFieldsRead) <= DwType)
            throw suite::FieldError(QStringLiteral("%1: line %2 does not name the inverter")
                                        .arg(readsupport::fileFormatError(path))
                                        .arg(kIdentificationLine + 1));
        sink.setStatus(1, StripQuotes(fields[DwSerial]));
        sink.setStatus(0, StripQuotes(fields[DwType]));
        const bool longFile = suite::countLines(text, kMaxLinesWithoutDayStart + 1) > kMaxLinesWithoutDayStart;
        const auto lineError = [&](const QString &what) {
            return suite::ConversionError(readsupport::lineFormatError(path, lines.lineNumber(), what));
        };

        // The identification line is the first data line.
        for (bool more = true; more; more = lines.next(line)) {
            if (fields.split(line, readsupport::kFieldsRead) < DwMinFields)
                continue;
            const QString timestamp = StripQuotes(fields[DwTimestamp]);
            // yyyy-mm-dd hh:mm[:ss]; the date is the sample's day key and
            // the time its place in the day, so both must exist.
            const QString date = timestamp.left(10);
            if (timestamp.size() < 16 || !readsupport::isDateKey(date)
                || !readsupport::isClockTime(QStringView(timestamp).mid(11)))
                throw lineError(QStringLiteral("\"%1\" is not a date and time").arg(timestamp));
            // The export writes kWh with a decimal comma and three decimals.
            qint64 energy = 0;
            const QString energyText = readsupport::withoutChar(fields[DwEnergy], u',');
            if (!suite::tryToInt64(energyText, energy))
                throw lineError(QStringLiteral("\"%1\" is an invalid integer").arg(energyText));

            if (date != previousDate) {
                offset = 0;
                if (!previousDate.isEmpty() && energy > 0 && longFile)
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
                sample += QStringView(timestamp).mid(11, 5);
                const auto add = [&sample](QStringView value) {
                    sample += u';';
                    sample += value;
                };
                add(fields[DwPower]);
                add(QString::number(energy));
                add(fields[DwTemperature]);
                add(fields[DwUdc1]);
                add(fields[DwIdc1]);
                add(fields[DwUdc2]);
                add(fields[DwIdc2]);
                add(fields[DwUdc3]);
                add(fields[DwIdc3]);
                add(fields[DwGridVoltage]);
                // A sleeping inverter may leave the frequency empty; a kept
                // night sample still needs a number there.
                add(frequency.isEmpty() ? QStringView(u"0") : fields[DwFrequency]);
                add(fields[DwInterval]);
                // An export without the resistance column has no measurement
                // of it.
                add(fields.count() > DwResistance ? fields[DwResistance] : QStringView(u"0"));
                add(errorCode);
                // Decimal commas: "0,123" A gives 123 mA, "230,5" V gives
                // 2305 in 0.1 V, "0,000" gives 0.
                sample.replace(QLatin1String(";0,"), QLatin1String(";"));
                sample.remove(u',');
                sample.replace(QLatin1String(";000"), QLatin1String(";0"));
                // Split at TABs, a value may hold a ";", which would shift
                // the sample's fields.
                try {
                    readsupport::requireWholeRecord(sample);
                } catch (const suite::Error &e) {
                    throw lineError(e.message());
                }
                rawData.append(sample);
            }

            if (errorCode != u"0") {
                const QString message = date + u' ' + timestamp.mid(11, 8) + QLatin1String("h - ") + res::rserrorinv
                                        + QLatin1String(": Code ") + errorCode.toString();
                sink.setStatus(2, message);
                sink.protocol(message);
            }
        }
        sink.setProgress(int(fileIndex));
        sink.processEvents();
    }
}

} // namespace lumora
