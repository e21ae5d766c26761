/*
 * Turns files into lines and lines into files. On the way in, readFileBytes gives the raw bytes,
 * decodeText makes them a QString and splitLines cuts it up with a LineReader; readByteLines
 * leaves out the decoding so the bytes stay as they were. On the way out, the lines are joined
 * into one byte array per file before writeFileBytes or writeFilesTogether gets them. Failures to
 * open or read are thrown as FileError with the path and Qt's reason.
 */
#include "textfile.h"

#include "errors.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace suite {

namespace {

// Calls make(start, length) for each line and appends the result to out. The length leaves out the
// line end, and text after the last line end forms one more line.
template <typename Text, typename Out, typename Make>
void forEachLine(const Text &text, qsizetype size, Out &out, Make make)
{
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        const auto c = text[i];
        if (c == '\r' || c == '\n') {
            out.append(make(start, i - start));
            // Steps over the LF of a CRLF, which would otherwise end a second, empty line.
            if (c == '\r' && i + 1 < size && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < size)
        out.append(make(start, size - start));
}

} // namespace

// Position of the next c from m_pos on, or the text's size when there is none, so that next() can
// take the smaller of two results without a special case.
template <class View>
qsizetype BasicLineReader<View>::find(char c) const
{
    qsizetype at = -1;
    if constexpr (std::is_same_v<View, QLatin1StringView>) {
        const char *from = m_text.data() + m_pos;
        const void *found = std::memchr(from, c, size_t(m_text.size() - m_pos));
        at = found ? m_pos + (static_cast<const char *>(found) - from) : -1;
    } else {
        at = m_text.indexOf(QLatin1Char(c), m_pos);
    }
    return at < 0 ? m_text.size() : at;
}

template <class View>
bool BasicLineReader<View>::next(View &line)
{
    const qsizetype n = m_text.size();
    if (m_pos >= n)
        return false;
    // Both positions start at -1, so the first call searches for each. In "a\r\nb" it finds LF at
    // 2 and CR at 1: the line is "a", and m_pos becomes 2 and then 3 to pass the LF. The second
    // call finds neither and sets both to the size 4, which makes "b" the last line.
    if (m_nextLF < m_pos)
        m_nextLF = find('\n');
    if (m_nextCR < m_pos)
        m_nextCR = find('\r');
    const qsizetype end = std::min(m_nextLF, m_nextCR);
    line = m_text.sliced(m_pos, end - m_pos);
    // After a last line without a line end this is one past the size, which is why the test at the
    // top is >= and not ==.
    m_pos = end + 1;
    if (end == m_nextCR && m_nextLF == end + 1)
        ++m_pos;
    ++m_number;
    return true;
}

// The member templates are defined in this file, and the header declares these two instances
// extern, so they must be instantiated here for other files to link.
template class BasicLineReader<QStringView>;
template class BasicLineReader<QLatin1StringView>;

namespace {

template <class View>
qsizetype countLinesOf(View text, qsizetype limit)
{
    BasicLineReader<View> reader(text);
    View line;
    qsizetype n = 0;
    // The limit is tested first, so no line beyond it is searched for.
    while (n < limit && reader.next(line))
        ++n;
    return n;
}

} // namespace

qsizetype countLines(QStringView text, qsizetype limit)
{
    return countLinesOf(text, limit);
}

qsizetype countLines(QLatin1StringView text, qsizetype limit)
{
    return countLinesOf(text, limit);
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    LineReader reader(text);
    for (QStringView line; reader.next(line);)
        lines.append(line.toString());
    return lines;
}

QList<QByteArray> splitByteLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    forEachLine(bytes, bytes.size(), lines, [&](qsizetype from, qsizetype n) { return bytes.mid(from, n); });
    return lines;
}

QString decodeText(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error, which leads to the
    // Latin-1 fallback, instead of keeping it for a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

void decodeText(const QByteArray &bytes, QString &into)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // requiredSpace is an upper bound for the decoded text; the buffer is cut to what was really
    // written once decoding succeeds.
    into.resize(utf8.requiredSpace(bytes.size()));
    const QChar *end = utf8.appendToBuffer(into.data(), bytes);
    if (!utf8.hasError()) {
        into.resize(end - into.constData());
        return;
    }
    into.resize(bytes.size());
    QChar *out = into.data();
    // The cast to uchar keeps bytes above 0x7f in the range 128 to 255; where char is signed, 0xb0
    // would otherwise be negative.
    for (const char c : bytes)
        *out++ = QChar(uchar(c));
}

void readFileBytes(const QString &path, QByteArray &into)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
    const qint64 size = file.size();
    into.resize(size);
    qint64 got = 0;
    // A read may return less than asked for, so it is repeated until size is reached. A result of
    // 0 means the file became shorter; -1 is an error, reported below.
    while (got < size) {
        const qint64 n = file.read(into.data() + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()));
    // Drops the unread tail when the file ended early.
    into.resize(got);
    // A file that grew while it was read, or one that reports no size.
    if (!file.atEnd() || size == 0) {
        into += file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw FileError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()));
    }
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()));
    return bytes;
}

QString readText(const QString &path)
{
    return decodeText(readFileBytes(path));
}

QStringList readTextLines(const QString &path)
{
    return splitLines(decodeText(readFileBytes(path)));
}

QList<QByteArray> readByteLines(const QString &path)
{
    return splitByteLines(readFileBytes(path));
}

// Every line gets its line feed, the last one too: "a" and "" become "a\n\n", while an empty list
// gives no bytes.
QByteArray encodeLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

void writeTextLines(const QString &path, const QStringList &lines)
{
    writeFileBytes(path, encodeLines(lines));
}

void writeByteLines(const QString &path, const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines) {
        bytes += line;
        bytes += '\n';
    }
    writeFileBytes(path, bytes);
}

void writeTextFilesTogether(const QList<TextFileContent> &files)
{
    QList<FileBytes> encoded;
    // Every file is encoded before the single call that writes, so the writer gets the whole group
    // at once.
    for (const TextFileContent &content : files)
        encoded.append({content.path, encodeLines(content.lines)});
    writeFilesTogether(encoded);
}

} // namespace suite
