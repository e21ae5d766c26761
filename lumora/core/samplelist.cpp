#include "samplelist.h"

#include "errors.h"
#include "parallel.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

namespace lumora {

namespace {

// Blocks grow from a small first one (a short list stays small) to this
// size; a line never spans two blocks.
constexpr quint32 kFirstBlockBytes = 4096;
constexpr quint32 kLargestBlockBytes = 1u << 21;

// Years of samples fill hundreds of the largest blocks. Each is asked of the
// system as one huge page where it offers them, so that filling it costs
// one page fault instead of hundreds.
constexpr size_t kHugePageBytes = size_t(2) << 20;
static_assert(kLargestBlockBytes == kHugePageBytes);

// Lines longer than this are kept as strings of their own: a span holds a
// length of 16 bits.
constexpr qsizetype kLongestLineInBlock = 0xFFFE;
// Room reserved for this many lines' places makes every new block a largest
// one: lines of a few dozen characters each fill it many times.
constexpr size_t kLinesForLargestBlocks = size_t(1) << 15;
static_assert(kLongestLineInBlock < kLargestBlockBytes);

// Largest blocks given back are kept, up to a bound, for the next list: a
// reading pass empties the list and fills it again, and memory the system
// hands out anew must first be cleared by it, which costs as much as the
// filling itself.
class FreeBlocks {
public:
    char *take()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (m_blocks.empty())
            return nullptr;
        char *block = m_blocks.back();
        m_blocks.pop_back();
        return block;
    }
    void give(char *block)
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
    std::vector<char *> m_blocks;
};

// Never destroyed: a list that lives until the program ends gives its blocks
// back after every other static object has gone.
FreeBlocks &freeBlocks()
{
    static FreeBlocks *const blocks = new FreeBlocks;
    return *blocks;
}

// Memory of whole huge pages, at least the bytes asked for; std::free
// gives it back.
void *hugePageMemory(size_t bytes)
{
    if (bytes > std::numeric_limits<size_t>::max() - kHugePageBytes)
        throw std::bad_alloc();
    const size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void *memory = std::aligned_alloc(kHugePageBytes, rounded);
    if (!memory)
        throw std::bad_alloc();
    madvise(memory, rounded, MADV_HUGEPAGE); // a wish: without huge pages the memory works the same
    return memory;
}

char *newLargestBlock()
{
    if (char *block = freeBlocks().take())
        return block;
    return static_cast<char *>(hugePageMemory(kLargestBlockBytes));
}

// A largest block goes back to the blocks kept for the next list, or to the
// system when it was replaced by a copy of its used part.
struct LargestBlockEnd {
    bool keep = true;
    void operator()(char *block) const
    {
        if (keep)
            freeBlocks().give(block);
        else
            std::free(block);
    }
};

std::shared_ptr<char[]> allocateBlock(quint32 bytes)
{
    if (bytes != kLargestBlockBytes)
        return std::shared_ptr<char[]>(new char[bytes]);
    return std::shared_ptr<char[]>(newLargestBlock(), LargestBlockEnd{});
}

} // namespace

quint64 SampleList::newIdentity()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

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
    for (const SampleText line : *this)
        lines.append(line.toString());
    return lines;
}

void SampleList::clear()
{
    d = new Data;
}

// Room for places reserved for more lines than fill half a huge page (some
// hundred thousand) is taken in whole huge pages.
constexpr size_t kPlacesInHugePages = kHugePageBytes / 2;

void SampleList::reserve(qsizetype lines)
{
    Data &data = *d;
    if (size_t(lines) <= data.spans.capacity())
        return;
    if (!data.spans.get_allocator().hugePages && size_t(lines) * sizeof(quint64) >= kPlacesInHugePages) {
        std::vector<quint64, PlaceAllocator<quint64>> spans{PlaceAllocator<quint64>(true)};
        spans.reserve(size_t(lines));
        spans.assign(data.spans.cbegin(), data.spans.cend());
        data.spans.swap(spans);
        return;
    }
    data.spans.reserve(size_t(lines));
}

void *SampleList::allocatePlaces(size_t bytes, bool hugePages)
{
    if (!hugePages || bytes < kPlacesInHugePages)
        return ::operator new(bytes);
    return hugePageMemory(bytes);
}

