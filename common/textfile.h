#pragma once

#include "filewriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace suite {

// Text files are read and written whole. Lines end at CRLF, LF or a lone CR
// (inverter exports use each); a final line end does not make an empty last
// line. Files are written with "\n" after every line through the one writer
// (filewriter.h), so a failed write never leaves a half-written file behind.

// The lines of a text one after the other, as views into it, split at CRLF,
// LF or CR. Nothing is kept per line, so a text of millions of line ends
// costs no more memory than the text itself. A copy walks on from where the
// original stands, without moving it (a look ahead). The text is decoded
// (QStringView) or kept as bytes, one a character (QLatin1StringView).
template <class View>
class BasicLineReader {
public:
    explicit BasicLineReader(View text) : m_text(text) {}
    // The next line; false after the last one.
    bool next(View &line);
    // Number, from 1, of the line next() gave last.
    qsizetype lineNumber() const { return m_number; }

private:
    qsizetype find(char c) const;

    View m_text;
    qsizetype m_pos = 0;
    qsizetype m_number = 0;
    // Where the next LF and CR stand (the text's size when there is none);
    // each is searched again only once it has been passed, so a text is
    // scanned once whichever line ends it uses.
    qsizetype m_nextLF = -1;
    qsizetype m_nextCR = -1;
};
using LineReader = BasicLineReader<QStringView>;
using Latin1LineReader = BasicLineReader<QLatin1StringView>;
extern template class BasicLineReader<QStringView>;
extern template class BasicLineReader<QLatin1StringView>;

// The number of lines of a text, counting no further than limit.
qsizetype countLines(QStringView text, qsizetype limit);
qsizetype countLines(QLatin1StringView text, qsizetype limit);

// Splits text into lines at CRLF, LF or CR.
QStringList splitLines(QStringView text);
QList<QByteArray> splitByteLines(const QByteArray &bytes);

// Decodes file bytes: UTF-8 when they are valid UTF-8, else ISO-8859-1
// (exports of older inverters write "°" as a single byte).
QString decodeText(const QByteArray &bytes);
// The same into a buffer that keeps its memory from call to call, for readers
// that decode thousands of files in a row.
void decodeText(const QByteArray &bytes, QString &into);

// Throws FileError when the file cannot be opened or read.
QByteArray readFileBytes(const QString &path);
// The same into a buffer that keeps its memory from call to call.
void readFileBytes(const QString &path, QByteArray &into);
QStringList readTextLines(const QString &path);
// The decoded text of a file, for reading it with a LineReader.
QString readText(const QString &path);
// The lines as bytes, for lines that are only copied and must keep their bytes.
QList<QByteArray> readByteLines(const QString &path);

// The lines written through writeFileBytes. Throw FileError.
void writeTextLines(const QString &path, const QStringList &lines);
void writeByteLines(const QString &path, const QList<QByteArray> &lines);

// Lines of files that belong together, written through writeFilesTogether.
struct TextFileContent {
    QString path;
    QStringList lines;
};
void writeTextFilesTogether(const QList<TextFileContent> &files);
// The lines in UTF-8, each ended by a line feed, as writeTextLines writes them.
QByteArray encodeLines(const QStringList &lines);

} // namespace suite
