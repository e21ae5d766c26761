#include "readsma.h"

#include "convert.h"
#include "errors.h"
#include "readsupport.h"
#include "textfile.h"

namespace lumora::sma {

namespace {

using suite::FieldSplitter;

const QString kFormatError = QStringLiteral("Format error in file ");

// The export puts the inverter's type or name behind the last ";" of the
// line after its "SN: " heading, and its serial number into field 1 of the
// line after that.
void readHeader(const QStringList &lines, qsizetype headerIndex, const QString &path, FieldSplitter &fields,
                ReportSink &sink)
{
    sink.setStatus(0, QString());
    if (headerIndex + 2 >= lines.size())
        throw suite::FieldError(kFormatError + path + QStringLiteral(": the heading in line %1 lacks the two lines "
                                                                     "that name the inverter")
                                                          .arg(headerIndex + 1));
    const QString &nameLine = lines[headerIndex + 1];
    sink.setStatus(0, nameLine.mid(nameLine.lastIndexOf(u';') + 1));
    if (fields.split(lines[headerIndex + 2]) < 2)
        throw suite::FieldError(kFormatError + path
                                + QStringLiteral(": line %1 holds no serial number").arg(headerIndex + 3));
    sink.setStatus(1, fields[1].toString());
}

bool startsWithDigit(const QString &s) { return !s.isEmpty() && s[0] >= u'0' && s[0] <= u'9'; }

// The export writes the date as dd?mm?yyyy with any separator.
QString sampleDate(QStringView text)
{
    if (text.size() < 10)
        throw suite::ConversionError(QStringLiteral("\"%1\" is not a date").arg(text));
    QString date;
    date.reserve(10);
    date += text.mid(6, 4);
    date += u'-';
    date += text.mid(3, 2);
    date += u'-';
    date += text.mid(0, 2);
    return date;
}

} // namespace

void readSmaFiles(const QStringList &files, QStringList &rawData, ReportSink &sink, const ReaderOptions &options,
                  SmaFormat &format)
{
    using readsupport::parseTimeOfDay;
    FieldSplitter fields(u';', suite::SplitRule::Loose);
    // Time of day of the last sample handled; the first sample of a pass is
    // measured from midnight.
    int previousTime = 0;

    for (qsizetype fileIndex = 0; fileIndex < files.size(); ++fileIndex) {
        const QString &path = files[fileIndex];
        sink.setStatus(2, path);
        const QStringList lines = suite::readTextLines(path);
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QString &line = lines[n];
            // The "," are decimal commas of fixed-width values: without them
            // "23,5" reads as the scaled integer 235.
            const QString s = readsupport::withoutChar(line, u',');
            if (fields.split(s) < 2)
                continue;
            if (line.contains(QLatin1String("SN: "))) {
                readHeader(lines, n, path, fields, sink);
                continue;
            }
            if (s.size() <= format.maxIgnoredLength() || !startsWithDigit(s))
                continue;
            try {
                const int time = parseTimeOfDay(fields[1]);
                const int interval = readsupport::sampleInterval(previousTime, time);
                format.beginSample(fields);
                const qint64 power = format.power(fields);
                if (power < 1 && !options.noReduction) {
                    previousTime = time;
                    continue;
                }
                QString sample = sampleDate(fields[0]);
                sample += u';';
                sample += readsupport::formatHourMinute(time);
                sample += u';';
                sample += format.sampleValues(fields, power);
                sample += u';';
                sample += QString::number(interval);
                sample += QLatin1String(";0;0");
                rawData.append(sample);
                previousTime = time;
            } catch (const suite::Error &) {
                // One bad line costs only itself; the previous time stays,
                // so the next good line measures its interval from the last
                // good one.
                sink.reportError(kFormatError + path);
            }
        }
        sink.setProgress(int(fileIndex));
        sink.processEvents();
    }
}

} // namespace lumora::sma
