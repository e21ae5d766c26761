// Reader of the datawarehouse day files that a Danfoss TLX Pro inverter
// uploads, one file per day (layout in common/dayfile.h).

#include "readtlxpro.h"

#include "convert.h"
#include "dayfile.h"
#include "errors.h"
#include "fields.h"
#include "parallel.h"
#include "readsupport.h"
#include "textfile.h"
#include "texts.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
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
// The definition line, split at ";" only, has more fields than this: the
// serial, "Inverter Type", the type and a fourth field (the serial again in
// the files this suite writes, the plant's name in the server's). Types and
// plant names hold blanks ("TLX Pro 10k", "Inverter Group"), so a blank must
// not end a field here.
constexpr qsizetype kDefinitionFieldsAbove = 3;
constexpr qsizetype kDefinitionSerial = 0;
constexpr qsizetype kDefinitionType = 2;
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

// What one file leaves to the next within a call.
struct CarriedState {
    bool inDefinition = false;
    // A file that ends without "[wr_ende]" leaves its data block open into
    // the next file.
    bool inData = false;
    QString previousDate; // day of the last sample; empty before the first
    qint64 offset = 0;    // day-start offset of E_DAY on that day
};

class TlxProReader {
public:
    TlxProReader(SampleList &rawData, ReportSink &sink, const ReaderOptions &options)
        : m_rawData(rawData), m_sink(sink), m_options(options), m_splitter(QLatin1Char(';'), suite::SplitRule::Loose),
          m_definition(QLatin1Char(';'), suite::SplitRule::Strict)
    {
    }

    const CarriedState &state() const { return m_state; }
    void setState(CarriedState state) { m_state = std::move(state); }

    // For a reader that starts within the file list without having read the
    // files before: its first sample is taken as the first of a day that
    // follows another day, as it is at the start of a usual day file. The
    // sample's date is kept (firstDate) so that the caller can check the
    // assumption once it knows the day really before.
    void assumeAnotherDayBefore() { m_assumeDayBefore = true; }
    const std::optional<QString> &firstDate() const { return m_firstDate; }

