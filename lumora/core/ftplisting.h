#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumora {

// The names of an NLST reply body: lines split at CRLF, LF or lone CR, empty
// lines dropped, UTF-8.
QStringList ParseNameList(const QByteArray &body);

struct ListedNames {
    QStringList accepted; // names to fetch, in the server's order
    QStringList skipped;  // the protocol lines for names refused by the name check
};

// The names that match the file filter (the shared mask matcher) and pass the
// name check; archived names (IsArchivedName) never. An empty filter accepts
// nothing, as the local search finds nothing with it.
ListedNames FilterListedNames(const QStringList &names, const QString &fileFilter);

// Whether a name from outside can stand as one file name in our folder: not
// empty, not "." or "..", no "/", "\" or control character. "wr..csv" is an
// ordinary name.
bool IsPlainFileName(const QString &name);

} // namespace lumora
