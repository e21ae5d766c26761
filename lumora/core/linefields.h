#pragma once

#include "convert.h"
#include "fields.h"

#include <QStringView>

namespace lumora {

// The fields of a sample or summary line, split with the loose rule (a
// blank also ends a field). Lines the readers write hold neither blanks nor
// quotes; for them the loose rule is a plain cut at ";", done here without
// the general splitter, since the evaluation walks every sample on every read.
class LineFields {
public:
    // Splits a record so that fields 0 .. need-1 can be asked for, and checks
    // that it has exactly fieldCount fields (at most 16); throws
    // suite::FieldError otherwise.
    void splitRecord(QStringView line, int fieldCount, int need);

    // Throws suite::FieldError for a field that was not split.
    QStringView operator[](int i) const
    {
        if (i >= m_count)
            throwNotSplit(i);
        return m_general ? m_splitter.field(i) : m_quick[i];
    }

private:
    [[noreturn]] static void throwNotSplit(int i);

    static constexpr int kMaxFields = 16;
    suite::FieldSplitter m_splitter{QLatin1Char(';'), suite::SplitRule::Loose};
    QStringView m_quick[kMaxFields];
    int m_count = 0;
    bool m_general = false;
};

// A field as suite::toInt reads it, throwing as it does. Fields of one to
// nine plain digits, as the readers write every number, cannot overflow and
// are read here without the general rules (blanks, signs, range).
inline int FieldToInt(QStringView field)
{
    const qsizetype n = field.size();
    if (n < 1 || n > 9)
        return suite::toInt(field);
    const char16_t *chars = field.utf16();
    int value = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned digit = unsigned(chars[i]) - u'0';
        if (digit > 9)
            return suite::toInt(field);
        value = value * 10 + int(digit);
    }
    return value;
}

} // namespace lumora
