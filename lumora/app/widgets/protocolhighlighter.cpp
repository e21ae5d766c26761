/*
 * Keeps a keyword list and one regular expression built from it. A changed list goes through
 * rebuild(), which renews the pattern before rehighlight() makes Qt call highlightBlock() for the
 * text blocks.
 */
#include "protocolhighlighter.h"

ProtocolHighlighter::ProtocolHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    m_format.setFontWeight(QFont::Bold);
    m_format.setForeground(QColor(0x00, 0x00, 0x80));
}

void ProtocolHighlighter::addKeyword(const QString &word)
{
    if (word.isEmpty() || m_keywords.contains(word))
        return;
    m_keywords.append(word);
    rebuild();
}

void ProtocolHighlighter::clearKeywords()
{
    m_keywords.clear();
    rebuild();
}

void ProtocolHighlighter::rebuild()
{
    QStringList escaped;
    for (const QString &k : m_keywords)
        escaped.append(QRegularExpression::escape(k));
    // Escaped words match literally, and \b keeps them whole: "MAI" and "JUNI" give
    // \b(?:MAI|JUNI)\b, which finds nothing in "MAILAND".
    m_pattern = escaped.isEmpty()
                    ? QRegularExpression()
                    : QRegularExpression(QStringLiteral("\\b(?:") + escaped.join(u'|') + QStringLiteral(")\\b"));
    rehighlight();
}

void ProtocolHighlighter::highlightBlock(const QString &text)
{
    // An empty pattern would match with zero length at each position.
    if (m_keywords.isEmpty())
        return;
    auto it = m_pattern.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        setFormat(int(match.capturedStart()), int(match.capturedLength()), m_format);
    }
}
