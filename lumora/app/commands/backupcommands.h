#pragma once

#include "colorpage.h"

#include <QString>

#include <functional>

class PlantSettings;
class QComboBox;
class QWidget;
class WindowServices;
namespace lumora {
struct DataModel;
}

// Raw state, backups, day restore and yield correction on the window: the
// buttons btnSave, btnLoad, btnBackup and btnTag, the restore writer that the
// day page calls on each redraw while RestoreMode is on, and the day chart's
// popup item MenuItem3.
class BackupCommands {
public:
    struct Controls {
        // The day selector, orange while restore mode is on.
        QComboBox *cbAuswerteTag = nullptr;
        // Commands that work on the lists: off while no lists are loaded.
        QWidget *btnArch = nullptr;
        QWidget *btnBackup = nullptr;
        QWidget *btnSimu = nullptr;
        QWidget *btnStarten = nullptr;
        QWidget *RadioGroup3 = nullptr;
        // The evaluation after a load (publish: see EvaluationPage).
        std::function<void(bool publish)> evaluate;
        // The main pages: the one shown, show one, and the hint of the one
        // shown in the status bar.
        std::function<int()> currentPage;
        std::function<void(int page)> showPage;
        std::function<void()> showPageHint;
    };

    BackupCommands(WindowServices &window, lumora::DataModel &model, const PlantSettings &settings,
                   const Controls &controls);

    void btnSaveClick();
    void btnLoadClick();
    void btnBackupClick();
    void btnTagClick();
    void MenuItem3Click();

    // The day file of the shown day while RestoreMode is on; throws when it
    // cannot be written (the redraw ends with the error).
    void writeRestoredDay(const QString &day);

    // Every complete redraw of the day view: while restore mode is on, the
    // shown day is written back as a day file.
    void dayRedrawn(const QString &day);

    // 1 while a day restored from a backup is shown.
    int restoreMode() const { return m_restoreMode; }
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
    WindowServices &m_window;
    lumora::DataModel &m_model;
    const PlantSettings &m_settings;
    Controls m_c;
    int m_restoreMode = 0;
};
