#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>
#include <limits>
#include <vector>

namespace suite {

// The two splitting rules of the suite's text formats.
//  Strict: only the separator ends a field.
//  Loose:  a blank (any character up to and including ' ') also ends a field;
//          blanks around a separator are skipped, so "a; b" gives "a","b" and
//          "12-05-17 10:00;5" gives "12-05-17","10:00","5".
// Both rules: an empty text gives no field; a trailing separator gives an
// empty last field; a field that starts with the quote character runs to the
// closing quote (separators and blanks inside stay), the quotes are removed
// and a doubled quote inside stands for one.
enum class SplitRule { Strict, Loose };

// Reusable splitter for hot loops: fields are views into the split line (which
// must outlive them) and no memory is allocated once the field vector has
// grown, except for quoted fields that hold a doubled quote.
class FieldSplitter {
public:
    explicit FieldSplitter(QChar separator = QLatin1Char(';'), SplitRule rule = SplitRule::Loose,
                           QChar quote = QLatin1Char('"'));

    void setSeparator(QChar separator) { m_separator = separator; }
    void setRule(SplitRule rule) { m_rule = rule; }
    QChar separator() const { return m_separator; }
    SplitRule rule() const { return m_rule; }

    // Splits the line; returns the number of fields.
    qsizetype split(QStringView line) { return split(line, kAllFields); }
    // Splits only the first maxFields fields (the same fields a full split
    // gives) and ignores the rest of the line, so that a line of millions of
    // separators costs no more than its first fields; returns their number.
    qsizetype split(QStringView line, qsizetype maxFields);

    qsizetype count() const { return qsizetype(m_fields.size()); }
    // Throws FieldError when the line has no field i.
    QStringView field(qsizetype i) const
    {
        if (i < 0 || i >= count())
            throwPastTheEnd(i);
        return m_fields[size_t(i)];
    }
    QStringView operator[](qsizetype i) const { return field(i); }
    QStringList toStringList() const;

private:
    static constexpr qsizetype kAllFields = std::numeric_limits<qsizetype>::max();
    [[noreturn]] static void throwPastTheEnd(qsizetype i);
    bool splitPlain(QStringView line, qsizetype maxFields, bool loose);
    bool markDelimiters(QStringView line, bool loose);
    bool blanksStandAlone(QStringView line) const;
    void splitAtMarks(QStringView line, qsizetype maxFields);
    qsizetype nextDelimiter(qsizetype j, qsizetype n) const;

    QChar m_separator;
    SplitRule m_rule;
    QChar m_quote;
    std::vector<QStringView> m_fields;
    std::deque<QString> m_unquoted;
    std::vector<quint64> m_delimiters; // bit per character that ends an unquoted field
    std::vector<quint64> m_blanks;     // bit per blank (loose rule)
};

// The fields of a line kept as bytes, one a character (Latin-1), as
// FieldSplitter gives them for the line in UTF-16, for the usual line that
// is a plain cut: no quote and, under the loose rule, every blank standing
// alone between two other characters (the blank between date and time in
// the data lines of a day file). Fields are views into the line. A reader
// that keeps a file's text as bytes cuts its lines here and hands any other
// line, in UTF-16, to a FieldSplitter.
class Latin1FieldCutter {
public:
    explicit Latin1FieldCutter(char separator = ';', SplitRule rule = SplitRule::Loose, char quote = '"');

    // Cuts the first maxFields fields, as FieldSplitter::split(line,
    // maxFields) does, and returns their number; returns -1, with no field
    // kept, for a line that is no plain cut.
    qsizetype cut(QLatin1StringView line, qsizetype maxFields);

    qsizetype count() const { return m_count; }
    // Throws FieldError when the line has no field i.
    QLatin1StringView field(qsizetype i) const
    {
        if (i < 0 || i >= count())
            throwPastTheEnd(i);
        return m_fields[size_t(i)];
    }
    QLatin1StringView operator[](qsizetype i) const { return field(i); }

private:
    [[noreturn]] static void throwPastTheEnd(qsizetype i);

    char m_separator;
    SplitRule m_rule;
    char m_quote;
    std::vector<QLatin1StringView> m_fields; // the first m_count are the line's
    qsizetype m_count = 0;
};

// The message of the FieldError for field i of a line that lacks it.
QString missingFieldMessage(qsizetype i);

// Convenience form that returns owned strings.
QStringList splitFields(QStringView line, QChar separator, SplitRule rule, QChar quote = QLatin1Char('"'));

} // namespace suite
