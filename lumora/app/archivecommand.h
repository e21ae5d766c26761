#pragma once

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

private:
    TForm1 &m_form;
};