void SampleList::freePlaces(void *places, size_t bytes, bool hugePages)
{
    if (!hugePages || bytes < kPlacesInHugePages)
        ::operator delete(places);
    else
        std::free(places);
}

quint64 SampleList::storeOwn(QString line)
{
    Data &data = *d;
    data.ownLines.push_back(std::move(line));
    return (quint64(data.ownLines.size() - 1) << kPositionShift) | quint64(kOwnLine);
}

char *SampleList::room(quint32 n)
{
    Data &data = *d;
    if (data.blocks.empty() || data.roomSize - data.roomUsed < n) {
        // A new block, twice the one before up to the largest size, and
        // larger while the line does not fit (a long line may come while
        // the blocks are still small); the free room of the last one is
        // given up. A list that has room for many lines' places gets the
        // largest size at once: it will fill such blocks.
        const quint32 previous = data.blocks.empty() ? 0 : data.roomSize;
        quint32 size = std::clamp(previous * 2, kFirstBlockBytes, kLargestBlockBytes);
        if (data.spans.capacity() >= kLinesForLargestBlocks)
            size = kLargestBlockBytes;
        while (size < n)
            size *= 2;
        if (data.blocks.size() >= (size_t(1) << (64 - kPositionShift - kOffsetBits)))
            throw std::bad_alloc();
        data.blocks.push_back(allocateBlock(size));
        data.roomSize = size;
        data.roomUsed = 0;
    }
    return data.blocks.back().get() + data.roomUsed;
}

quint64 SampleList::commit(quint32 n)
{
    Data &data = *d;
    const quint64 position = (quint64(data.blocks.size() - 1) << kOffsetBits) | data.roomUsed;
    data.roomUsed += n;
    return (position << kPositionShift) | n;
}

quint64 SampleList::storeBytes(const char *bytes, qsizetype length)
{
    if (length > kLongestLineInBlock)
        return storeOwn(QString(QLatin1StringView(bytes, length)));
    const auto n = quint32(length);
    char *out = room(n);
    if (n > 0)
        std::memcpy(out, bytes, n);
    return commit(n);
}

namespace {

// Narrows UTF-16 into bytes; returns the characters' bits ORed, so that a
// result of 0x100 or more tells a character beyond Latin-1 (whose byte is
// then wrong). Sixteen at a time where the CPU allows: every sample a reader
// makes passes here.
char16_t narrowInto(char *out, const char16_t *in, qsizetype n)
{
    qsizetype k = 0;
    char16_t high = 0;
#if defined(__SSE2__)
    __m128i any = _mm_setzero_si128();
    for (; k + 16 <= n; k += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + k + 8));
        any = _mm_or_si128(any, _mm_or_si128(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + k), _mm_packus_epi16(a, b));
    }
    any = _mm_or_si128(any, _mm_srli_si128(any, 8));
    any = _mm_or_si128(any, _mm_srli_si128(any, 4));
    any = _mm_or_si128(any, _mm_srli_si128(any, 2));
    high = char16_t(_mm_cvtsi128_si32(any));
#endif
    for (; k < n; ++k) {
        high |= in[k];
        out[k] = char(in[k]);
    }
    return high;
}

} // namespace

quint64 SampleList::store(QStringView line)
{
    if (line.size() > qsizetype(std::numeric_limits<quint32>::max() / 2))
        throw suite::Error(QStringLiteral("A line of %1 characters is too long for a sample").arg(line.size()));
    if (line.size() > kLongestLineInBlock)
        return storeOwn(line.toString());
    // One byte a character, narrowed straight into the block; the room is
    // taken only when every character fits.
    const auto n = quint32(line.size());
    if (narrowInto(room(n), line.utf16(), line.size()) >= 0x100)
        return storeOwn(line.toString());
    return commit(n);
}

void SampleList::append(QStringView line)
{
    const quint64 span = store(line);
    d->spans.push_back(span);
}

void SampleList::append(QLatin1StringView line)
{
    if (line.size() > qsizetype(std::numeric_limits<quint32>::max() / 2))
        throw suite::Error(QStringLiteral("A line of %1 characters is too long for a sample").arg(line.size()));
    const quint64 span = storeBytes(line.data(), line.size());
    d->spans.push_back(span);
}