    void readFile(const QString &path)
    {
        m_sink.setStatus(2, path);
        suite::readFileBytes(path, m_bytes);
        suite::decodeText(m_bytes, m_text);
        m_longFile = suite::countLines(m_text, kOffsetMinLines + 1) > kOffsetMinLines;
        const qsizetype samplesBefore = m_rawData.size();
        // Data lines met while no data block is open: not read.
        qsizetype strayDataLines = 0;
        suite::LineReader lines(m_text);
        for (QStringView line; lines.next(line);) {
            // Only marker lines start with "["; the test spares the string
            // compares on every data line.
            const bool marker = !line.isEmpty() && line.front() == u'[';
            if (marker && line == suite::dayfile::kDefEnd) {
                m_state.inDefinition = false;
                continue;
            }
            if (marker && line == suite::dayfile::kDataEnd) {
                m_state.inData = false;
                break;
            }
            if (m_state.inDefinition && m_definition.split(line, readsupport::kFieldsRead) > kDefinitionFieldsAbove) {
                m_sink.setStatus(0, m_definition[kDefinitionType].toString());
                m_sink.setStatus(1, m_definition[kDefinitionSerial].toString());
            }
            if (m_state.inData) {
                if (m_splitter.split(line, readsupport::kFieldsRead) > kDataFieldsAbove
                    && m_splitter[fInterval] != u"INTERVAL") {
                    try {
                        dataLine(line);
                    } catch (const suite::Error &e) {
                        throw suite::ConversionError(
                            readsupport::lineFormatError(path, lines.lineNumber(), e.message()));
                    }
                }
            } else if (!marker && m_splitter.split(line, readsupport::kFieldsRead) > kDataFieldsAbove) {
                // Some of the server's files lack "[wr]": their column line
                // follows "[wr_def_end]" directly and opens the data block.
                // The archive takes the lines after it as that day's data
                // too, so the reader must not lose them.
                if (m_splitter[fInterval] == u"INTERVAL")
                    m_state.inData = true;
                else
                    ++strayDataLines;
            }
            // The markers are tested after the content rules, so a marker is
            // never taken as content of the block it opens.
            if (marker && line == suite::dayfile::kDataStart)
                m_state.inData = true;
            else if (marker && line == suite::dayfile::kDefStart)
                m_state.inDefinition = true;
        }
        // A day that vanishes from every view must not do so in silence.
        if (strayDataLines > 0 && m_rawData.size() == samplesBefore)
            m_sink.reportError(QStringLiteral("File ") + path
                               + QStringLiteral(" gives no sample: its data lines stand outside a data block (no "
                                                "\"[wr]\" or column line before them)"));
    }

private:
    void dataLine(QStringView line)
    {
        const suite::FieldSplitter &f = m_splitter;
        const QStringView date = f[fDate];
        bool newDay = date != m_state.previousDate;
        bool afterAnotherDay = !m_state.previousDate.isEmpty();
        if (m_assumeDayBefore) {
            m_firstDate = date.toString();
            m_assumeDayBefore = false;
            newDay = afterAnotherDay = true;
        }
        // The date is the sample's day key and the time its place in the
        // day: a day or a time that does not exist is no sample. A date like
        // the one before has passed the test already.
        if (newDay && !readsupport::isDateKey(date))
            throw suite::ConversionError(QStringLiteral("\"%1\" is not a date").arg(date));
        if (!readsupport::isClockTime(f[fTime]))
            throw suite::ConversionError(QStringLiteral("\"%1\" is not a time").arg(f[fTime]));
        qint64 energy = dayEnergyWh(f[fDayEnergy]);

        // Day start: the inverter may still report yesterday's total in the
        // first samples of the morning. For every day after the first of this
        // call its first E_DAY is taken as offset, until the counter drops
        // below it (the inverter has reset it) and the raw values hold again.
        qint64 &offset = m_state.offset;
        if (newDay) {
            offset = 0;
            if (afterAnotherDay && energy > 0 && m_longFile)
                offset = energy;
            m_state.previousDate = date.toString();
        }
        if (energy > 0 && energy < offset)
            offset = 0;
        if (energy >= offset)
            energy -= offset;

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
    suite::FieldSplitter m_definition;
    SampleBuilder m_sample;
    QByteArray m_bytes;
    QString m_text;
    bool m_longFile = false; // the file being read has more than kOffsetMinLines lines
    CarriedState m_state;
    bool m_assumeDayBefore = false;
    std::optional<QString> m_firstDate;
};

// Reads files [begin, end) one after the other, as a reading pass shows
// them: after each file its index as progress position, then pending events.
void readInOrder(TlxProReader &reader, const QStringList &files, qsizetype begin, qsizetype end, ReportSink &sink)
{
    for (qsizetype i = begin; i < end; ++i) {
        reader.readFile(files[i]);
        sink.setProgress(int(i));
        sink.processEvents();
    }
}

// Keeps what a reader tells the window, for a reader on another thread: the
// window's sink may only be called on the thread that runs the reading pass.
// The reader calls nothing but setStatus and protocol; progress and events
// belong to the loop over the files.
class CallRecorder : public ReportSink {
public:
    void setStatus(int panel, const QString &text) override { m_calls.push_back({panel, text}); }
    void protocol(const QString &line) override { m_calls.push_back({kProtocol, line}); }
    void reportError(const QString &message) override { m_calls.push_back({kError, message}); }
    void setProgressRange(int, int) override {}
    void setProgress(int) override {}
    void processEvents() override {}
    QDateTime now() const override { return QDateTime::currentDateTime(); }

    // Closes the calls of one file.
    void endFile() { m_fileEnds.push_back(m_calls.size()); }
    qsizetype filesStarted() const { return qsizetype(m_fileEnds.size()); }

    // Makes the calls of file k (in the order of endFile) on the sink.
    void replayFile(qsizetype k, ReportSink &sink) const
    {
        for (size_t i = k == 0 ? 0 : m_fileEnds[size_t(k - 1)]; i < m_fileEnds[size_t(k)]; ++i) {
            const Call &call = m_calls[i];
            if (call.panel == kProtocol)
                sink.protocol(call.text);
            else if (call.panel == kError)
                sink.reportError(call.text);
            else
                sink.setStatus(call.panel, call.text);
        }
    }

private:
    static constexpr int kProtocol = -1;
    static constexpr int kError = -2;
    struct Call {
        int panel; // status panel, or kProtocol / kError
        QString text;
    };
    std::vector<Call> m_calls;
    std::vector<size_t> m_fileEnds;
};

// A contiguous part of the file list read on a thread of its own, from the
// state a day file usually starts in, with what it read and told kept for
// the join.
class PartRead {
public:
    // The first part of a call starts from the true start state of the call;
    // every later one from no open block after another day.
    void read(const QStringList &files, qsizetype begin, qsizetype end, const ReaderOptions &options,
              bool firstPart)
    {
        m_begin = begin;
        m_assumed = !firstPart;
        TlxProReader reader(m_samples, m_calls, options);
        if (m_assumed)
            reader.assumeAnotherDayBefore();
        for (qsizetype i = begin; i < end; ++i) {
            try {
                reader.readFile(files[i]);
            } catch (...) {
                // The error ends the part as it ends the pass: the files
                // after it are not read.
                m_failure = std::current_exception();
                m_calls.endFile();
                break;
            }
            m_calls.endFile();
        }
        m_end = reader.state();
        m_firstDate = reader.firstDate();
    }

