#include "samplelist.h"

#include "errors.h"
#include "parallel.h"
#include "textfile.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/mman.h>

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

namespace lumora {

namespace {

// Blocks grow from a small first one (a short list stays small) to this
// size; a line longer than a block gets a block of its own.
constexpr quint32 kFirstBlockChars = 2048;
constexpr quint32 kLargestBlockChars = 1u << 20;

// Years of samples fill hundreds of the largest blocks. Each is asked of the
// system as one huge page where it offers them, so that filling it costs
// one page fault instead of hundreds.
constexpr size_t kHugePageBytes = size_t(2) << 20;
static_assert(kLargestBlockChars * sizeof(char16_t) == kHugePageBytes);

// Largest blocks given back are kept, up to a bound, for the next list: a
// reading pass empties the list and fills it again, and memory the system
// hands out anew must first be cleared by it, which costs as much as the
// filling itself.
class FreeBlocks {
public:
    char16_t *take()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (m_blocks.empty())
            return nullptr;
        char16_t *block = m_blocks.back();
        m_blocks.pop_back();
        return block;
    }
    void give(char16_t *block)
    {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            if (m_blocks.size() < kKept) {
                m_blocks.push_back(block);
                return;
            }
        }
        std::free(block);
    }

private:
    static constexpr size_t kKept = 128; // 256 MB
    std::mutex m_lock;
    std::vector<char16_t *> m_blocks;
};

// Never destroyed: a list that lives until the program ends gives its blocks
// back after every other static object has gone.
FreeBlocks &freeBlocks()
{
    static FreeBlocks *const blocks = new FreeBlocks;
    return *blocks;
}

char16_t *newLargestBlock()
{
    if (char16_t *block = freeBlocks().take())
        return block;
    void *memory = std::aligned_alloc(kHugePageBytes, kHugePageBytes);
    if (!memory)
        throw std::bad_alloc();
    madvise(memory, kHugePageBytes, MADV_HUGEPAGE); // a wish: without huge pages the block works the same
    return static_cast<char16_t *>(memory);
}

std::shared_ptr<char16_t[]> allocateBlock(quint32 chars)
{
    if (chars != kLargestBlockChars)
        return std::shared_ptr<char16_t[]>(new char16_t[chars]);
    return std::shared_ptr<char16_t[]>(newLargestBlock(), [](char16_t *block) { freeBlocks().give(block); });
}

} // namespace

SampleList::SampleList() : d(new Data) {}

SampleList::SampleList(const QStringList &lines) : d(new Data)
{
    reserve(lines.size());
    for (const QString &line : lines)
        append(QStringView(line));
}

SampleList::SampleList(std::initializer_list<QString> lines) : d(new Data)
{
    reserve(qsizetype(lines.size()));
    for (const QString &line : lines)
        append(QStringView(line));
}

SampleList &SampleList::operator=(const QStringList &lines)
{
    return *this = SampleList(lines);
}

SampleList &SampleList::operator=(std::initializer_list<QString> lines)
{
    return *this = SampleList(lines);
}

QStringList SampleList::toStringList() const
{
    QStringList lines;
    lines.reserve(size());
    for (const QStringView line : *this)
        lines.append(line.toString());
    return lines;
}

void SampleList::clear()
{
    d = new Data;
}

void SampleList::reserve(qsizetype lines)
{
    d->spans.reserve(size_t(lines));
}

SampleList::Span SampleList::store(QStringView line)
{
    if (line.size() > qsizetype(std::numeric_limits<quint32>::max() / 2))
        throw suite::Error(QStringLiteral("A line of %1 characters is too long for a sample").arg(line.size()));
    const auto length = quint32(line.size());
    Data &data = *d;
    if (data.roomSize - data.roomUsed < length || data.blocks.empty() || data.roomSize == 0) {
        // A new block, twice the one before up to the largest size; the
        // free room of the last one is given up.
        const quint32 previous = data.blocks.empty() ? 0 : data.roomSize;
        const quint32 grown = std::clamp(previous * 2, kFirstBlockChars, kLargestBlockChars);
        const quint32 size = std::max(grown, length);
        if (data.blocks.size() >= size_t(kOwnLine))
            throw std::bad_alloc();
        data.blocks.push_back(allocateBlock(size));
        data.roomSize = size;
        data.roomUsed = 0;
    }
    const Span span{quint32(data.blocks.size() - 1), data.roomUsed, length};
    if (length > 0)
        std::memcpy(data.blocks.back().get() + span.offset, line.utf16(), size_t(length) * sizeof(char16_t));
    data.roomUsed += length;
    return span;
}

