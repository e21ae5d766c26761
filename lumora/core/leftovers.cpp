/*
 * Reduces the data, program and page folders to a list without repeats and clears each of them
 * with no target name, then clears the settings file's folder for two given names only.
 */
#include "leftovers.h"

#include "filewriter.h"

#include <QDir>
#include <QFileInfo>

namespace lumora {

namespace {

void removeIn(const QString &folder, const QString &target, QStringList &removed)
{
    if (folder.trimmed().isEmpty())
        return;
    for (const QString &name : suite::removeOwnTemporaries(folder, target))
        removed.append(QDir(folder).filePath(name));
}

QString folderOf(const QString &file)
{
    // A blank path stays empty so that callers skip it; a bare file name resolves against the
    // current directory.
    return file.trimmed().isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

} // namespace

QStringList RemoveWriteLeftovers(const WritePlaces &places)
{
    QStringList removed;
    QStringList folders;
    for (const QString &folder : {places.dataDirectory, places.programDirectory, folderOf(places.htmlFile)}) {
        if (folder.trimmed().isEmpty())
            continue;
        // "/data/" and "/data/x/.." both become "/data", which is then swept once.
        const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
        if (!folders.contains(clean))
            folders.append(clean);
    }
    for (const QString &folder : std::as_const(folders))
        removeIn(folder, QString(), removed);
    const QString settingsName = QFileInfo(places.settingsFile).fileName();
    // Without a name, removeIn would sweep the shared home folder as broadly as the folders above.
    if (!settingsName.isEmpty()) {
        const QString home = folderOf(places.settingsFile);
        removeIn(home, settingsName, removed);
        removeIn(home, settingsName + QStringLiteral(".key"), removed);
    }
    return removed;
}

} // namespace lumora
