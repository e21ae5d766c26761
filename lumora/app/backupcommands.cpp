/*
 * Moves the sample lists between the model and files, and switches the restore mode in which the
 * day view writes day files. Loading the raw state or a chosen backup replaces the model's lists
 * and evaluates them; if either step throws, a copy taken beforehand goes back. Restore mode is
 * turned on here only after a backup was loaded and evaluated without error, and writeRestoredDay
 * then writes a day from those lists.
 */
#include "backupcommands.h"

#include "busycursor.h"
#include "dayrestore.h"
#include "errorreport.h"
#include "errors.h"
#include "evaluationpage.h"
#include "mainwindow.h"
#include "rawstate.h"
#include "texts.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace {

constexpr int kDayPage = 0;
constexpr int kYearPage = 2;
constexpr int kSettingsPage = 5;

QString openDialog(TForm1 &form, const FileDialogRequest &request)
{
    QFileDialog dialog(&form, request.title, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    // value() gives an empty string for an index outside the list, where operator[] would be
    // invalid. Index 0 in btnTagClick selects the *.csv entry.
    dialog.selectNameFilter(request.filters.value(request.filterIndex));
    dialog.selectFile(request.fileName);
    // A cancelled dialog and an empty selection both give an empty path, which btnTagClick takes
    // as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

// The lambda holds a reference to the form, so the form must outlive this object. btnTagClick gets
// its path through this function member and does not call openDialog directly.
BackupCommands::BackupCommands(TForm1 &form)
    : programDirectory(QCoreApplication::applicationDirPath()),
      openFileDialog([&form](const FileDialogRequest &request) { return openDialog(form, request); }), m_form(form)
{
}

void BackupCommands::setRestoreMode(bool on)
{
    m_form.RestoreMode = on ? 1 : 0;
    // Orange ($0080FF in the old colour order) tells that every redraw of the
    // day view writes a day file.
    m_form.ui->cbAuswerteTag->setStyleSheet(
        on ? QStringLiteral("QComboBox#cbAuswerteTag { background-color: #ff8000; }") : QString());
}

void BackupCommands::btnSaveClick()
{
    setRestoreMode(false);
    // Too few samples end the command before anything is written, so an earlier saved state stays
    // as it was.
    if (!lumora::EnoughSamplesToSave(m_form.Model, m_form.Sink))
        return;
    const suite::BusyCursor busy;
    lumora::SaveRawData(m_form.Model, programDirectory, m_form.Sink);
}

void BackupCommands::btnLoadClick()
{
    Ui::TForm1 &ui = *m_form.ui;
    const suite::BusyCursor busy;
    // A load that fails in any step, the evaluation included, leaves the
    // lists as they were.
    const lumora::DataModel before = m_form.Model;
    // The next reading pass reads every day file again.
    m_form.Model.ReadFileList.clear();
    setRestoreMode(false);
    // The archive button is still off when this method returns, after a failed load too.
    ui.btnArch->setEnabled(false);
    try {
        lumora::LoadRawData(m_form.Model, programDirectory);
        m_form.evaluationPage->EvaluateAndPublish(false);
        // A load started from the settings page moves on to the year page; from any other page the
        // view stays where it is.
        if (ui.pcMain->currentIndex() == kSettingsPage)
            ui.pcMain->setCurrentIndex(kYearPage);
        // The casts give the braced list one element type, without which the loop would not
        // compile.
        for (QWidget *w : {static_cast<QWidget *>(ui.btnBackup), static_cast<QWidget *>(ui.btnSimu),
                           static_cast<QWidget *>(ui.btnStarten), static_cast<QWidget *>(ui.RadioGroup3)})
            w->setEnabled(true);
        m_form.ShowPageHint();
    } catch (const std::exception &e) {
        // This brings ReadFileList back too, since the copy was taken before that list was
        // cleared.
        m_form.Model = before;
        const QString text = QString(lumora::res::rsnotfound).replace(QStringLiteral("%s"), lumora::kRawDataFileName);
        m_form.setStatusText(2, text);
        m_form.protocol(text);
        // What went wrong exactly: a missing file or an evaluation that failed.
        m_form.protocol(suite::messageOf(e));
    }
}

bool BackupCommands::SaveBackup()
{
    return lumora::SaveBackup(m_form.Model, m_form.ui->deLocal->text(), m_form.Sink);
}

void BackupCommands::btnBackupClick()
{
    setRestoreMode(false);
    const suite::BusyCursor busy;
    SaveBackup();
}

void BackupCommands::btnTagClick()
{
    Ui::TForm1 &ui = *m_form.ui;
    // A second click while the mode is on only ends it: no dialog opens, and the loaded lists stay
    // in the model.
    if (m_form.RestoreMode) {
        setRestoreMode(false);
        return;
    }
    FileDialogRequest request;
    request.title = lumora::res::titldbackup;
    request.directory = ui.deLocal->text();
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
    const lumora::DataModel before = m_form.Model;
    try {
        lumora::LoadBackup(m_form.Model, path);
        m_form.evaluationPage->EvaluateAndPublish(false);
    } catch (...) {
        // Catches exceptions of every type, and passes them on once the lists are back. The caller
        // has to report the error, whereas btnLoadClick reports its own.
        m_form.Model = before;
        throw;
    }
    // The mode goes on after the evaluation, so a redraw during that step writes no day file, and
    // before the page change, so the day page appears with the mode already set.
    setRestoreMode(true);
    ui.pcMain->setCurrentIndex(kDayPage);
    m_form.ShowPageHint();
}

void BackupCommands::writeRestoredDay(const QString &day)
{
    const Ui::TForm1 &ui = *m_form.ui;
    lumora::RestoredDayConfig config;
    config.dataDirectory = ui.deLocal->text();
    config.fileFilter = ui.edFilter->text();
    config.account = ui.edUser->text();
    // Inverter type and serial number are taken from the first two status texts, so these must
    // show the right inverter when a day is written.
    config.inverterType = m_form.statusText(0);
    config.inverterSerial = m_form.statusText(1);
    lumora::WriteRestoredDay(m_form.Model.RawData, day, config, m_form.Sink);
}

void BackupCommands::MenuItem3Click()
{
    const suite::BusyCursor busy;
    // Works on the day selected at the moment of the click and leaves restore mode as it is,
    // unlike the save and backup buttons.
    lumora::CorrectDayYield(m_form.Model.ReadFileList, m_form.ui->edFilter->text(),
                            m_form.ui->cbAuswerteTag->currentText(), m_form.Sink);
}
