/*
 * Turns a dropped path and the control it landed on into the settings to change: DecideDrop asks
 * the file system what the path is, while GetFilePrefix works on the text alone.
 */
#include "filedrop.h"

#include <QFileInfo>

namespace lumora {

QString GetFilePrefix(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    qsizetype end = name.size();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == QLatin1Char('-') || name[i] == QLatin1Char('.')) {
            end = i;
            break;
        }
    }
    return name.left(end);
}

DropResult DecideDrop(DropTarget target, const QString &droppedName)
{
    DropResult result;
    const QFileInfo info(droppedName);
    switch (target) {
    case DropTarget::DataDirectory:
        if (info.isDir()) {
            result.dataDirectory = droppedName;
        } else {
            // The folder part, as the path holds it, with its trailing "/".
            const qsizetype slash = droppedName.lastIndexOf(QLatin1Char('/'));
            // A name without "/" gives an empty but set value, so the directory is still changed;
            // "/data/a.txt" gives "/data/".
            result.dataDirectory = slash < 0 ? QString() : droppedName.left(slash + 1);
        }
        break;
    case DropTarget::HtmlFile:
        if (info.isFile())
            result.htmlFile = droppedName;
        break;
    case DropTarget::Filter:
        if (info.isFile()) {
            const QString prefix = GetFilePrefix(droppedName);
            // "/data/plant-240601235500" gives the filter "plant-*"; a name starting with "." has
            // an empty prefix and gives "-*".
            result.filter = prefix + QStringLiteral("-*");
            result.account = prefix;
        }
        break;
    case DropTarget::None:
        break;
    }
    return result;
}

} // namespace lumora
