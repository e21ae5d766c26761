#pragma once

#include "archive.h"
#include "ftpclient.h"
#include "ftpsession.h"

#include <functional>

class PlantSettings;
class WindowServices;

// The archive command of btnArch: download of the missing day files, a
// backup, the archive of old day files and a fresh reading pass, as one
// reading request.
class ArchiveCommand {
public:
    struct Controls {
        // The FTP client and its lamp.
        lumora::FtpClient *ftpClient = nullptr;
        lumora::ShowFtpStatus showFtpLamp;
        // The steps around the archive, in the command's order.
        std::function<void()> endRestoreMode;
        std::function<void()> downloadMissingFiles;
        std::function<bool()> saveBackup;
        std::function<void()> readAllData;
    };

    ArchiveCommand(WindowServices &window, lumora::DataModel &model, const PlantSettings &settings,
                   const Controls &controls)
        : m_window(window), m_model(model), m_settings(settings), m_c(controls)
    {
    }

    void btnArchClick();
    // The archive itself (no download, backup or reading pass).
    void ArchiveDayFiles();
    // What every reading pass does first: completes an archive that stopped
    // after it saved its summaries, here and on the server.
    void CompleteInterruptedArchive();

private:
    lumora::ArchiveConfig config() const;

    WindowServices &m_window;
    lumora::DataModel &m_model;
    const PlantSettings &m_settings;
    Controls m_c;
};