    // Whether the part read what reading in order from the given state, the
    // one the part before really ended in, reads: no block was open and the
    // first sample starts a new day after another day. A part without a
    // sample depends on the day before only through what it hands on.
    bool fits(const CarriedState &before) const
    {
        if (!m_assumed)
            return true;
        if (before.inDefinition || before.inData)
            return false;
        return !m_firstDate || (!before.previousDate.isEmpty() && before.previousDate != *m_firstDate);
    }

    // The state the part ends in when it fits the given one.
    CarriedState after(const CarriedState &before) const
    {
        CarriedState state = m_end;
        if (m_assumed && !m_firstDate) {
            state.previousDate = before.previousDate;
            state.offset = before.offset;
        }
        return state;
    }

    // Hands the samples on (moved, not copied) and makes the part's calls on
    // the sink in file order, each file's followed by its progress position
    // and pending events, as reading in order would; a failed file's calls
    // are followed by its error instead.
    void join(SampleList &rawData, ReportSink &sink)
    {
        // Into an empty list (a fresh pass) the first part's list moves
        // whole; the others are appended to it.
        if (rawData.isEmpty())
            rawData = std::move(m_samples);
        else
            rawData.append(std::move(m_samples));
        m_samples = SampleList();
        for (qsizetype k = 0; k < m_calls.filesStarted(); ++k) {
            m_calls.replayFile(k, sink);
            if (m_failure && k + 1 == m_calls.filesStarted())
                std::rethrow_exception(m_failure);
            sink.setProgress(int(m_begin + k));
            sink.processEvents();
        }
    }

private:
    qsizetype m_begin = 0;
    bool m_assumed = false;
    SampleList m_samples;
    CallRecorder m_calls;
    std::exception_ptr m_failure;
    CarriedState m_end;
    std::optional<QString> m_firstDate;
};

// Fewer files than this per part are read on one thread: starting a thread
// and joining its part costs about as much as reading a few day files.
constexpr qsizetype kMinFilesPerPart = 16;

} // namespace

void ReadTLXProFilesInParts(const QStringList &files, SampleList &rawData, ReportSink &sink,
                            const ReaderOptions &options, int parts)
{
    TlxProReader reader(rawData, sink, options);
    const qsizetype count = files.size();
    parts = int(std::clamp<qsizetype>(parts, 1, std::max<qsizetype>(1, count)));
    if (parts == 1) {
        readInOrder(reader, files, 0, count, sink);
        return;
    }

    const auto partBegin = [&](qsizetype part) { return count * part / parts; };
    std::vector<PartRead> reads(static_cast<size_t>(parts));
    // Each thread takes a run of parts; with more parts than cores a thread
    // reads several, each from its own assumed start.
    suite::parallelRanges(parts, 1, [&](int, qsizetype first, qsizetype last) {
        for (qsizetype p = first; p < last; ++p)
            reads[size_t(p)].read(files, partBegin(p), partBegin(p + 1), options, p == 0);
    });

    for (qsizetype p = 0; p < parts; ++p) {
        PartRead &part = reads[size_t(p)];
        if (part.fits(reader.state())) {
            const CarriedState after = part.after(reader.state());
            part.join(rawData, sink);
            reader.setState(after);
        } else {
            readInOrder(reader, files, partBegin(p), partBegin(p + 1), sink);
        }
    }
}

void ReadTLXProFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options)
{
    const qsizetype byFiles = std::max<qsizetype>(1, files.size() / suite::leastPart(kMinFilesPerPart));
    ReadTLXProFilesInParts(files, rawData, sink, options, int(std::min<qsizetype>(suite::coreCount(), byFiles)));
}

} // namespace lumora
