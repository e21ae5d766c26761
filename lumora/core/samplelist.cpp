#include "samplelist.h"

#include "parallel.h"
#include "textfile.h"

#include <QStringDecoder>

#include <sys/mman.h>

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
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

std::shared_ptr<char16_t[]> allocateBlock(quint32 chars)
{
    const size_t bytes = size_t(chars) * sizeof(char16_t);
    if (bytes < kHugePageBytes)
        return std::shared_ptr<char16_t[]>(new char16_t[chars]);
    const size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void *memory = std::aligned_alloc(kHugePageBytes, rounded);
    if (!memory)
        throw std::bad_alloc();
    madvise(memory, rounded, MADV_HUGEPAGE); // a wish: without huge pages the block works the same
    return std::shared_ptr<char16_t[]>(static_cast<char16_t *>(memory), [](char16_t *block) { std::free(block); });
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
        qFatal("SampleList: a line of %lld characters", static_cast<long long>(line.size()));
    const auto length = quint32(line.size());
    Data &data = *d;
    if (data.roomSize - data.roomUsed < length || data.blocks.empty() || data.roomSize == 0) {
        // A new block, twice the one before up to the largest size; the
        // free room of the last one is given up.
        const quint32 previous = data.blocks.empty() ? 0 : data.roomSize;
        const quint32 grown = std::clamp(previous * 2, kFirstBlockChars, kLargestBlockChars);
        const quint32 size = std::max(grown, length);
        if (data.blocks.size() >= size_t(kOwnLine))
            qFatal("SampleList: too many blocks");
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

// The start of the first line that starts at or after position at.
qsizetype lineStartFrom(QByteArrayView bytes, qsizetype at)
{
    if (at <= 0 || at >= bytes.size())
        return std::clamp<qsizetype>(at, 0, bytes.size());
    const qsizetype lf = bytes.indexOf('\n', at - 1);
    return lf < 0 ? bytes.size() : lf + 1;
}

// Reads the lines of bytes into the list, a piece of whole lines at a time so
// that the text is never all decoded at once. False when the bytes are no
// valid UTF-8 and the decoder is the UTF-8 one.
bool appendDecodedLines(QByteArrayView bytes, QStringDecoder &decoder, SampleList &lines)
{
    constexpr qsizetype kPieceBytes = 1 << 20;
    QString text;
    qsizetype from = 0;
    while (from < bytes.size()) {
        // A piece ends after a line feed (or at the end): no line and no
        // UTF-8 sequence spans two pieces, and a CR LF stays in one.
        const qsizetype to = lineStartFrom(bytes, from + kPieceBytes);
        const QByteArrayView piece = bytes.sliced(from, to - from);
        text.resize(decoder.requiredSpace(piece.size()));
        const QChar *end = decoder.appendToBuffer(text.data(), piece);
        if (decoder.hasError())
            return false;
        suite::LineReader reader(QStringView(text.constData(), end - text.constData()));
        for (QStringView line; reader.next(line);)
            lines.append(line);
        from = to;
    }
    return true;
}

// Decodes the bytes on all cores, each core a range of whole lines into a
// list of its own, the lists joined in order. Only the first range may drop
// a byte order mark: further on one is a character of its line, as when
// the text is decoded in one piece. False when a range is no valid UTF-8.
bool decodeLinesOnAllCores(const QByteArray &bytes, QStringDecoder::Encoding encoding, SampleList &lines)
{
    constexpr qsizetype kMinBytesPerPart = qsizetype(4) << 20;
    std::vector<SampleList> parts(static_cast<size_t>(suite::coreCount()));
    std::vector<char> valid(parts.size(), 1);
    const int count =
        suite::parallelRanges(bytes.size(), kMinBytesPerPart, [&](int part, qsizetype begin, qsizetype end) {
            const qsizetype from = lineStartFrom(bytes, begin);
            const qsizetype to = lineStartFrom(bytes, end);
            QStringDecoder decoder(encoding,
                                   part == 0 ? QStringDecoder::Flag::Default : QStringDecoder::Flag::ConvertInitialBom);
            valid[size_t(part)] =
                appendDecodedLines(QByteArrayView(bytes).sliced(from, to - from), decoder, parts[size_t(part)]);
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
    const QByteArray bytes = suite::readFileBytes(path);
    SampleList lines;
    if (decodeLinesOnAllCores(bytes, QStringDecoder::Utf8, lines))
        return lines;
    lines.clear();
    decodeLinesOnAllCores(bytes, QStringDecoder::Latin1, lines);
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
