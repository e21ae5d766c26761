#pragma once

#include "colorpage.h"

#include <QString>

class TForm1;

// Raw state, backups, day restore and yield correction on the window: the
// buttons btnSave, btnLoad, btnBackup and btnTag, the restore writer that the
// day page calls on each redraw while RestoreMode is on, and the day chart's
// popup item MenuItem3.
class BackupCommands {
public:
    explicit BackupCommands(TForm1 &form);

    void btnSaveClick();
    void btnLoadClick();
    void btnBackupClick();
    void btnTagClick();
    void MenuItem3Click();

    // The day file of the shown day while RestoreMode is on; throws when it
    // cannot be written (the redraw ends with the error).
    void writeRestoredDay(const QString &day);

    // Switches restore mode and colours the day selector to match (orange
    // while on).
    void setRestoreMode(bool on);

    // Writes the backup pair; the archive command calls it too.
    // Returns whether the backup pair was written.
    bool SaveBackup();

    // Where "rawdata.csv" lives: the program's directory (tests set another).
    QString programDirectory;
    // The backup file dialog; tests answer it instead of a person.
    FileDialogFunction openFileDialog;

private:
    TForm1 &m_form;
};
