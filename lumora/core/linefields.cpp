#include "linefields.h"

#include "datetime.h"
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

#if defined(__SSE2__)
// Of sixteen bytes, one bit each: those that are ";", and those that are a
// blank, a control character or a quote.
struct ByteMarks {
    unsigned separators;
    unsigned odd;
};

inline ByteMarks marksOf(const char *p)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    // unsigned c - ' ' saturates to 0 exactly for c <= ' '
    const __m128i low = _mm_cmpeq_epi8(_mm_subs_epu8(a, _mm_set1_epi8(' ')), _mm_setzero_si128());
    const __m128i oddBytes = _mm_or_si128(_mm_cmpeq_epi8(a, _mm_set1_epi8('"')), low);
    return {unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8(';')))), unsigned(_mm_movemask_epi8(oddBytes))};
}
#endif

// The number of ";" in the bytes, or -1 when they hold a blank, a control
// character or a quote. Sixteen bytes at a time where the CPU allows: the
// evaluation counts the fields of every sample.
qsizetype countSeparators(const char *p, qsizetype n)
{
    qsizetype count = 0;
    qsizetype k = 0;
#if defined(__SSE2__)
    for (; k + 16 <= n; k += 16) {
        const ByteMarks marks = marksOf(p + k);
        if (marks.odd != 0)
            return -1;
        count += __builtin_popcount(marks.separators);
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

// Cuts the first `want` fields of a line's bytes at ";". Returns how many
// it cut (want, or all the line has when it has fewer) and sets end to the
// separator after the last one (n when the line ended there); returns -1
// when a blank, a control character or a quote stands before that place
// (the loose rule then needs the general splitter). What follows the fields
// cut is not looked at. Sixteen bytes at a time where the CPU allows.
int cutPlain(const char *p, qsizetype n, int want, SampleText *fields, qsizetype &end)
{
    int count = 0;
    qsizetype start = 0;
    qsizetype k = 0;
#if defined(__SSE2__)
    for (; k + 16 <= n; k += 16) {
        const ByteMarks marks = marksOf(p + k);
        const unsigned oddBytes = marks.odd;
        unsigned seps = marks.separators;
        // Separators before the first odd byte still cut fields.
        if (oddBytes != 0)
            seps &= (oddBytes & (0u - oddBytes)) - 1;
        for (; seps != 0; seps &= seps - 1) {
            const qsizetype at = k + __builtin_ctz(seps);
            fields[count++] = SampleText(QLatin1StringView(p + start, at - start));
            start = at + 1;
            if (count == want) {
                end = at;
                return count;
            }
        }
        if (oddBytes != 0)
            return -1;
    }
#endif
    for (; k < n; ++k) {
        const char c = p[k];
        if (c == ';') {
            fields[count++] = SampleText(QLatin1StringView(p + start, k - start));
            start = k + 1;
            if (count == want) {
                end = k;
                return count;
            }
        } else if (odd(c)) {
            return -1;
        }
    }
    fields[count++] = SampleText(QLatin1StringView(p + start, n - start));
    end = n;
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
        qsizetype end = 0; // the separator after the last field asked for
        count = cutPlain(p, n, need, m_field, end);
        if (count < 0) {
            general = true;
        } else if (count == need && end < n) {
            // The fields after those asked for are only counted.
            const qsizetype separators = countSeparators(p + end + 1, n - end - 1);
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
        qsizetype end = 0;
        const int count = cutPlain(line.bytes(), n, int(maxFields), m_field, end);
        if (count >= 0) {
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

int FieldToIntByRules(SampleText field)
{
    return withUtf16(field, [](QStringView text) { return suite::toInt(text); });
}

bool TryFieldToIntByRules(SampleText field, int &value)
{
    return withUtf16(field, [&value](QStringView text) { return suite::tryToInt(text, value); });
}

bool TryFieldToInt64(SampleText field, qint64 &value)
{
    int small = 0;
    if (PlainDigits(field, small)) {
        value = small;
        return true;
    }
    return withUtf16(field, [&value](QStringView text) { return suite::tryToInt64(text, value); });
}

namespace {

// The time of day of every minute, as suite::tryEncodeTime makes it: a
// sample's time is looked up, not computed, in the passes over all samples.
struct MinuteTimes {
    MinuteTimes()
    {
        for (int minute = 0; minute < 24 * 60; ++minute)
            suite::tryEncodeTime(minute / 60, minute % 60, 0, 0, of[minute]);
    }
    DateTime of[24 * 60];
};

const MinuteTimes &minuteTimes()
{
    static const MinuteTimes times;
    return times;
}

} // namespace

double FieldTimeOfDay(SampleText time)
{
    // "hh:mm" of digits, as every sample writes it, read without the
    // general conversions; any other text as SampleTimeOfDay reads it.
    if (!time.isWide() && time.size() >= 5) {
        const auto *p = reinterpret_cast<const unsigned char *>(time.bytes());
        const unsigned h1 = p[0] - '0', h2 = p[1] - '0', m1 = p[3] - '0', m2 = p[4] - '0';
        if (h1 <= 9 && h2 <= 9 && m1 <= 9 && m2 <= 9) {
            const unsigned h = h1 * 10 + h2;
            const unsigned m = m1 * 10 + m2;
            return h < 24 && m < 60 ? minuteTimes().of[h * 60 + m] : 0;
        }
    }
    return SampleTimeOfDay(ShortText<5>(time).view());
}

double FieldDate(SampleText key)
{
    if (key.size() != 4 && key.size() != 7 && key.size() != 10)
        return 0;
    return DecodeDateKey(ShortText<10>(key).view());
}

} // namespace lumora
