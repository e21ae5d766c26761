#include "fields.h"

#include "errors.h"

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace suite {

namespace {
inline bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}
} // namespace

FieldSplitter::FieldSplitter(QChar separator, SplitRule rule, QChar quote)
    : m_separator(separator), m_rule(rule), m_quote(quote)
{
}

// Readers split hundreds of thousands of lines per pass. Finding each field's
// end character by character makes every field wait for the one before, so
// the characters that end an unquoted field are first marked for the whole
// line, sixteen at a time where the CPU allows, and the fields then jump from
// mark to mark. Returns whether the line holds the quote character.
bool FieldSplitter::markDelimiters(QStringView line, bool loose)
{
    const qsizetype n = line.size();
    const char16_t *p = line.utf16();
    const char16_t separator = m_separator.unicode();
    const char16_t quote = m_quote.unicode();
    const size_t words = size_t(n + 63) / 64;
    m_delimiters.assign(words, 0);
    m_blanks.assign(loose ? words : 0, 0);
    bool quoted = false;
    qsizetype k = 0;
#if defined(__SSE2__)
    const __m128i sep = _mm_set1_epi16(short(separator));
    const __m128i quo = _mm_set1_epi16(short(quote));
    const __m128i blank = _mm_set1_epi16(short(u' '));
    const __m128i zero = _mm_setzero_si128();
    __m128i anyQuote = zero;
    for (; k + 16 <= n; k += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k + 8));
        anyQuote = _mm_or_si128(anyQuote, _mm_or_si128(_mm_cmpeq_epi16(a, quo), _mm_cmpeq_epi16(b, quo)));
        const __m128i sepA = _mm_cmpeq_epi16(a, sep);
        const __m128i sepB = _mm_cmpeq_epi16(b, sep);
        if (loose) { // unsigned c - ' ' saturates to 0 exactly for c <= ' '
            const __m128i blankA = _mm_cmpeq_epi16(_mm_subs_epu16(a, blank), zero);
            const __m128i blankB = _mm_cmpeq_epi16(_mm_subs_epu16(b, blank), zero);
            const quint64 blanks = quint64(unsigned(_mm_movemask_epi8(_mm_packs_epi16(blankA, blankB))));
            m_blanks[size_t(k >> 6)] |= blanks << (k & 63);
        }
        const quint64 seps = quint64(unsigned(_mm_movemask_epi8(_mm_packs_epi16(sepA, sepB))));
        m_delimiters[size_t(k >> 6)] |= seps << (k & 63);
    }
    quoted = _mm_movemask_epi8(anyQuote) != 0;
#endif
    for (; k < n; ++k) {
        quoted = quoted || p[k] == quote;
        if (p[k] == separator)
            m_delimiters[size_t(k >> 6)] |= quint64(1) << (k & 63);
        if (loose && p[k] <= u' ')
            m_blanks[size_t(k >> 6)] |= quint64(1) << (k & 63);
    }
    for (size_t w = 0; w < m_blanks.size(); ++w)
        m_delimiters[w] |= m_blanks[w];
    return quoted;
}