void SampleList::append(QStringView line)
{
    const Span span = store(line);
    d->spans.push_back(span);
}

void SampleList::insert(qsizetype i, QStringView line)
{
    Q_ASSERT(i >= 0 && i <= size());
    const Span span = store(line);
    d->spans.insert(d->spans.begin() + i, span);
}

void SampleList::append(const SampleList &other)
{
    if (other.isEmpty())
        return;
    if (isEmpty() && other.d->ownLines.empty()) {
        *this = other;
        return;
    }
    Data &data = *d;
    const Data &from = *other.d;
    const auto blockBase = quint32(data.blocks.size());
    const auto ownBase = quint32(data.ownLines.size());
    data.blocks.insert(data.blocks.end(), from.blocks.begin(), from.blocks.end());
    data.ownLines.insert(data.ownLines.end(), from.ownLines.begin(), from.ownLines.end());
    data.spans.reserve(data.spans.size() + from.spans.size());
    for (Span span : from.spans) {
        if (span.block == kOwnLine)
            span.offset += ownBase;
        else
            span.block += blockBase;
        data.spans.push_back(span);
    }
    // The other list may still write into its last block.
    data.roomUsed = 0;
    data.roomSize = 0;
}

void SampleList::append(SampleList &&other)
{
    if (other.isEmpty())
        return;
    // A list no other copy shares hands its free room over with its blocks.
    const Data *from = other.d.constData();
    const bool sole = from->ref.loadRelaxed() == 1;
    const quint32 roomUsed = from->roomUsed;
    const quint32 roomSize = from->roomSize;
    append(std::as_const(other));
    if (sole) {
        d->roomUsed = roomUsed;
        d->roomSize = roomSize;
    }
    other.clear();
}

QString &SampleList::operator[](qsizetype i)
{
    Q_ASSERT(i >= 0 && i < size());
    Data &data = *d;
    Span &span = data.spans[size_t(i)];
    if (span.block != kOwnLine) {
        data.ownLines.emplace_back(reinterpret_cast<const QChar *>(data.blocks[span.block].get() + span.offset),
                                   qsizetype(span.length));
        span = Span{kOwnLine, quint32(data.ownLines.size() - 1), 0};
    }
    return data.ownLines[span.offset];
}

void SampleList::replace(qsizetype i, QStringView line)
{
    Q_ASSERT(i >= 0 && i < size());
    const Span span = store(line);
    d->spans[size_t(i)] = span;
}

SampleList SampleList::mid(qsizetype pos, qsizetype length) const
{
    const qsizetype from = std::clamp<qsizetype>(pos, 0, size());
    const qsizetype to = length < 0 ? size() : std::clamp<qsizetype>(pos + length, from, size());
    SampleList part = *this;
    Data &data = *part.d; // a copy of its own, without the free room
    data.spans.erase(data.spans.begin() + to, data.spans.end());
    data.spans.erase(data.spans.begin(), data.spans.begin() + from);
    return part;
}

void SampleList::removeAt(qsizetype i)
{
    Q_ASSERT(i >= 0 && i < size());
    d->spans.erase(d->spans.begin() + i);
}

SampleList::iterator SampleList::erase(iterator first, iterator last)
{
    const qsizetype from = first.index();
    d->spans.erase(d->spans.begin() + from, d->spans.begin() + last.index());
    return iterator(this, from);
}

bool operator==(const SampleList &a, const SampleList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.view(i) != b.view(i))
            return false;
    }
    return true;
}

bool operator==(const SampleList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.view(i) != b[i])
            return false;
    }
    return true;
}

namespace {

constexpr qsizetype kPieceBytes = qsizetype(1) << 20;

[[noreturn]] void throwReadError(const QString &path, const QString &why)
{
    throw suite::FileError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, why));
}

void openForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw suite::FileError(QStringLiteral("Cannot open file \"%1\": %2").arg(file.fileName(), file.errorString()));
}

// Reads exactly n bytes; a file that ends early has changed while it was read.
void readExactly(QFile &file, char *into, qsizetype n)
{
    while (n > 0) {
        const qint64 got = file.read(into, n);
        if (got < 0)
            throwReadError(file.fileName(), file.errorString());
        if (got == 0)
            throwReadError(file.fileName(), QStringLiteral("the file changed while it was read"));
        into += got;
        n -= got;
    }
}

