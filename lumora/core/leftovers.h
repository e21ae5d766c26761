#pragma once

#include <QString>
#include <QStringList>

namespace lumora {

// The places the program writes its files to.
struct WritePlaces {
    QString dataDirectory;    // day files, backups, restored and corrected days, downloads
    QString programDirectory; // the raw state
    QString htmlFile;         // the owner's page; its folder holds the portal files and images
    QString settingsFile;     // the settings file, and its key file beside it
};

// Removes what writes cut short by a kill or a power cut left in those
// places: only the programs' own temporaries, and in the settings file's
// folder (the home folder, shared with other programs) only those of the
// settings file and its key file. Returns the paths removed.
QStringList RemoveWriteLeftovers(const WritePlaces &places);

} // namespace lumora
