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

} // namespace

void LineFields::splitRecord(QStringView line, int fieldCount, int need)
{
    m_general = false;
    const qsizetype n = line.size();
    const char16_t *chars = line.utf16();
    int count = 0;
    qsizetype i = 0;
    if (n > 0) {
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

QStringView LineFields::operator[](int i) const
{
    if (i >= m_count)
        throw suite::FieldError(QStringLiteral("List index (%1) out of bounds").arg(i));
    return m_general ? m_splitter.field(i) : m_quick[i];
}

} // namespace lumora
