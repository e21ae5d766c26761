#pragma once

#include "archive.h"

class TForm1;

// The archive command of btnArch: download of the missing day files, a
// backup, the archive of old day files and a fresh reading pass, as one
// reading request.
class ArchiveCommand {
public:
    explicit ArchiveCommand(TForm1 &form) : m_form(form) {}

    void btnArchClick();
    // The archive itself (no download, backup or reading pass).
    void ArchiveDayFiles();
    // What every reading pass does first: completes an archive that stopped
    // after it saved its summaries, here and on the server.
    void CompleteInterruptedArchive();

private:
    lumora::ArchiveConfig config() const;

    TForm1 &m_form;
};