// The start of the first line that starts at or after byte position at of
// a file of the given size.
qsizetype lineStartInFile(QFile &file, qsizetype at, qsizetype size)
{
    if (at <= 0 || at >= size)
        return std::clamp<qsizetype>(at, 0, size);
    if (!file.seek(at - 1))
        throwReadError(file.fileName(), file.errorString());
    QByteArray block;
    for (qsizetype pos = at - 1; pos < size; pos += block.size()) {
        block.resize(std::min<qsizetype>(qsizetype(64) << 10, size - pos));
        readExactly(file, block.data(), block.size());
        const qsizetype lf = block.indexOf('\n');
        if (lf >= 0)
            return pos + lf + 1;
    }
    return size;
}

// Decodes whole lines into the list. False when the bytes are no valid
// UTF-8 and the decoder is the UTF-8 one.
bool appendDecodedLines(QByteArrayView piece, QStringDecoder &decoder, QString &text, SampleList &lines)
{
    text.resize(decoder.requiredSpace(piece.size()));
    const QChar *end = decoder.appendToBuffer(text.data(), piece);
    if (decoder.hasError())
        return false;
    suite::LineReader reader(QStringView(text.constData(), end - text.constData()));
    for (QStringView line; reader.next(line);)
        lines.append(line);
    return true;
}

// Reads the lines that start in bytes [begin, end) of the file into the
// list, a piece of whole lines at a time, so that neither the bytes nor the
// text are ever all in memory. A piece ends after a line feed: no line and no
// UTF-8 sequence spans two pieces, and a CR LF stays in one.
bool readFileLines(const QString &path, qsizetype size, qsizetype begin, qsizetype end, QStringDecoder &decoder,
                   SampleList &lines)
{
    QFile file(path);
    openForReading(file);
    const qsizetype from = lineStartInFile(file, begin, size);
    const qsizetype to = lineStartInFile(file, end, size);
    if (!file.seek(from))
        throwReadError(path, file.errorString());
    QByteArray buffer;
    QString text;
    qsizetype kept = 0; // bytes of a line not yet ended, at the buffer's start
    for (qsizetype pos = from; pos < to;) {
        const qsizetype want = std::min(kPieceBytes, to - pos);
        buffer.resize(kept + want);
        readExactly(file, buffer.data() + kept, want);
        pos += want;
        const qsizetype filled = kept + want;
        qsizetype whole = filled;
        if (pos < to) {
            const qsizetype lf = QByteArrayView(buffer.constData(), filled).lastIndexOf('\n');
            if (lf < 0) { // a line longer than a piece
                kept = filled;
                continue;
            }
            whole = lf + 1;
        }
        if (!appendDecodedLines(QByteArrayView(buffer.constData(), whole), decoder, text, lines))
            return false;
        kept = filled - whole;
        std::memmove(buffer.data(), buffer.constData() + whole, size_t(kept));
    }
    return true;
}

// Reads the file on all cores, each core a range of whole lines into a list
// of its own, the lists joined in order. Only the first range may drop a
// byte order mark: further on one is a character of its line, as when the
// text is decoded in one piece. False when a range is no valid UTF-8.
bool readLinesOnAllCores(const QString &path, qsizetype size, QStringDecoder::Encoding encoding, SampleList &lines)
{
    constexpr qsizetype kMinBytesPerPart = qsizetype(4) << 20;
    std::vector<SampleList> parts(static_cast<size_t>(suite::coreCount()));
    std::vector<char> valid(parts.size(), 1);
    const int count = suite::parallelRanges(size, suite::leastPart(kMinBytesPerPart), [&](int part, qsizetype begin, qsizetype end) {
        QStringDecoder decoder(encoding,
                               part == 0 ? QStringDecoder::Flag::Default : QStringDecoder::Flag::ConvertInitialBom);
        valid[size_t(part)] = readFileLines(path, size, begin, end, decoder, parts[size_t(part)]);
    });
    for (int part = 0; part < count; ++part) {
        if (!valid[size_t(part)])
            return false;
        lines.append(std::move(parts[size_t(part)]));
    }
    return true;
}

} // namespace

SampleList readSampleLines(const QString &path)
{
    QFile file(path);
    openForReading(file);
    const qsizetype size = file.size();
    file.close();
    SampleList lines;
    if (readLinesOnAllCores(path, size, QStringDecoder::Utf8, lines))
        return lines;
    lines.clear();
    readLinesOnAllCores(path, size, QStringDecoder::Latin1, lines);
    return lines;
}

QByteArray encodeSampleLines(const SampleList &lines)
{
    qsizetype chars = 0;
    for (const QStringView line : lines)
        chars += line.size() + 1;
    QByteArray bytes;
    bytes.reserve(chars);
    for (const QStringView line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

} // namespace lumora
