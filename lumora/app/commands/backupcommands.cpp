/*
 * Saves and loads the raw state, writes and loads backups, and writes days of a loaded backup back
 * as day files. The shared state is restore mode: btnTagClick switches it on once a backup is
 * loaded and evaluated, and from then on dayRedrawn writes each day it is told of. Saving, loading
 * and backing up by button switch it off first. Both loads keep a copy of the whole model and put
 * it back when loading or evaluating throws.
 */
#include "backupcommands.h"

#include "busycursor.h"
#include "dayrestore.h"
#include "errorreport.h"
#include "errors.h"
#include "model.h"
#include "plantsettings.h"
#include "radiogroup.h"
#include "rawstate.h"
#include "texts.h"
#include "windowservices.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>

namespace {

// Page numbers as currentPage returns them and showPage takes them; they have to change together
// with the order of the main pages.
constexpr int kDayPage = 0;
constexpr int kYearPage = 2;
constexpr int kSettingsPage = 5;

// An empty result means that nothing was chosen. A filter index outside the list is harmless,
// since value() then yields an empty string instead of failing.
QString openDialog(QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog dialog(parent, request.title, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    dialog.selectNameFilter(request.filters.value(request.filterIndex));
    dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

// The dialog lambda captures the parameter and not m_window, because openFileDialog is declared,
// and so initialised, before that member. It keeps a reference, so the window services must
// outlive this object.
BackupCommands::BackupCommands(WindowServices &window, lumora::DataModel &model, const PlantSettings &settings,
                               const Controls &controls)
    : programDirectory(QCoreApplication::applicationDirPath()),
      openFileDialog(
          [&window](const FileDialogRequest &request) { return openDialog(window.dialogParent(), request); }),
      m_window(window), m_model(model), m_settings(settings), m_c(controls)
{
}

// The style sheet names the selector by its object name, so the colour depends on that name
// staying cbAuswerteTag. The empty string takes the colour away again.
void BackupCommands::setRestoreMode(bool on)
{
    m_restoreMode = on ? 1 : 0;
    // Orange ($0080FF in the old colour order) tells that every redraw of the
    // day view writes a day file.
    m_c.cbAuswerteTag->setStyleSheet(on ? QStringLiteral("QComboBox#cbAuswerteTag { background-color: #ff8000; }")
                                        : QString());
}

// Restore mode ends even when too few samples then stop the saving.
void BackupCommands::btnSaveClick()
{
    setRestoreMode(false);
    if (!lumora::EnoughSamplesToSave(m_model, m_window))
        return;
    const suite::BusyCursor busy;
    lumora::SaveRawData(m_model, programDirectory, m_window);
}

// The copy of the model is taken before ReadFileList is cleared, so a failed load also brings back
// the list of files already read.
void BackupCommands::btnLoadClick()
{
    const Controls &ui = m_c;
    const suite::BusyCursor busy;
    // A load that fails in any step, the evaluation included, leaves the
    // lists as they were.
    const lumora::DataModel before = m_model;
    // The next reading pass reads every day file again.
    m_model.ReadFileList.clear();
    setRestoreMode(false);
    ui.btnArch->setEnabled(false);
    try {
        lumora::LoadRawData(m_model, programDirectory);
        // With false the evaluation only refreshes the window: no portal files, no yield table, no
        // upload.
        m_c.evaluate(false);
        // Only the settings page is left for the year page; on another page the user stays where
        // they are. The buttons below come on only after load and evaluation both succeeded.
        if (m_c.currentPage() == kSettingsPage)
            m_c.showPage(kYearPage);
        for (QWidget *w : {static_cast<QWidget *>(ui.btnBackup), static_cast<QWidget *>(ui.btnSimu),
                           static_cast<QWidget *>(ui.btnStarten), static_cast<QWidget *>(ui.RadioGroup3)})
            w->setEnabled(true);
        m_c.showPageHint();
    } catch (const std::exception &e) {
        m_model = before;
        const QString text = QString(lumora::res::rsnotfound).replace(QStringLiteral("%s"), lumora::kRawDataFileName);
        m_window.setStatusText(2, text);
        m_window.protocol(text);
        // What went wrong exactly: a missing file or an evaluation that failed.
        m_window.protocol(suite::messageOf(e));
    }
}

// Does not touch restore mode, so callers end it themselves: btnBackupClick does so directly, the
// archive command through its endRestoreMode step.
bool BackupCommands::SaveBackup()
{
    return lumora::SaveBackup(m_model, m_settings.dataDirectory(), m_window);
}

void BackupCommands::btnBackupClick()
{
    setRestoreMode(false);
    const suite::BusyCursor busy;
    SaveBackup();
}

// Works as a toggle: a click while restore mode is on only ends it, opens no dialog and leaves the
// backup's lists in the model.
void BackupCommands::btnTagClick()
{
    if (m_restoreMode) {
        setRestoreMode(false);
        return;
    }
    FileDialogRequest request;
    request.title = lumora::res::titldbackup;
    request.directory = m_settings.dataDirectory();
    request.fileName = lumora::kRawDataFileName;
    request.filters = {QStringLiteral("Backup-Dateien (*.csv)"), QStringLiteral("ColorMartix (*.clm)"),
                       QStringLiteral("alle Dateien (*)")};
    request.filterIndex = 0;
    const QString path = openFileDialog(request);
    if (path.isEmpty()) {
        setRestoreMode(false);
        return;
    }
    // An error below ends the command with restore mode still off.
    setRestoreMode(false);
    const suite::BusyCursor busy;
    const lumora::DataModel before = m_model;
    try {
        lumora::LoadBackup(m_model, path);
        m_c.evaluate(false);
    } catch (...) {
        // Unlike btnLoadClick, the error goes on to the caller after the lists are put back.
        m_model = before;
        throw;
    }
    // Must come after the evaluation, which redraws the day: with the mode already on, that redraw
    // would write a day file through dayRedrawn.
    setRestoreMode(true);
    m_c.showPage(kDayPage);
    m_c.showPageHint();
}

// Does not check restore mode; dayRedrawn does. Inverter type and serial are read from status
// panels 0 and 1, so the file gets what these show at the time of the redraw.
void BackupCommands::writeRestoredDay(const QString &day)
{
    lumora::RestoredDayConfig config;
    config.dataDirectory = m_settings.dataDirectory();
    config.fileFilter = m_settings.fileFilter();
    config.account = m_settings.datawarehouseAccount().user;
    config.inverterType = m_window.statusText(0);
    config.inverterSerial = m_window.statusText(1);
    lumora::WriteRestoredDay(m_model.RawData, day, config, m_window);
}

// Works on the day chosen in the selector and gets the list of read files, not the samples.
void BackupCommands::MenuItem3Click()
{
    const suite::BusyCursor busy;
    lumora::CorrectDayYield(m_model.ReadFileList, m_settings.fileFilter(), m_c.cbAuswerteTag->currentText(), m_window);
}

void BackupCommands::dayRedrawn(const QString &day)
{
    if (m_restoreMode)
        writeRestoredDay(day);
}
