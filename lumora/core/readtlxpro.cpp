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
#include <bit>
#include <cstring>
#include <exception>
#include <optional>
#include <type_traits>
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
// A line of the data block is split no further than to R_DC: the fields
// after it are never read, and the tests on the number of fields (more
// than kDataFieldsAbove, more than fInsulation) come out the same.
constexpr qsizetype kDataFieldsRead = fInsulation + 1;
static_assert(kDataFieldsRead > kDataFieldsAbove + 1 && kDataFieldsRead <= readsupport::kFieldsRead);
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

// A file's text is read decoded (QStringView) or, where the file is ASCII,
// as its bytes (QLatin1StringView), which are then its characters; the
// routines below read either alike.
template <class View>
constexpr bool kBytes = std::is_same_v<View, QLatin1StringView>;

inline char16_t unit(QStringView text, qsizetype i)
{
    return text[i].unicode();
}
inline char16_t unit(QLatin1StringView text, qsizetype i)
{
    return static_cast<unsigned char>(text.data()[i]);
}
inline const char16_t *chars(QStringView text)
{
    return text.utf16();
}
inline const char *chars(QLatin1StringView text)
{
    return text.data();
}

// A field in UTF-16 for the routines that read dates and times: short ones
// on the stack.
template <class F>
auto asUtf16(QStringView text, F &&f)
{
    return f(text);
}
template <class F>
auto asUtf16(QLatin1StringView text, F &&f)
{
    constexpr qsizetype kShort = 16;
    if (text.size() > kShort)
        return f(QStringView(QString(text)));
    char16_t wide[kShort];
    for (qsizetype i = 0; i < text.size(); ++i)
        wide[i] = unit(text, i);
    return f(QStringView(wide, text.size()));
}

// E_DAY in Wh: the kWh text with every point removed. Throws ConversionError
// when the digits are no integer (an empty field among them).
template <class View>
int dayEnergyWh(View field)
{
    static_assert(kDayEnergyMaxDigits <= 9, "the digits' value fits an int");
    char16_t digits[kDayEnergyMaxDigits];
    qsizetype n = 0;
    int value = 0;
    bool onlyDigits = true;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t c = unit(field, i);
        if (c == u'.')
            continue;
        if (n == kDayEnergyMaxDigits)
            return 0;
        digits[n++] = c;
        onlyDigits = onlyDigits && c >= u'0' && c <= u'9';
        value = value * 10 + (c - u'0');
    }
    // Digits alone (the inverter's usual text) are their value; anything
    // else converts as any integer text does, or is an error.
    if (onlyDigits && n > 0)
        return value;
    return suite::toInt(QStringView(digits, n));
}

// Copies n characters from p to out without their points; returns the end
// of what it wrote. Bytes go eight at a time while eight can be read before
// inputEnd: a word with one point or none is written whole, which may write
// up to eight bytes past the returned end (the caller's room allows it).
inline char *copyWithoutPoints(char *out, const char *p, qsizetype n, const char *inputEnd)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr quint64 kOnes = 0x0101010101010101;
        constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7F;
        while (n > 0 && inputEnd - p >= 8) {
            const qsizetype k = std::min<qsizetype>(n, 8);
            quint64 word = 0;
            std::memcpy(&word, p, 8);
            // The top bit of each byte that is a point (exact: no carry
            // passes from one byte to the next).
            const quint64 x = word ^ (kOnes * quint64('.'));
            quint64 points = ~(((x & kLow7) + kLow7) | x | kLow7);
            if (k < 8)
                points &= (quint64(1) << (8 * k)) - 1;
            if (points == 0) {
                std::memcpy(out, &word, 8);
                out += k;
            } else if ((points & (points - 1)) == 0) {
                // The bytes above the point move down by one.
                const quint64 below = (quint64(1) << (__builtin_ctzll(points) & ~7)) - 1;
                const quint64 packed = (word & below) | ((word >> 8) & ~below);
                std::memcpy(out, &packed, 8);
                out += k - 1;
            } else {
                for (qsizetype r = 0; r < k; ++r) {
                    *out = p[r];
                    out += p[r] != '.';
                }
            }
            p += k;
            n -= k;
        }
    }
    for (; n > 0; --n, ++p) {
        *out = *p;
        out += *p != '.';
    }
    return out;
}

