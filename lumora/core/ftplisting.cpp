#include "ftplisting.h"

#include "filemask.h"

#include <algorithm>

namespace lumora {

namespace {

// C0, DEL and the C1 range U+0080 to U+009F: a name that a terminal or a
// log viewer could take as a command.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// A name as it may stand in the log: control characters made visible.
QString shown(const QString &name)
{
    QString out;
    for (QChar c : name) {
        if (isControl(c))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

QStringList ParseNameList(const QByteArray &body)
{
    QStringList names;
    qsizetype start = 0;
    const qsizetype size = body.size();
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && body[i] != '\n' && body[i] != '\r')
            continue;
        if (i > start)
            names.append(QString::fromUtf8(body.constData() + start, i - start));
        // CRLF is one line end.
        if (i + 1 < size && body[i] == '\r' && body[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return names;
}

bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
           && std::none_of(name.begin(), name.end(), isControl);
}

ListedNames FilterListedNames(const QStringList &names, const QString &fileFilter)
{
    ListedNames listed;
    // Servers do not all filter NLST by a mask, so the names are filtered
    // here, with the same masks the local search uses.
    const FileMask mask(fileFilter);
    if (mask.matchesAll())
        return listed;
    for (const QString &name : names) {
        // Archived files are never fetched nor archived again, whatever the
        // filter: a fetch would continue the local copy of the same name.
        if (!mask.matches(name) || IsArchivedName(name))
            continue;
        if (!IsPlainFileName(name)) {
            listed.skipped.append(QStringLiteral("Skipped file name from server: \"%1\"").arg(shown(name)));
            continue;
        }
        listed.accepted.append(name);
    }
    return listed;
}

} // namespace lumora
