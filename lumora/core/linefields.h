#pragma once

#include "convert.h"
#include "fields.h"
#include "sampletext.h"

#include <QString>
#include <QStringView>

#include <algorithm>

namespace lumora {

// The fields of a sample or summary line, split with the loose rule (a
// blank also ends a field), as suite::FieldSplitter splits them. Lines the
// readers write hold neither blanks nor quotes; for them the loose rule is a
// plain cut at ";", done here on the line's bytes without the general
// splitter, since the evaluation and the views walk every sample. Any other
// line goes to the general splitter. Fields are views into the line (or
// into the splitter) until the next split.
class LineFields {
public:
    // Splits a record so that fields 0 .. need-1 can be asked for, and checks
    // that it has exactly fieldCount fields (at most 16); throws
    // suite::FieldError otherwise.
    void splitRecord(SampleText line, int fieldCount, int need);
    void splitRecord(QStringView line, int fieldCount, int need) { splitRecord(SampleText(line), fieldCount, need); }

    // Splits only the first maxFields fields (at most 16), which are the
    // fields a whole split gives, and returns their number, as
    // suite::FieldSplitter::split(line, maxFields) does.
    qsizetype split(SampleText line, qsizetype maxFields);

    int count() const { return m_count; }

    // Throws suite::FieldError for a field that was not split.
    SampleText operator[](int i) const
    {
        if (i >= m_count)
            throwNotSplit(i);
        return m_field[i];
    }
    // The field as an integer, read as suite::toInt reads it and throwing
    // as it does.
    int number(int i) const;

private:
    [[noreturn]] static void throwNotSplit(int i);
    // The line as the general splitter cuts it, into at most maxFields fields.
    qsizetype splitGeneral(SampleText line, qsizetype maxFields);

    static constexpr int kMaxFields = 16;
    suite::FieldSplitter m_splitter{QLatin1Char(';'), suite::SplitRule::Loose};
    QString m_wide; // a Latin-1 line widened for the general splitter
    SampleText m_field[kMaxFields + 1];
    int m_count = 0;
};

// One to nine plain digits, as the readers write every number: they cannot
// overflow and are read without the general rules (blanks, signs, range).
inline bool PlainDigits(SampleText field, int &value)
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

// A field by the general rules of suite::toInt and suite::tryToInt.
int FieldToIntByRules(SampleText field);
bool TryFieldToIntByRules(SampleText field, int &value);

// A field as suite::toInt reads it, throwing as it does.
inline int FieldToInt(SampleText field)
{
    int value = 0;
    return PlainDigits(field, value) ? value : FieldToIntByRules(field);
}
inline int FieldToInt(QStringView field)
{
    return FieldToInt(SampleText(field));
}
// The same, reporting failure instead of throwing.
inline bool TryFieldToInt(SampleText field, int &value)
{
    return PlainDigits(field, value) || TryFieldToIntByRules(field, value);
}
// A field as suite::tryToInt64 reads it.
bool TryFieldToInt64(SampleText field, qint64 &value);

// The few characters of a short field in UTF-16 on the stack, for the
// routines that read dates and times as QStringView.
template <qsizetype N>
class ShortText {
public:
    explicit ShortText(SampleText text) : m_size(std::min(text.size(), N))
    {
        for (qsizetype i = 0; i < m_size; ++i)
            m_chars[i] = text.at(i).unicode();
    }
    QStringView view() const { return QStringView(m_chars, m_size); }

private:
    char16_t m_chars[N];
    qsizetype m_size;
};

// The time of day of a field "hh:mm" (0 when it is none), as SampleTimeOfDay
// reads it.
double FieldTimeOfDay(SampleText time);
// The date of a key "YYYY", "YYYY-MM" or "YYYY-MM-DD" (0 when it is none), as
// DecodeDateKey reads it.
double FieldDate(SampleText key);

} // namespace lumora
