#include "readsma.h"

#include "convert.h"
#include "errors.h"
#include "readsupport.h"
#include "textfile.h"

namespace lumora::sma {

namespace {

using suite::FieldSplitter;

// The export puts the inverter's type or name behind the last ";" of the
// line after its "SN: " heading, and its serial number into field 1 of the
// line after that. The reader given stands on the heading and is not moved.
void readHeader(suite::LineReader lines, const QString &path, FieldSplitter &fields, ReportSink &sink)
{
    sink.setStatus(0, QString());
    const qsizetype headerLine = lines.lineNumber();
    QStringView nameLine, serialLine;
    if (!lines.next(nameLine) || !lines.next(serialLine))
        throw suite::FieldError(
            readsupport::fileFormatError(path)
            + QStringLiteral(": the heading in line %1 lacks the two lines that name the inverter").arg(headerLine));
    sink.setStatus(0, nameLine.mid(nameLine.lastIndexOf(u';') + 1).toString());
    if (fields.split(serialLine, readsupport::kFieldsRead) < 2)
        throw suite::FieldError(readsupport::fileFormatError(path)
                                + QStringLiteral(": line %1 holds no serial number").arg(lines.lineNumber()));
    sink.setStatus(1, fields[1].toString());
}

bool startsWithDigit(const QString &s)
{
    return !s.isEmpty() && s[0] >= u'0' && s[0] <= u'9';
}

// The export writes the date as dd?mm?yyyy with any separator; it must be a
// day of the calendar.
QString sampleDate(QStringView text)
{
    using readsupport::digitsAt;
    if (text.size() < 10
        || !readsupport::isCalendarDay(digitsAt(text, 6, 4), digitsAt(text, 3, 2), digitsAt(text, 0, 2)))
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

void readSmaFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options,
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
        const QString text = suite::readText(path);
        suite::LineReader lines(text);
        for (QStringView line; lines.next(line);) {
            // The "," are decimal commas of fixed-width values: without them
            // "23,5" reads as the scaled integer 235.
            const QString s = readsupport::withoutChar(line, u',');
            if (fields.split(s, readsupport::kFieldsRead) < 2)
                continue;
            if (line.contains(QLatin1String("SN: "))) {
                readHeader(lines, path, fields, sink);
                continue;
            }
            if (s.size() <= format.maxIgnoredLength() || !startsWithDigit(s))
                continue;
            try {
                const int time = parseTimeOfDay(fields[1]);
                const QString date = sampleDate(fields[0]);
                const int interval = readsupport::sampleInterval(previousTime, time);
                format.beginSample(fields);
                const qint64 power = format.power(fields);
                if (power < 1 && !options.noReduction) {
                    previousTime = time;
                    continue;
                }
                QString sample = date;
                sample += u';';
                sample += readsupport::formatHourMinute(time);
                sample += u';';
                sample += format.sampleValues(fields, power);
                sample += u';';
                sample += QString::number(interval);
                sample += QLatin1String(";0;0");
                readsupport::requireWholeRecord(sample);
                rawData.append(sample);
                previousTime = time;
            } catch (const suite::Error &e) {
                // One bad line costs only itself; the previous time stays,
                // so the next good line measures its interval from the last
                // good one.
                sink.reportError(readsupport::lineFormatError(path, lines.lineNumber(), e.message()));
            }
        }
        sink.setProgress(int(fileIndex));
        sink.processEvents();
    }
}

} // namespace lumora::sma