namespace {

// Almost every line the programs split holds no quote, and under the loose
// rule no blank but, in the data lines of a day file, single blanks between
// two characters of a field (date and time): every separator and every such
// blank then ends a field, and the rules below give the fields of a plain
// cut. Cuts such a line into fields, as far as room fields reach (what
// follows them cannot change them; room is at most the fields asked for),
// and returns their number; returns -1 for any other line. A line with more
// fields than room gives room fields: the caller cuts it again with more
// room where it asked for more. Char is char16_t for a decoded line and char
// for one kept as bytes (Latin-1); Field is the view of a field.
template <class Char, class Field>
qsizetype cutPlain(const Char *p, qsizetype n, Char separatorChar, Char quoteChar, bool loose, Field *fields,
                   qsizetype room)
{
    using Unit = std::make_unsigned_t<Char>;
    const auto unit = [](Char c) { return Unit(c); };
    const Unit separator = unit(separatorChar);
    const Unit quote = unit(quoteChar);
    qsizetype start = 0;
    Field *out = fields;
    Field *const last = fields + room;
    // Cuts the field that ends at end; true once the fields asked for are cut.
    const auto cut = [&](qsizetype end) {
        *out++ = Field(p + start, end - start);
        start = end + 1;
        return out == last;
    };
    // A blank ends a field as a separator does only when it stands alone:
    // neither at an end of the line nor beside another blank or separator.
    const auto standsAlone = [&](qsizetype k) {
        return k > 0 && k + 1 < n && unit(p[k - 1]) > u' ' && unit(p[k - 1]) != separator && unit(p[k + 1]) > u' '
               && unit(p[k + 1]) != separator;
    };
    qsizetype k = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: eight UTF-16 characters with two mask bits
    // each (the lower one counts), or sixteen bytes with one.
    constexpr qsizetype kStep = 16 / qsizetype(sizeof(Char));
    constexpr int kBits = int(sizeof(Char));
    const auto equal = [](__m128i a, __m128i b) {
        if constexpr (sizeof(Char) == 1)
            return _mm_cmpeq_epi8(a, b);
        else
            return _mm_cmpeq_epi16(a, b);
    };
    // unsigned c - ' ' saturates to 0 exactly for c <= ' '
    const auto blankMask = [](__m128i a) {
        if constexpr (sizeof(Char) == 1)
            return _mm_cmpeq_epi8(_mm_subs_epu8(a, _mm_set1_epi8(' ')), _mm_setzero_si128());
        else
            return _mm_cmpeq_epi16(_mm_subs_epu16(a, _mm_set1_epi16(short(u' '))), _mm_setzero_si128());
    };
    const auto splat = [](Unit c) {
        if constexpr (sizeof(Char) == 1)
            return _mm_set1_epi8(char(c));
        else
            return _mm_set1_epi16(short(c));
    };
    const __m128i sep = splat(separator);
    const __m128i quo = splat(quote);
    for (; k + kStep <= n; k += kStep) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k));
        if (_mm_movemask_epi8(equal(a, quo)) != 0)
            return -1;
        unsigned ends = unsigned(_mm_movemask_epi8(equal(a, sep)));
        if (loose) {
            unsigned blanks = unsigned(_mm_movemask_epi8(blankMask(a)));
            ends |= blanks;
            for (; blanks != 0; blanks &= blanks - 1) {
                if (!standsAlone(k + __builtin_ctz(blanks) / kBits))
                    return -1;
                if constexpr (kBits == 2)
                    blanks &= blanks - 1;
            }
        }
        for (; ends != 0; ends &= ends - 1) {
            if (cut(k + __builtin_ctz(ends) / kBits))
                return out - fields;
            if constexpr (kBits == 2)
                ends &= ends - 1;
        }
    }
#endif
    for (; k < n; ++k) {
        const Unit c = unit(p[k]);
        if (c == quote || (loose && c <= u' ' && !standsAlone(k)))
            return -1;
        if ((c == separator || (loose && c <= u' ')) && cut(k))
            return out - fields;
    }
    *out++ = Field(p + start, n - start);
    return out - fields;
}

// Cuts a plain line into fields (see cutPlain), which grows as the line
// needs and keeps at least the room it had; returns the number of fields, or
// -1. Most lines fit the first room: lines of many fields are cut again
// with twice the room.
template <class Char, class Field>
qsizetype cutInto(std::vector<Field> &fields, const Char *p, qsizetype n, Char separator, Char quote, bool loose,
                  qsizetype maxFields)
{
    constexpr qsizetype kFirstRoom = 64;
    // A field a separator, and one more.
    const qsizetype most = std::min(maxFields, n + 1);
    qsizetype room = std::min(most, std::max(kFirstRoom, qsizetype(fields.size())));
    for (;;) {
        if (qsizetype(fields.size()) < room)
            fields.resize(size_t(room));
        const qsizetype cut = cutPlain(p, n, separator, quote, loose, fields.data(), room);
        if (cut < room || room == most)
            return cut;
        room = std::min(most, 2 * room);
    }
}

} // namespace

bool FieldSplitter::splitPlain(QStringView line, qsizetype maxFields, bool loose)
{
    const qsizetype n =
        cutInto(m_fields, line.utf16(), line.size(), m_separator.unicode(), m_quote.unicode(), loose, maxFields);
    m_fields.resize(size_t(std::max<qsizetype>(n, 0)));
    return n >= 0;
}

Latin1FieldCutter::Latin1FieldCutter(char separator, SplitRule rule, char quote)
    : m_separator(separator), m_rule(rule), m_quote(quote)
{
}

qsizetype Latin1FieldCutter::cut(QLatin1StringView line, qsizetype maxFields)
{
    m_count = 0;
    if (line.isEmpty() || maxFields <= 0)
        return 0;
    // The fields' room only grows: a line is cut without clearing it first.
    const qsizetype n = cutInto(m_fields, line.data(), line.size(), m_separator, m_quote, m_rule == SplitRule::Loose,
                                maxFields);
    if (n < 0)
        return -1;
    m_count = n;
    return n;
}

void Latin1FieldCutter::throwPastTheEnd(qsizetype i)
{
    throw FieldError(missingFieldMessage(i));
}