char *SampleList::appendRoom(qsizetype maxLength)
{
    if (maxLength > qsizetype(std::numeric_limits<quint32>::max() / 2))
        throw suite::Error(QStringLiteral("A line of %1 characters is too long for a sample").arg(maxLength));
    if (maxLength > kLongestLineInBlock) {
        // No block takes room this long: the line is written aside.
        Data &data = *d;
        data.longLine.resize(size_t(maxLength));
        return data.longLine.data();
    }
    return room(quint32(maxLength));
}

void SampleList::appendWritten(qsizetype length)
{
    Data &data = *d;
    quint64 span = 0;
    if (!data.longLine.empty()) {
        span = storeBytes(data.longLine.data(), length);
        std::vector<char>().swap(data.longLine);
    } else {
        span = commit(quint32(length));
    }
    data.spans.push_back(span);
}

void SampleList::append(SampleText line)
{
    if (line.isWide())
        append(line.utf16());
    else
        append(line.latin1());
}

void SampleList::insert(qsizetype i, QStringView line)
{
    Q_ASSERT(i >= 0 && i <= size());
    const quint64 span = store(line);
    d->spans.insert(d->spans.begin() + i, span);
    ++d->edits;
}

void SampleList::append(const SampleList &other)
{
    if (other.isEmpty())
        return;
    if (isEmpty() && other.d->ownLines.empty()) {
        *this = other;
        return;
    }
    giveUpRoom();
    Data &data = *d;
    const Data &from = *other.d;
    const auto blockBase = quint64(data.blocks.size());
    const auto ownBase = quint64(data.ownLines.size());
    data.blocks.insert(data.blocks.end(), from.blocks.begin(), from.blocks.end());
    data.ownLines.insert(data.ownLines.end(), from.ownLines.begin(), from.ownLines.end());
    // Lists joined one after the other grow as appends do, not each to its
    // size: every growth copies the spans before.
    const size_t needed = data.spans.size() + from.spans.size();
    if (data.spans.capacity() < needed)
        data.spans.reserve(std::max(needed, data.spans.capacity() * 2));
    const quint64 blockStep = blockBase << (kOffsetBits + kPositionShift);
    const quint64 ownStep = ownBase << kPositionShift;
    for (const quint64 span : from.spans)
        data.spans.push_back(span + ((span & kLengthMask) == quint64(kOwnLine) ? ownStep : blockStep));
    // The other list may still write into its last block.
    data.roomUsed = 0;
    data.roomSize = 0;
}

void SampleList::giveUpRoom()
{
    // A largest block is one huge page: resident whole, however little of
    // it holds lines. Lists read in parts and joined would each leave one
    // such block partly empty; the used part of a block this list alone
    // holds is moved into memory of its size, the same offsets in it.
    Data &data = *d;
    constexpr quint32 kWorthMoving = kLargestBlockBytes - kLargestBlockBytes / 8;
    if (!data.blocks.empty() && data.roomSize == kLargestBlockBytes && data.roomUsed <= kWorthMoving
        && data.blocks.back().use_count() == 1) {
        std::shared_ptr<char[]> &block = data.blocks.back();
        std::shared_ptr<char[]> used(new char[std::max<quint32>(data.roomUsed, 1)]);
        std::memcpy(used.get(), block.get(), data.roomUsed);
        if (LargestBlockEnd *end = std::get_deleter<LargestBlockEnd>(block))
            end->keep = false;
        block = std::move(used);
    }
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
    ++data.edits; // the caller may change the line
    quint64 &span = data.spans[size_t(i)];
    if ((span & kLengthMask) != quint64(kOwnLine)) {
        const QString line = std::as_const(*this).view(i).toString();
        span = storeOwn(line);
    }
    return data.ownLines[size_t(span >> kPositionShift)];
}

void SampleList::replace(qsizetype i, QStringView line)
{
    Q_ASSERT(i >= 0 && i < size());
    const quint64 span = store(line);
    d->spans[size_t(i)] = span;
    ++d->edits;
}

void SampleList::replace(qsizetype i, SampleText line)
{
    Q_ASSERT(i >= 0 && i < size());
    const quint64 span = line.isWide() ? store(line.utf16()) : storeBytes(line.bytes(), line.size());
    d->spans[size_t(i)] = span;
    ++d->edits;
}

