#include "fields.h"

#include "errors.h"

namespace suite {

namespace {
inline bool isBlank(QChar c) { return c.unicode() <= u' '; }
} // namespace

FieldSplitter::FieldSplitter(QChar separator, SplitRule rule, QChar quote)
    : m_separator(separator), m_rule(rule), m_quote(quote)
{
    m_fields.reserve(48);
}

qsizetype FieldSplitter::split(QStringView line)
{
    m_fields.clear();
    m_unquoted.clear();
    const qsizetype n = line.size();
    const bool loose = m_rule == SplitRule::Loose;
    qsizetype i = 0;
    bool notFirst = false;
    while (i < n) {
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
                qsizetype j = i;
                if (loose)
                    while (j < n && !isBlank(line[j]) && line[j] != m_separator)
                        ++j;
                else
                    while (j < n && line[j] != m_separator)
                        ++j;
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

QStringView FieldSplitter::field(qsizetype i) const
{
    if (i < 0 || i >= count())
        throw FieldError(QStringLiteral("List index (%1) out of bounds").arg(i));
    return m_fields[size_t(i)];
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
