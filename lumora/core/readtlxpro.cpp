// Reader of the datawarehouse day files that a Danfoss TLX Pro inverter
// uploads, one file per day (layout in common/dayfile.h).

#include "readers.h"

#include "convert.h"
#include "dayfile.h"
#include "errors.h"
#include "fields.h"
#include "readsupport.h"
#include "textfile.h"
#include "texts.h"

#include <algorithm>
#include <vector>

namespace lumora {

namespace {

// Field positions of a data line after loose splitting: the blank inside
// TIMESTAMP makes date and time two fields, so every later column stands one
// field further than its column number.
enum DataField : qsizetype {
    fInterval = 0,
    fDate = 1,
    fTime = 2,
    fPowerAC = 4,
    fDayEnergy = 5,
    fTemperature = 6,
    fVoltageAC = 7,
    fFrequency = 12,
    fVoltageDC1 = 13,
    fCurrentDC1 = 14,
    fVoltageDC2 = 15,
    fCurrentDC2 = 16,
    fVoltageDC3 = 17,
    fCurrentDC3 = 18,
    fErrorCode = 20,
    fInsulation = 31,
};

// A data line has more fields than this; shorter lines in the data block are
// skipped.
constexpr qsizetype kDataFieldsAbove = 30;
// The definition line has more fields than this; the blank in
// "Inverter Type" puts the type at field 3 and the serial at field 4.
constexpr qsizetype kDefinitionFieldsAbove = 4;
constexpr qsizetype kDefinitionType = 3;
constexpr qsizetype kDefinitionSerial = 4;
// The first E_DAY of a later day becomes the day-start offset only when its
// file is longer than this (a file of a few lines is a fragment, not a day).
constexpr qsizetype kOffsetMinLines = 10;
// E_DAY texts longer than this (points removed) are garbage the inverter
// writes now and then; they count as 0.
constexpr qsizetype kDayEnergyMaxDigits = 7;
// P_AC texts this long or longer are garbage too; the sample is dropped.
constexpr qsizetype kPowerMaxChars = 8;
// At night the inverter writes F_AC as a short value such as "0".
constexpr qsizetype kNightFrequencyMaxChars = 3;

// E_DAY in Wh: the kWh text with every point removed. Throws ConversionError
// when the digits are no integer (an empty field among them).
int dayEnergyWh(QStringView field)
{
    char16_t digits[kDayEnergyMaxDigits];
    qsizetype n = 0;
    for (QChar c : field) {
        if (c == u'.')
            continue;
        if (n == kDayEnergyMaxDigits)
            return 0;
        digits[n++] = c.unicode();
    }
    return suite::toInt(QStringView(digits, n));
}

// Builds RawDataRecord lines in one reusable buffer.
//
// The record's decimals become scaled integers by three replacements on the
// whole line, in this order: ";0." -> ";" (a leading zero goes with its
// point), every "." removed, ";000" -> ";0"; each runs once from the left
// over the result of the one before, so "0.00" ends as "00" and "0.000" as
// "0". Every ";" of the line is a field separator and no field holds one, so
// no occurrence spans two fields and the replacements come out the same when
// each field is treated as it is appended; that spares two passes over
// every line.
class SampleBuilder {
public:
    // Makes room for a line of up to the given length; the appends below
    // then write without further tests.
    void start(qsizetype maxLength)
    {
        if (qsizetype(m_buf.size()) < maxLength)
            m_buf.resize(size_t(2 * maxLength));
        m_out = m_buf.data();
    }
    // The date; it has no ";" before it, so only its points go.
    void first(QStringView text) { appendWithoutPoints(text); }
    void field(QStringView text)
    {
        *m_out++ = u';';
        if (text.size() >= 2 && text[0] == u'0' && text[1] == u'.')
            text = text.mid(2);
        char16_t *from = m_out;
        appendWithoutPoints(text);
        if (m_out - from >= 3 && from[0] == u'0' && from[1] == u'0' && from[2] == u'0') {
            std::copy(from + 3, m_out, from + 1);
            m_out -= 2;
        }
    }
    // A number has neither point nor leading zeros, so nothing to replace.
    void field(qint64 value)
    {
        *m_out++ = u';';
        char16_t digits[24];
        int n = 0;
        const bool negative = value < 0;
        quint64 v = negative ? quint64(0) - quint64(value) : quint64(value);
        do {
            digits[n++] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (negative)
            *m_out++ = u'-';
        while (n > 0)
            *m_out++ = digits[--n];
    }

    QStringView finish() const { return QStringView(m_buf.data(), qsizetype(m_out - m_buf.data())); }

    // Room a number takes: sign and 19 digits.
    static constexpr qsizetype kNumberLength = 20;

private:
    void appendWithoutPoints(QStringView text)
    {
        // Fields are a few characters long: a plain loop beats a search call.
        const char16_t *p = text.utf16();
        const qsizetype n = text.size();
        char16_t *out = m_out;
        for (qsizetype r = 0; r < n; ++r) {
            *out = p[r];
            out += p[r] != u'.';
        }
        m_out = out;
    }

    std::vector<char16_t> m_buf;
    char16_t *m_out = nullptr;
};

class TlxProReader {
public:
    TlxProReader(SampleList &rawData, ReportSink &sink, const ReaderOptions &options)
        : m_rawData(rawData), m_sink(sink), m_options(options), m_splitter(QLatin1Char(';'), suite::SplitRule::Loose)
    {
    }

