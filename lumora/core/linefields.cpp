#include "linefields.h"

#include "dayview.h"
#include "errors.h"
#include "helpers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumora {

namespace {

// A blank or a control character ends a field under the loose rule; a
// quote may start a quoted field. Either needs the general splitter.
inline bool odd(char c)
{
    return static_cast<unsigned char>(c) <= ' ' || c == '"';
}

// The number of ";" in the bytes, or -1 when they hold a blank, a control
// character or a quote. Sixteen bytes at a time where the CPU allows: the
// evaluation counts the fields of every sample.
qsizetype countSeparators(const char *p, qsizetype n)
{
    qsizetype count = 0;
    qsizetype k = 0;
#if defined(__SSE2__)
    const __m128i separator = _mm_set1_epi8(';');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i zero = _mm_setzero_si128();
    for (; k + 16 <= n; k += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k));
        // unsigned c - ' ' saturates to 0 exactly for c <= ' '
        const __m128i oddBytes = _mm_or_si128(_mm_cmpeq_epi8(a, quote), _mm_cmpeq_epi8(_mm_subs_epu8(a, blank), zero));
        if (_mm_movemask_epi8(oddBytes) != 0)
            return -1;
        count += __builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, separator))));
    }
#endif
    for (; k < n; ++k) {
        if (odd(p[k]))
            return -1;
        if (p[k] == ';')
            ++count;
    }
    return count;
}

// The text as UTF-16 for the general conversions: on the stack when short.
template <class F>
auto withUtf16(SampleText text, F &&f)
{
    if (text.isWide())
        return f(text.utf16());
    constexpr qsizetype kShort = 64;
    if (text.size() <= kShort) {
        char16_t chars[kShort];
        for (qsizetype i = 0; i < text.size(); ++i)
            chars[i] = static_cast<unsigned char>(text.bytes()[i]);
        return f(QStringView(chars, text.size()));
    }
    const QString wide = text.toString();
    return f(QStringView(wide));
}

// Up to nine plain digits, the form of every number the readers write.
inline bool plainDigits(SampleText field, int &value)
{
    const qsizetype n = field.size();
    if (field.isWide() || n < 1 || n > 9)
        return false;
    const char *p = field.bytes();
    int v = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned digit = unsigned(static_cast<unsigned char>(p[i])) - '0';
        if (digit > 9)
            return false;
        v = v * 10 + int(digit);
    }
    value = v;
    return true;
}

} // namespace

qsizetype LineFields::splitGeneral(SampleText line, qsizetype maxFields)
{
    const QStringView text = line.widen(m_wide);
    const qsizetype count = m_splitter.split(text, maxFields);
    const qsizetype kept = std::min<qsizetype>(count, kMaxFields + 1);
    for (qsizetype i = 0; i < kept; ++i)
        m_field[i] = SampleText(m_splitter.field(i));
    return count;
}

void LineFields::splitRecord(SampleText line, int fieldCount, int need)
{
    const qsizetype n = line.size();
    int count = 0;
    bool general = line.isWide();
    if (!general && n > 0) {
        const char *p = line.bytes();
        qsizetype start = 0;
        qsizetype i = 0; // ends at the separator after the last field asked for
        for (;; ++i) {
            const char c = i < n ? p[i] : ';';
            if (c == ';') {
                m_field[count++] = SampleText(QLatin1StringView(p + start, i - start));
                if (count >= need || i >= n)
                    break;
                start = i + 1;
            } else if (odd(c)) {
                general = true;
                break;
            }
        }
        if (!general && count == need && i < n) {
            // The fields after those asked for are only counted.
            const qsizetype separators = countSeparators(p + i + 1, n - i - 1);
            if (separators < 0)
                general = true;
            else
                count = int(qMin<qsizetype>(need + 1 + separators, fieldCount + 1));
        }
    }
    if (general) {
        // One field more than the record has tells a broken one; the rest
        // of a long line is never split.
        count = int(splitGeneral(line, fieldCount + 1));
        m_count = qMin(count, kMaxFields);
    } else {
        m_count = qMin(count, need);
    }
    if (count != fieldCount)
        throw suite::FieldError(QStringLiteral("%1 fields where a record has %2").arg(count).arg(fieldCount));
}

qsizetype LineFields::split(SampleText line, qsizetype maxFields)
{
    Q_ASSERT(maxFields <= kMaxFields);
    const qsizetype n = line.size();
    m_count = 0;
    if (n == 0 || maxFields <= 0)
        return 0;
    if (!line.isWide()) {
        // The fields asked for are those of a plain cut when no blank or
        // quote stands in them; what follows them cannot change them.
        const char *p = line.bytes();
        qsizetype start = 0;
        int count = 0;
        bool plain = true;
        for (qsizetype i = 0; i < n; ++i) {
            const char c = p[i];
            if (c == ';') {
                m_field[count++] = SampleText(QLatin1StringView(p + start, i - start));
                start = i + 1;
                if (count == maxFields)
                    break;
            } else if (odd(c)) {
                plain = false;
                break;
            }
        }
        if (plain) {
            if (count < maxFields)
                m_field[count++] = SampleText(QLatin1StringView(p + start, n - start));
            m_count = count;
            return count;
        }
    }
    const qsizetype count = splitGeneral(line, maxFields);
    m_count = int(qMin<qsizetype>(count, kMaxFields));
    return count;
}

int LineFields::number(int i) const
{
    return FieldToInt((*this)[i]);
}

void LineFields::throwNotSplit(int i)
{
    throw suite::FieldError(suite::missingFieldMessage(i));
}

int FieldToInt(SampleText field)
{
    int value = 0;
    if (plainDigits(field, value))
        return value;
    return withUtf16(field, [](QStringView text) { return suite::toInt(text); });
}

bool TryFieldToInt(SampleText field, int &value)
{
    if (plainDigits(field, value))
        return true;
    return withUtf16(field, [&value](QStringView text) { return suite::tryToInt(text, value); });
}

bool TryFieldToInt64(SampleText field, qint64 &value)
{
    int small = 0;
    if (plainDigits(field, small)) {
        value = small;
        return true;
    }
    return withUtf16(field, [&value](QStringView text) { return suite::tryToInt64(text, value); });
}

double FieldTimeOfDay(SampleText time)
{
    return SampleTimeOfDay(ShortText<5>(time).view());
}

double FieldDate(SampleText key)
{
    if (key.size() != 4 && key.size() != 7 && key.size() != 10)
        return 0;
    return DecodeDateKey(ShortText<10>(key).view());
}

} // namespace lumora