// Loose splitting treats a blank like a separator as long as it stands alone:
// neither at an end of the line nor beside another blank or a separator.
// Data lines hold one such blank (between date and time).
bool FieldSplitter::blanksStandAlone(QStringView line) const
{
    const qsizetype n = line.size();
    const char16_t *p = line.utf16();
    for (size_t w = 0; w < m_blanks.size(); ++w) {
        for (quint64 bits = m_blanks[w]; bits != 0; bits &= bits - 1) {
            const qsizetype k = qsizetype(w * 64) + qsizetype(__builtin_ctzll(bits));
            if (k == 0 || k == n - 1)
                return false;
            const auto ends = [&](char16_t c) { return c <= u' ' || c == m_separator.unicode(); };
            if (ends(p[k - 1]) || ends(p[k + 1]))
                return false;
        }
    }
    return true;
}

// Every marked character ends a field; the text after the last one is the
// last field.
void FieldSplitter::splitAtMarks(QStringView line, qsizetype maxFields)
{
    size_t marks = 0;
    for (const quint64 bits : m_delimiters)
        marks += size_t(__builtin_popcountll(bits));
    const QChar *p = line.data();
    if (qsizetype(marks) >= maxFields) {
        m_fields.resize(size_t(maxFields));
        qsizetype from = 0;
        for (QStringView &field : m_fields) {
            const qsizetype k = nextDelimiter(from, line.size());
            field = QStringView(p + from, k - from);
            from = k + 1;
        }
        return;
    }
    m_fields.resize(marks + 1);
    QStringView *out = m_fields.data();
    qsizetype from = 0;
    for (size_t w = 0; w < m_delimiters.size(); ++w) {
        for (quint64 bits = m_delimiters[w]; bits != 0; bits &= bits - 1) {
            const qsizetype k = qsizetype(w * 64) + qsizetype(__builtin_ctzll(bits));
            *out++ = QStringView(p + from, k - from);
            from = k + 1;
        }
    }
    *out = QStringView(p + from, line.size() - from);
}

// The first marked position at or after j, else n.
inline qsizetype FieldSplitter::nextDelimiter(qsizetype j, qsizetype n) const
{
    if (j >= n)
        return n;
    size_t word = size_t(j >> 6);
    quint64 bits = m_delimiters[word] & (~quint64(0) << (j & 63));
    while (bits == 0) {
        if (++word >= m_delimiters.size())
            return n;
        bits = m_delimiters[word];
    }
    return qsizetype(word * 64) + qsizetype(__builtin_ctzll(bits));
}

qsizetype FieldSplitter::split(QStringView line, qsizetype maxFields)
{
    m_fields.clear();
    if (!m_unquoted.empty())
        m_unquoted.clear();
    const qsizetype n = line.size();
    const bool loose = m_rule == SplitRule::Loose;
    if (n == 0 || maxFields <= 0)
        return 0;
    if (splitPlain(line, maxFields, loose))
        return count();
    const bool quoted = markDelimiters(line, loose);
    if (!quoted && (!loose || blanksStandAlone(line))) {
        splitAtMarks(line, maxFields);
        return count();
    }
    qsizetype i = 0;
    bool notFirst = false;
    while (i < n && count() < maxFields) {
        if (notFirst && i < n && line[i] == m_separator)
            ++i;
        if (loose)
            while (i < n && isBlank(line[i]))
                ++i;
        if (i < n) {
            if (line[i] == m_quote) {
                qsizetype j = i + 1;
                bool doubled = false;
                while (j < n && (line[j] != m_quote || (j + 1 < n && line[j + 1] == m_quote))) {
                    if (line[j] == m_quote) {
                        doubled = true;
                        j += 2;
                    } else {
                        ++j;
                    }
                }
                const qsizetype end = qMin(j, n);
                QStringView inner = line.mid(i + 1, end - i - 1);
                if (doubled) {
                    QString s = inner.toString();
                    s.replace(QString(2, m_quote), QString(m_quote));
                    m_unquoted.push_back(std::move(s));
                    m_fields.push_back(QStringView(m_unquoted.back()));
                } else {
                    m_fields.push_back(inner);
                }
                i = j + 1;
            } else {
                const qsizetype j = nextDelimiter(i, n);
                m_fields.push_back(line.mid(i, j - i));
                i = j;
            }
        } else if (notFirst) {
            m_fields.push_back(QStringView());
        }
        if (loose)
            while (i < n && isBlank(line[i]))
                ++i;
        notFirst = true;
    }
    return count();
}

QString missingFieldMessage(qsizetype i)
{
    return QStringLiteral("List index (%1) out of bounds").arg(i);
}

void FieldSplitter::throwPastTheEnd(qsizetype i)
{
    throw FieldError(missingFieldMessage(i));
}

QStringList FieldSplitter::toStringList() const
{
    QStringList out;
    out.reserve(count());
    for (QStringView f : m_fields)
        out.append(f.toString());
    return out;
}

QStringList splitFields(QStringView line, QChar separator, SplitRule rule, QChar quote)
{
    FieldSplitter splitter(separator, rule, quote);
    splitter.split(line);
    return splitter.toStringList();
}

} // namespace suite
