#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Marks the keywords of the protocol (the upper-case month names, which
// stand in the protocol's monthly totals) in bold.
class ProtocolHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit ProtocolHighlighter(QTextDocument *document);

    void addKeyword(const QString &word);
    void clearKeywords();
    const QStringList &keywords() const { return m_keywords; }

protected:
    void highlightBlock(const QString &text) override;

private:
    void rebuild();

    QStringList m_keywords;
    QRegularExpression m_pattern;
    QTextCharFormat m_format;
};