    void readFile(const QString &path)
    {
        m_sink.setStatus(2, path);
        suite::readFileBytes(path, m_bytes);
        suite::decodeText(m_bytes, m_text);
        m_longFile = suite::countLines(m_text, kOffsetMinLines + 1) > kOffsetMinLines;
        suite::LineReader lines(m_text);
        for (QStringView line; lines.next(line);) {
            // Only marker lines start with "["; the test spares the string
            // compares on every data line.
            const bool marker = !line.isEmpty() && line.front() == u'[';
            if (marker && line == suite::dayfile::kDefEnd) {
                m_inDefinition = false;
                continue;
            }
            if (marker && line == suite::dayfile::kDataEnd) {
                m_inData = false;
                break;
            }
            if (m_inDefinition && m_splitter.split(line, readsupport::kFieldsRead) > kDefinitionFieldsAbove) {
                m_sink.setStatus(0, m_splitter[kDefinitionType].toString());
                m_sink.setStatus(1, m_splitter[kDefinitionSerial].toString());
            }
            if (m_inData && m_splitter.split(line, readsupport::kFieldsRead) > kDataFieldsAbove
                && m_splitter[fInterval] != u"INTERVAL") {
                try {
                    dataLine(line);
                } catch (const suite::Error &e) {
                    throw suite::ConversionError(readsupport::lineFormatError(path, lines.lineNumber(), e.message()));
                }
            }
            // The markers are tested after the content rules, so a marker is
            // never taken as content of the block it opens.
            if (marker && line == suite::dayfile::kDataStart)
                m_inData = true;
            else if (marker && line == suite::dayfile::kDefStart)
                m_inDefinition = true;
        }
    }

private:
    void dataLine(QStringView line)
    {
        const suite::FieldSplitter &f = m_splitter;
        // The date is the sample's day key and the time its place in the
        // day: a day or a time that does not exist is no sample. A date like
        // the one before has passed the test already.
        const QStringView date = f[fDate];
        if (date != m_previousDate && !readsupport::isDateKey(date))
            throw suite::ConversionError(QStringLiteral("\"%1\" is not a date").arg(date));
        if (!readsupport::isClockTime(f[fTime]))
            throw suite::ConversionError(QStringLiteral("\"%1\" is not a time").arg(f[fTime]));
        qint64 energy = dayEnergyWh(f[fDayEnergy]);

        // Day start: the inverter may still report yesterday's total in the
        // first samples of the morning. For every day after the first of this
        // call its first E_DAY is taken as offset, until the counter drops
        // below it (the inverter has reset it) and the raw values hold again.
        if (date != m_previousDate) {
            m_offset = 0;
            if (!m_previousDate.isEmpty() && energy > 0 && m_longFile)
                m_offset = energy;
            m_previousDate = date.toString();
        }
        if (energy > 0 && energy < m_offset)
            m_offset = 0;
        if (energy >= m_offset)
            energy -= m_offset;

        const QStringView power = f[fPowerAC];
        const bool night = f[fFrequency].size() <= kNightFrequencyMaxChars;
        if (power.size() < kPowerMaxChars && (!night || m_options.noReduction)) {
            // The sample's fields after P_AC and E_DAY, up to R_DC.
            static constexpr qsizetype kCopied[] = {fTemperature, fVoltageDC1, fCurrentDC1, fVoltageDC2, fCurrentDC2,
                                                    fVoltageDC3,  fCurrentDC3, fVoltageAC,  fFrequency,  fInterval};
            // Lines that end before R_DC get an insulation resistance of 0.
            const QStringView insulation = f.count() > fInsulation ? f[fInsulation] : QStringView(u"0");
            const QStringView code = f[fErrorCode];
            qsizetype length =
                date.size() + 5 + power.size() + SampleBuilder::kNumberLength + insulation.size() + code.size() + 16;
            for (qsizetype i : kCopied)
                length += f[i].size();
            m_sample.start(length);
            m_sample.first(date);
            m_sample.field(f[fTime].left(5));
            m_sample.field(power);
            m_sample.field(energy);
            for (qsizetype i : kCopied)
                m_sample.field(f[i]);
            m_sample.field(insulation);
            m_sample.field(code);
            const QStringView sample = m_sample.finish();
            // Only inside quotes can a field hold a ";", which would shift
            // the fields of the sample.
            if (line.contains(u'"'))
                readsupport::requireWholeRecord(sample);
            m_rawData.append(sample);
        }

        const QStringView code = f[fErrorCode];
        if (code != u"0") {
            const QString message = date.toString() + QLatin1Char(' ') + f[fTime].toString() + QStringLiteral("h - ")
                                    + res::rserrorinv + QStringLiteral(": Code ") + code.toString();
            m_sink.setStatus(2, message);
            m_sink.protocol(message);
        }
    }

    SampleList &m_rawData;
    ReportSink &m_sink;
    const ReaderOptions &m_options;
    suite::FieldSplitter m_splitter;
    SampleBuilder m_sample;
    QByteArray m_bytes;
    QString m_text;
    bool m_longFile = false; // the file being read has more than kOffsetMinLines lines

    // Carried from one file to the next within a call: a file that ends
    // without "[wr_ende]" leaves its data block open into the next file.
    qint64 m_offset = 0;
    bool m_inDefinition = false;
    bool m_inData = false;
    QString m_previousDate;
};

} // namespace

void ReadTLXProFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options)
{
    TlxProReader reader(rawData, sink, options);
    for (qsizetype i = 0; i < files.size(); ++i) {
        reader.readFile(files[i]);
        sink.setProgress(int(i));
        sink.processEvents();
    }
}

} // namespace lumora
