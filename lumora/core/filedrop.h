#pragma once

#include <QString>

#include <optional>

namespace lumora {

// The file name of a path without its directory, up to but not including
// the first "-" or ".": the account part of a day file's name
// ("/data/plant-240601235500" gives "plant").
QString GetFilePrefix(const QString &path);

// The controls of the window that take a dropped file or folder.
enum class DropTarget {
    DataDirectory, // the group box of the data settings or the data-directory edit
    HtmlFile,      // the HTML-file edit
    Filter,        // the file-name filter edit
    None,          // any other control
};

// What a drop changes; an empty optional leaves the control as it is.
struct DropResult {
    std::optional<QString> dataDirectory;
    std::optional<QString> htmlFile;
    std::optional<QString> filter;
    std::optional<QString> account;
};

// Decides what dropping the name (a file or a folder) onto the target sets.
// The data directory takes a folder as it is and the folder of a file (with
// its trailing "/"); the HTML file and the filter take existing files only.
DropResult DecideDrop(DropTarget target, const QString &droppedName);

} // namespace lumora
