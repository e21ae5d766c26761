#include "linefields.h"

#include "errors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumora {

namespace {

// The number of ";" in a text, or -1 when it holds a blank or a quote (the
// loose rule then needs the general splitter). Eight characters at a time
// where the CPU allows: every sample is counted on every evaluation.
qsizetype countSeparators(const char16_t *p, qsizetype n)
{
    qsizetype count = 0;
    qsizetype k = 0;
#if defined(__SSE2__)
    const __m128i separator = _mm_set1_epi16(short(u';'));
    const __m128i quote = _mm_set1_epi16(short(u'"'));
    const __m128i blank = _mm_set1_epi16(short(u' '));
    const __m128i zero = _mm_setzero_si128();
    // Separators found, per half of the register. A bit count of the compare
    // mask would be a library call on the baseline processor; the sum of
    // absolute differences adds the eight 0/1 lanes into the two halves.
    __m128i found = zero;
    for (; k + 8 <= n; k += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k));
        // unsigned c - ' ' saturates to 0 exactly for c <= ' '
        const __m128i odd = _mm_or_si128(_mm_cmpeq_epi16(a, quote), _mm_cmpeq_epi16(_mm_subs_epu16(a, blank), zero));
        if (_mm_movemask_epi8(odd) != 0)
            return -1;
        const __m128i ones = _mm_srli_epi16(_mm_cmpeq_epi16(a, separator), 15);
        found = _mm_add_epi64(found, _mm_sad_epu8(ones, zero));
    }
    count += qsizetype(unsigned(_mm_cvtsi128_si32(found)))
             + qsizetype(unsigned(_mm_cvtsi128_si32(_mm_unpackhi_epi64(found, found))));
#endif
    for (; k < n; ++k) {
        if (p[k] <= u' ' || p[k] == u'"')
            return -1;
        if (p[k] == u';')
            ++count;
    }
    return count;
}

#if defined(__SSE2__)
// One bit per character of the first 32 of a text: the separators, and the
// blanks, control characters and quotes.
struct HeadMasks {
    unsigned separators = 0;
    unsigned odd = 0;
};

HeadMasks headMasks(const char16_t *p)
{
    const __m128i separator = _mm_set1_epi16(short(u';'));
    const __m128i quote = _mm_set1_epi16(short(u'"'));
    const __m128i blank = _mm_set1_epi16(short(u' '));
    const __m128i zero = _mm_setzero_si128();
    // unsigned c - ' ' saturates to 0 exactly for c <= ' '
    const auto odd = [&](__m128i a) {
        return _mm_or_si128(_mm_cmpeq_epi16(a, quote), _mm_cmpeq_epi16(_mm_subs_epu16(a, blank), zero));
    };
    HeadMasks masks;
    for (int k = 0; k < 32; k += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k + 8));
        // The compares give 0 or -1 per character; packing them keeps that
        // as one byte per character, in order.
        masks.separators |= unsigned(_mm_movemask_epi8(
                                _mm_packs_epi16(_mm_cmpeq_epi16(a, separator), _mm_cmpeq_epi16(b, separator))))
                            << k;
        masks.odd |= unsigned(_mm_movemask_epi8(_mm_packs_epi16(odd(a), odd(b)))) << k;
    }
    return masks;
}
#endif

} // namespace

void LineFields::splitRecord(QStringView line, int fieldCount, int need)
{
    m_general = false;
    const qsizetype n = line.size();
    const char16_t *chars = line.utf16();
    int count = 0;
    qsizetype i = 0; // ends at the separator after the last field asked for
    bool headSplit = false;
#if defined(__SSE2__)
    // The fields asked for end within the first 32 characters of a sample:
    // their separators are found there at once.
    if (n >= 32) {
        const HeadMasks head = headMasks(chars);
        unsigned separators = head.separators;
        qsizetype start = 0;
        int found = 0;
        for (; found < need && separators != 0; ++found) {
            const int at = __builtin_ctz(separators);
            separators &= separators - 1;
            m_quick[found] = QStringView(chars + start, at - start);
            start = at + 1;
        }
        if (found == need) {
            headSplit = true;
            i = start - 1;
            // As the walk below: a blank or quote before it needs the
            // general splitter.
            count = (head.odd & ((1u << i) - 1)) != 0 ? -1 : need;
        }
    }
#endif
    if (n > 0 && !headSplit) {
        qsizetype start = 0;
        for (;; ++i) {
            const char16_t c = i < n ? chars[i] : u';';
            if (c == u';') {
                m_quick[count++] = QStringView(chars + start, i - start);
                if (count >= need || i >= n)
                    break;
                start = i + 1;
            } else if (c <= u' ' || c == u'"') {
                count = -1;
                break;
            }
        }
    }
    if (count == need && i < n) {
        // The fields after those asked for are only counted.
        const qsizetype separators = countSeparators(chars + i + 1, n - i - 1);
        count = separators < 0 ? -1 : int(qMin<qsizetype>(need + 1 + separators, fieldCount + 1));
    }
    if (count < 0) {
        m_general = true;
        // One field more than the record has tells a broken one; the rest
        // of a long line is never split.
        count = int(m_splitter.split(line, fieldCount + 1));
    }
    m_count = qMin(count, m_general ? kMaxFields : need);
    if (count != fieldCount)
        throw suite::FieldError(QStringLiteral("%1 fields where a record has %2").arg(count).arg(fieldCount));
}

void LineFields::throwNotSplit(int i)
{
    throw suite::FieldError(QStringLiteral("List index (%1) out of bounds").arg(i));
}

} // namespace lumora