// Builds a RawDataRecord line where the caller gives it room.
//
// The record's decimals become scaled integers by three replacements on the
// whole line, in this order: ";0." -> ";" (a leading zero goes with its
// point), every "." removed, ";000" -> ";0"; each runs once from the left
// over the result of the one before, so "0.00" ends as "00" and "0.000" as
// "0". Every ";" of the line is a field separator and no field holds one, so
// no occurrence spans two fields and the replacements come out the same when
// each field is treated as it is appended; that spares two passes over
// every line.
template <class Char>
class SampleBuilder {
public:
    // Room the writing may take beyond the line's length.
    static constexpr qsizetype kSlack = 8;
    // Room a number takes: sign and 19 digits.
    static constexpr qsizetype kNumberLength = 20;

    // Starts a line at out, which has room for the line's greatest length
    // and kSlack more. The texts appended are fields of one input line that
    // ends at inputEnd.
    void start(Char *out, const Char *inputEnd)
    {
        m_begin = m_out = out;
        m_inputEnd = inputEnd;
    }
    // The date; it has no ";" before it, so only its points go.
    template <class View>
    void first(View text)
    {
        appendWithoutPoints(chars(text), text.size());
    }
    template <class View>
    void field(View text)
    {
        *m_out++ = Char(';');
        const Char *p = chars(text);
        qsizetype n = text.size();
        if (n >= 2 && p[0] == Char('0') && p[1] == Char('.')) {
            p += 2;
            n -= 2;
        }
        Char *from = m_out;
        appendWithoutPoints(p, n);
        if (m_out - from >= 3 && from[0] == Char('0') && from[1] == Char('0') && from[2] == Char('0')) {
            std::copy(from + 3, m_out, from + 1);
            m_out -= 2;
        }
    }
    // A number has neither point nor leading zeros, so nothing to replace.
    void field(qint64 value)
    {
        *m_out++ = Char(';');
        Char digits[24];
        int n = 0;
        const bool negative = value < 0;
        quint64 v = negative ? quint64(0) - quint64(value) : quint64(value);
        do {
            digits[n++] = Char('0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (negative)
            *m_out++ = Char('-');
        while (n > 0)
            *m_out++ = digits[--n];
    }

    qsizetype length() const { return qsizetype(m_out - m_begin); }
    auto line() const
    {
        if constexpr (sizeof(Char) == 1)
            return QLatin1StringView(m_begin, length());
        else
            return QStringView(m_begin, length());
    }

private:
    void appendWithoutPoints(const Char *p, qsizetype n)
    {
        if constexpr (sizeof(Char) == 1) {
            m_out = copyWithoutPoints(m_out, p, n, m_inputEnd);
        } else {
            // Fields are a few characters long: a plain loop beats a search call.
            Char *out = m_out;
            for (qsizetype r = 0; r < n; ++r) {
                *out = p[r];
                out += p[r] != Char('.');
            }
            m_out = out;
        }
    }

    Char *m_begin = nullptr;
    Char *m_out = nullptr;
    const Char *m_inputEnd = nullptr;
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
    TlxProReader(SampleList &rawData, ReportSink &sink, const ReaderOptions &options, TlxText text)
        : m_rawData(rawData), m_sink(sink), m_options(options), m_bytesWhereAscii(text == TlxText::BytesWhereAscii),
          m_splitter(QLatin1Char(';'), suite::SplitRule::Loose),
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
        // ASCII reads the same as bytes as decoded, at half the memory the
        // splitting, the searches and the samples walk through.
        if (m_bytesWhereAscii && QtPrivate::isAscii(QLatin1StringView(m_bytes))) {
            readText(path, QLatin1StringView(m_bytes));
        } else {
            suite::decodeText(m_bytes, m_text);
            readText(path, QStringView(m_text));
        }
    }

private:
    // What a line leaves the file's reading to do.
    enum class Next {
        Line,    // go on with the next line
        End,     // the data block ended: the file's reading ends
        Decoded, // a line of bytes that must be read decoded (as UTF-16)
    };

    template <class View>
    void readText(const QString &path, View text)
    {
        m_longFile = suite::countLines(text, kOffsetMinLines + 1) > kOffsetMinLines;
        const qsizetype samplesBefore = m_rawData.size();
        // Data lines met while no data block is open: not read.
        qsizetype strayDataLines = 0;
        suite::BasicLineReader<View> lines(text);
        for (View line; lines.next(line);) {
            Next next = readLine(line, path, lines.lineNumber(), strayDataLines);
            if constexpr (kBytes<View>) {
                if (next == Next::Decoded) {
                    m_wideLine = QString(line);
                    next = readLine(QStringView(m_wideLine), path, lines.lineNumber(), strayDataLines);
                }
            }
            if (next == Next::End)
                break;
        }
        // A day that vanishes from every view must not do so in silence.
        if (strayDataLines > 0 && m_rawData.size() == samplesBefore)
            m_sink.reportError(QStringLiteral("File ") + path
                               + QStringLiteral(" gives no sample: its data lines stand outside a data block (no "
                                                "\"[wr]\" or column line before them)"));
    }

    // The fields of the line split last, of its kind.
    const suite::FieldSplitter &fields(QStringView) const { return m_splitter; }
    const suite::Latin1FieldCutter &fields(QLatin1StringView) const { return m_cutter; }

    // A line of bytes is read here only when it is a plain cut outside a
    // definition block (the usual line); it changes nothing before it
    // returns Next::Decoded for any other, which is then read decoded.
    template <class View>
    Next readLine(View line, const QString &path, qsizetype lineNumber, qsizetype &strayDataLines)
    {
        qsizetype cut = 0;
        if constexpr (kBytes<View>) {
            if (m_state.inDefinition)
                return Next::Decoded;
            cut = m_cutter.cut(line, kDataFieldsRead);
            if (cut < 0)
                return Next::Decoded;
        }
        const auto splitData = [&] {
            if constexpr (kBytes<View>)
                return cut;
            else
                return m_splitter.split(line, kDataFieldsRead);
        };
        const auto &f = fields(line);
        // Only marker lines start with "["; the test spares the string
        // compares on every data line.
        const bool marker = !line.isEmpty() && unit(line, 0) == u'[';
        if (marker && line == suite::dayfile::kDefEnd) {
            m_state.inDefinition = false;
            return Next::Line;
        }
        if (marker && line == suite::dayfile::kDataEnd) {
            m_state.inData = false;
            return Next::End;
        }
        if constexpr (!kBytes<View>) {
            if (m_state.inDefinition && m_definition.split(line, readsupport::kFieldsRead) > kDefinitionFieldsAbove) {
                m_sink.setStatus(0, m_definition[kDefinitionType].toString());
                m_sink.setStatus(1, m_definition[kDefinitionSerial].toString());
            }
        }
        if (m_state.inData) {
            if (splitData() > kDataFieldsAbove && f[fInterval] != QLatin1StringView("INTERVAL")) {
                try {
                    dataLine(line);
                } catch (const suite::Error &e) {
                    throw suite::ConversionError(readsupport::lineFormatError(path, lineNumber, e.message()));
                }
            }
        } else if (!marker && splitData() > kDataFieldsAbove) {
            // Some of the server's files lack "[wr]": their column line
            // follows "[wr_def_end]" directly and opens the data block.
            // The archive takes the lines after it as that day's data
            // too, so the reader must not lose them.
            if (f[fInterval] == QLatin1StringView("INTERVAL"))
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
        return Next::Line;
    }

    template <class View>
    void dataLine(View line)
    {
        const auto &f = fields(line);
        const View date = f[fDate];
        const View time = f[fTime];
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
        if (newDay && !asUtf16(date, [](QStringView d) { return readsupport::isDateKey(d); }))
            throw suite::ConversionError(QStringLiteral("\"%1\" is not a date").arg(date.toString()));
        if (!readsupport::isClockTime(time))
            throw suite::ConversionError(QStringLiteral("\"%1\" is not a time").arg(time.toString()));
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

        const View power = f[fPowerAC];
        const bool night = f[fFrequency].size() <= kNightFrequencyMaxChars;
        if (power.size() < kPowerMaxChars && (!night || m_options.noReduction)) {
            // The sample's fields after P_AC and E_DAY, up to R_DC.
            static constexpr qsizetype kCopied[] = {fTemperature, fVoltageDC1, fCurrentDC1, fVoltageDC2, fCurrentDC2,
                                                    fVoltageDC3,  fCurrentDC3, fVoltageAC,  fFrequency,  fInterval};
            // Lines that end before R_DC get an insulation resistance of 0.
            const bool hasInsulation = f.count() > fInsulation;
            const View code = f[fErrorCode];
            using Builder = SampleBuilder<std::conditional_t<kBytes<View>, char, char16_t>>;
            qsizetype length = date.size() + 5 + power.size() + 2 * Builder::kNumberLength
                               + (hasInsulation ? f[fInsulation].size() : 0) + code.size() + 16;
            for (qsizetype i : kCopied)
                length += f[i].size();
            Builder sample;
            // A line of bytes is built where the list keeps it; a decoded
            // one in a buffer, and checked before it is kept.
            if constexpr (kBytes<View>) {
                sample.start(m_rawData.appendRoom(length + Builder::kSlack), line.data() + line.size());
            } else {
                if (qsizetype(m_wideRecord.size()) < length + Builder::kSlack)
                    m_wideRecord.resize(size_t(2 * (length + Builder::kSlack)));
                sample.start(m_wideRecord.data(), line.utf16() + line.size());
            }
            sample.first(date);
            sample.field(time.left(5));
            sample.field(power);
            sample.field(energy);
            for (qsizetype i : kCopied)
                sample.field(f[i]);
            if (hasInsulation)
                sample.field(f[fInsulation]);
            else
                sample.field(qint64(0));
            sample.field(code);
            if constexpr (kBytes<View>) {
                m_rawData.appendWritten(sample.length());
            } else {
                // Only inside quotes can a field hold a ";", which would
                // shift the fields of the sample; a line of bytes read here
                // holds no quote.
                if (line.contains(u'"'))
                    readsupport::requireWholeRecord(sample.line());
                m_rawData.append(sample.line());
            }
        }

        const View code = f[fErrorCode];
        if (code != QLatin1StringView("0")) {
            const QString message = date.toString() + QLatin1Char(' ') + time.toString() + QStringLiteral("h - ")
                                    + res::rserrorinv + QStringLiteral(": Code ") + code.toString();
            m_sink.setStatus(2, message);
            m_sink.protocol(message);
        }
    }


    SampleList &m_rawData;
    ReportSink &m_sink;
    const ReaderOptions &m_options;
    const bool m_bytesWhereAscii;
    suite::FieldSplitter m_splitter;
    suite::FieldSplitter m_definition;
    suite::Latin1FieldCutter m_cutter;
    std::vector<char16_t> m_wideRecord; // a sample built from a decoded line
    QByteArray m_bytes;
    QString m_text;
    QString m_wideLine;      // a line of bytes read decoded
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
    void read(const QStringList &files, qsizetype begin, qsizetype end, const ReaderOptions &options, TlxText text,
              bool firstPart)
    {
        m_begin = begin;
        m_assumed = !firstPart;
        TlxProReader reader(m_samples, m_calls, options, text);
        if (m_assumed)
            reader.assumeAnotherDayBefore();
        for (qsizetype i = begin; i < end; ++i) {
            if (i == begin + 1)
                reserveLike(begin, end);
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

    qsizetype samples() const { return m_samples.size(); }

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
    // Room for the places of the part's samples, as many per file as the
    // first file gave, and a quarter more: the list then seldom grows, and
    // each growth copies every place before it.
    void reserveLike(qsizetype begin, qsizetype end) { m_samples.reserve(m_samples.size() * (end - begin) * 5 / 4); }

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
                            const ReaderOptions &options, int parts, TlxText text)
{
    TlxProReader reader(rawData, sink, options, text);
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
            reads[size_t(p)].read(files, partBegin(p), partBegin(p + 1), options, text, p == 0);
    });

    // Room for every part's samples at once: joined one by one, the list
    // would grow and copy its places each time.
    qsizetype samples = rawData.size();
    for (const PartRead &part : reads)
        samples += part.samples();
    for (qsizetype p = 0; p < parts; ++p) {
        PartRead &part = reads[size_t(p)];
        if (part.fits(reader.state())) {
            const CarriedState after = part.after(reader.state());
            part.join(rawData, sink);
            reader.setState(after);
        } else {
            readInOrder(reader, files, partBegin(p), partBegin(p + 1), sink);
        }
        if (p == 0)
            rawData.reserve(samples);
    }
}

void ReadTLXProFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options)
{
    const qsizetype byFiles = std::max<qsizetype>(1, files.size() / suite::leastPart(kMinFilesPerPart));
    ReadTLXProFilesInParts(files, rawData, sink, options, int(std::min<qsizetype>(suite::coreCount(), byFiles)));
}

} // namespace lumora
