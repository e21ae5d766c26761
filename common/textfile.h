#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace suite {

// Text files are read and written whole. Lines end at CRLF, LF or a lone CR
// (inverter exports use each); a final line end does not make an empty last
// line. Files are written with "\n" after every line through QSaveFile, so a
// failed write never leaves a half-written file behind.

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
// The lines as bytes, for lines that are only copied and must keep their bytes.
QList<QByteArray> readByteLines(const QString &path);

// Throws FileError when the file cannot be written or committed.
void writeFileBytes(const QString &path, const QByteArray &bytes);
void writeTextLines(const QString &path, const QStringList &lines);
void writeByteLines(const QString &path, const QList<QByteArray> &lines);

// Files that belong together (a sample list and its day summaries): every
// file is written to its temporary first, and only when all of them are
// written are they put in place, in the given order. A failure before that
// leaves every old file as it was. Throws FileError.
struct TextFileContent {
    QString path;
    QStringList lines;
};
void writeTextFilesTogether(const QList<TextFileContent> &files);

} // namespace suite