SampleList SampleList::mid(qsizetype pos, qsizetype length) const
{
    const qsizetype from = std::clamp<qsizetype>(pos, 0, size());
    const qsizetype to = length < 0 ? size() : std::clamp<qsizetype>(pos + length, from, size());
    // Storage of its own, without the free room, that shares the blocks and
    // takes the places of the lines asked for alone.
    SampleList part;
    Data &data = *part.d;
    data.spans.assign(d->spans.cbegin() + from, d->spans.cbegin() + to);
    data.blocks = d->blocks;
    data.ownLines = d->ownLines;
    return part;
}

void SampleList::removeAt(qsizetype i)
{
    Q_ASSERT(i >= 0 && i < size());
    d->spans.erase(d->spans.begin() + i);
    ++d->edits;
}

SampleList::iterator SampleList::erase(iterator first, iterator last)
{
    const qsizetype from = first.index();
    d->spans.erase(d->spans.begin() + from, d->spans.begin() + last.index());
    ++d->edits;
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

// Reading a file of lines.
//
// The bytes of a line are kept as they are, one byte a character: what the
// file holds is ASCII as a rule, and then the bytes are the characters in
// either decoding. Only once the whole file is known to be valid UTF-8 are
// the few lines with other bytes decoded as UTF-8; in a file that is not,
// every byte is the Latin-1 character the list keeps already. That is the
// decoding of suite::readTextLines, which decodes the whole text at once.
// Line ends are the bytes CR and LF, which UTF-8 never uses inside a
// character, so the lines are the same whichever decoding holds.

namespace {

constexpr qsizetype kPieceBytes = qsizetype(1) << 20;
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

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

bool allAscii(const char *p, qsizetype n)
{
    unsigned char high = 0;
    for (qsizetype i = 0; i < n; ++i)
        high |= static_cast<unsigned char>(p[i]);
    return high < 0x80;
}

// The line's text in UTF-8; the line at the start of the file drops a byte
// order mark, as the whole text decoded at once does, and any other keeps it
// as a character. Sets valid to false when the bytes are no UTF-8.
QString decodeUtf8(QByteArrayView bytes, bool fileStart, bool &valid)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           fileStart ? QStringDecoder::Flag::Stateless
                                     : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        valid = false;
    return text;
}

// What one range of the file gave.
struct PartLines {
    SampleList lines;
    // Lines (indexes in lines) holding bytes beyond ASCII, with whether the
    // line starts the file.
    std::vector<qsizetype> wideBytes;
    bool utf8 = true;       // no line so far is invalid UTF-8
    qsizetype refused = -1; // index in lines of the first line the check refused
    QByteArray refusedBytes;
    bool refusedStartsFile = false;
};

// Calls line(begin, end) for each line of a piece of whole lines; false
// from it ends the walk.
template <class Line>
void forEachLine(const char *p, qsizetype n, Line &&line)
{
    qsizetype start = 0;
    while (start < n) {
        const void *lf = std::memchr(p + start, '\n', size_t(n - start));
        qsizetype end = lf ? static_cast<const char *>(lf) - p : n;
        const void *cr = std::memchr(p + start, '\r', size_t(end - start));
        if (cr)
            end = static_cast<const char *>(cr) - p;
        if (!line(start, end))
            return;
        start = end + 1;
        if (cr && start < n && p[start] == '\n')
            ++start;
    }
}

// The text of a line as the check sees it before the file's decoding is
// known: its bytes as characters, without the byte order mark that starts a
// file of UTF-8. A line that is ASCII is the same in either decoding, and so
// is the check of a line that is not (see joinParts).
SampleText provisionalText(const char *p, qsizetype n, bool fileStart)
{
    if (fileStart && QByteArrayView(p, n).startsWith(kByteOrderMark))
        return SampleText(QLatin1StringView(p + 3, n - 3));
    return SampleText(QLatin1StringView(p, n));
}

// Reads the lines that start in bytes [begin, end) of the file into the
// part, a piece of whole lines at a time, so that the bytes are never all in
// memory. A piece ends after a line feed: no line spans two pieces, and a
// CR LF stays in one. With a check the part ends at its first line refused,
// and at the next piece once a part before it has refused one.
void readFileLines(const QString &path, qsizetype size, qsizetype begin, qsizetype end, PartLines &part,
                   const SampleLineCheck *check, int partIndex, std::atomic<int> &firstRefusingPart)
{
    QFile file(path);
    openForReading(file);
    const qsizetype from = lineStartInFile(file, begin, size);
    const qsizetype to = lineStartInFile(file, end, size);
    if (!file.seek(from))
        throwReadError(path, file.errorString());
    QByteArray buffer;
    qsizetype kept = 0; // bytes of a line not yet ended, at the buffer's start
    for (qsizetype pos = from; pos < to;) {
        if (firstRefusingPart.load(std::memory_order_relaxed) < partIndex)
            return; // what this part holds comes after the refused line
        const qsizetype want = std::min(kPieceBytes, to - pos);
        buffer.resize(kept + want);
        readExactly(file, buffer.data() + kept, want);
        const qsizetype pieceStart = pos - kept; // file position of the buffer's first byte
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
        const char *p = buffer.constData();
        const bool ascii = allAscii(p, whole);
        forEachLine(p, whole, [&](qsizetype s, qsizetype e) {
            const bool fileStart = pieceStart + s == 0;
            const qsizetype n = e - s;
            if (!ascii && !allAscii(p + s, n)) {
                if (part.utf8) {
                    bool valid = true;
                    decodeUtf8(QByteArrayView(p + s, n), fileStart, valid);
                    part.utf8 = valid;
                }
                part.wideBytes.push_back(part.lines.size());
            }
            if (check && !(*check)(provisionalText(p + s, n, fileStart), nullptr)) {
                part.refused = part.lines.size();
                part.refusedBytes = QByteArray(p + s, n);
                part.refusedStartsFile = fileStart;
                return false;
            }
            part.lines.append(QLatin1StringView(p + s, n));
            return true;
        });
        if (part.refused >= 0) {
            int first = firstRefusingPart.load(std::memory_order_relaxed);
            while (partIndex < first && !firstRefusingPart.compare_exchange_weak(first, partIndex)) {
            }
            return;
        }
        kept = filled - whole;
        std::memmove(buffer.data(), buffer.constData() + whole, size_t(kept));
    }
}

// Whether the whole file is valid UTF-8. It is read a piece of whole lines
// at a time, so that no character spans two pieces.
bool fileIsUtf8(const QString &path, qsizetype size)
{
    QFile file(path);
    openForReading(file);
    QByteArray buffer;
    qsizetype kept = 0;
    for (qsizetype pos = 0; pos < size;) {
        const qsizetype want = std::min(kPieceBytes, size - pos);
        buffer.resize(kept + want);
        readExactly(file, buffer.data() + kept, want);
        pos += want;
        const qsizetype filled = kept + want;
        qsizetype whole = filled;
        if (pos < size) {
            const qsizetype lf = QByteArrayView(buffer.constData(), filled).lastIndexOf('\n');
            if (lf < 0) {
                kept = filled;
                continue;
            }
            whole = lf + 1;
        }
        if (!allAscii(buffer.constData(), whole)) {
            bool valid = true;
            decodeUtf8(QByteArrayView(buffer.constData(), whole), false, valid);
            if (!valid)
                return false;
        }
        kept = filled - whole;
        std::memmove(buffer.data(), buffer.constData() + whole, size_t(kept));
    }
    return true;
}

// A line's text in the file's decoding.
QString decodedLine(QByteArrayView bytes, bool fileStart, bool utf8)
{
    if (!utf8)
        return QString::fromLatin1(bytes);
    bool valid = true;
    return decodeUtf8(bytes, fileStart, valid);
}

// A line's bytes as the part keeps them (a line too long for a block is a
// string of its own, of the same characters).
QByteArray bytesOf(SampleText line)
{
    return line.isWide() ? line.utf16().toString().toLatin1() : QByteArray(line.bytes(), line.size());
}

// The file starts with a byte order mark (part 0 starts at the file's start).
bool startsWithMark(const PartLines &first)
{
    if (first.refused == 0)
        return first.refusedBytes.startsWith(kByteOrderMark);
    return !first.lines.isEmpty() && bytesOf(first.lines.view(0)).startsWith(kByteOrderMark);
}

// Joins the parts in order; the lines with bytes beyond ASCII become UTF-8
// characters when the whole file is UTF-8. With a check, names the first
// line refused in the file's decoding, with the check's reason. The check of
// a line does not depend on the decoding (see provisionalText), but for the
// first line when the file starts with a byte order mark and is no UTF-8:
// the mark is then a part of the line.
CheckedSampleLines joinParts(const QString &path, qsizetype size, std::vector<PartLines> &parts,
                             const SampleLineCheck *check)
{
    CheckedSampleLines result;
    const PartLines *refusing = nullptr;
    bool utf8 = true;
    qsizetype before = 0;
    for (const PartLines &part : parts) {
        utf8 = utf8 && part.utf8;
        if (part.refused >= 0) {
            refusing = &part;
            result.refused = before + part.refused;
            break;
        }
        before += part.lines.size();
    }
    const bool marked = startsWithMark(parts.front());
    if (refusing) {
        // The lines after the refused one were not read: where the decoding
        // matters, the file is read once more, for its validity only.
        const bool ascii = allAscii(refusing->refusedBytes.constData(), refusing->refusedBytes.size());
        utf8 = ascii && !(marked && result.refused > 0) ? true : fileIsUtf8(path, size);
        if (marked && !utf8 && result.refused > 0) {
            const QString first = QString::fromLatin1(bytesOf(parts.front().lines.view(0)));
            QString why;
            if (!(*check)(SampleText(QStringView(first)), &why)) {
                result.refused = 0;
                result.why = why;
                return result;
            }
        }
        const QString text = decodedLine(refusing->refusedBytes, refusing->refusedStartsFile, utf8);
        (*check)(SampleText(QStringView(text)), &result.why);
        return result;
    }
    if (check && marked && !utf8) {
        QString why;
        if (!(*check)(parts.front().lines.view(0), &why)) {
            result.refused = 0;
            result.why = why;
            return result;
        }
    }
    for (PartLines &part : parts) {
        if (utf8) {
            const bool first = &part == &parts.front();
            for (const qsizetype i : part.wideBytes)
                part.lines.replace(i, QStringView(decodedLine(bytesOf(part.lines.view(i)), first && i == 0, true)));
        }
        result.lines.append(std::move(part.lines));
    }
    return result;
}

// The file's lines read on all cores, each core a range of whole lines into
// a part of its own, the parts joined in order.
CheckedSampleLines readLinesOnAllCores(const QString &path, const SampleLineCheck *check)
{
    QFile file(path);
    openForReading(file);
    const qsizetype size = file.size();
    // A file of nothing but a byte order mark is an empty text, no empty line.
    if (size == kByteOrderMark.size() && file.read(size) == kByteOrderMark)
        return {};
    file.close();

    constexpr qsizetype kMinBytesPerPart = qsizetype(4) << 20;
    const int workers = suite::coreCount();
    std::vector<PartLines> parts(static_cast<size_t>(workers));
    std::atomic<int> firstRefusingPart{INT_MAX};
    const int count = suite::parallelRanges(
        size, suite::leastPart(kMinBytesPerPart),
        [&](int part, qsizetype begin, qsizetype end) {
            readFileLines(path, size, begin, end, parts[size_t(part)], check, part, firstRefusingPart);
        },
        workers);
    parts.resize(size_t(count));
    return joinParts(path, size, parts, check);
}

} // namespace

SampleList readSampleLines(const QString &path)
{
    return readLinesOnAllCores(path, nullptr).lines;
}

CheckedSampleLines readSampleLines(const QString &path, const SampleLineCheck &check)
{
    return readLinesOnAllCores(path, &check);
}

QByteArray encodeSampleLines(const SampleList &lines)
{
    qsizetype bytes = 0;
    for (const SampleText line : lines)
        bytes += line.size() + 1;
    QByteArray out;
    out.reserve(bytes);
    for (const SampleText line : lines) {
        if (line.isWide())
            out += line.utf16().toUtf8();
        else if (allAscii(line.bytes(), line.size()))
            out.append(line.bytes(), line.size());
        else
            out += QString(line.latin1()).toUtf8();
        out += '\n';
    }
    return out;
}

} // namespace lumora
