/*
 * Turns the form's controls into an ArchiveConfig and runs the archive functions on the form's
 * model, FTP client and sink. The button wraps download, backup, archive and reading pass in one
 * reading request, while the other two entry points do a single step. Both of these build the
 * config afresh, so a changed control counts from the next call on, and both hand the lamp state
 * back to the FTP page.
 */
#include "archivecommand.h"

#include "backupcommands.h"
#include "busycursor.h"
#include "datetime.h"
#include "ftppage.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

namespace {

QString clock(TForm1 &form)
{
    return suite::formatDateTime(u"hh:nn:ss", suite::fromQDateTime(form.Sink.now()));
}

} // namespace

void ArchiveCommand::btnArchClick()
{
    // The whole sequence is one reading request: the download, the archive
    // and the pass let pending events through, and no timer tick or click
    // may start a pass on the lists meanwhile.
    m_form.runReadingRequest([this] {
        m_form.protocol(QString());
        m_form.protocol(QStringLiteral("Archive started at: ") + clock(m_form));
        // Restore mode has to be off before the reading pass below, because a redraw of the day
        // view in that mode writes a day file.
        m_form.backupCommands->setRestoreMode(false);
        m_form.ftpPage->DownloadMissingFiles();
        m_form.backupCommands->SaveBackup();
        ArchiveDayFiles();
        m_form.ReadAllData();
        m_form.protocol(QStringLiteral("Archive done at   : ") + clock(m_form));
    });
}

lumora::ArchiveConfig ArchiveCommand::config() const
{
    const Ui::TForm1 &ui = *m_form.ui;
    lumora::ArchiveConfig config;
    config.dataDirectory = ui.deLocal->text();
    config.fileFilter = ui.edFilter->text();
    config.archivePeriodDays = ui.speArchPeriod->value();
    config.minPowerText = ui.edMinPower->text();
    config.inverterType = ui.RadioGroup6->itemIndex();
    config.account = m_form.ftpPage->datawarehouseAccount();
    // One missing part is enough to rule FTP out: with host and user filled but an empty password,
    // ftpAllowed is false while the other fields are still set.
    config.ftpAllowed = ui.cbActFTP->isChecked() && !config.account.host.isEmpty() && !config.account.user.isEmpty()
                        && !config.account.password.isEmpty() && !m_form.Options.noftp;
    return config;
}

void ArchiveCommand::ArchiveDayFiles()
{
    const suite::BusyCursor busy;
    lumora::ArchiveDayFiles(config(), m_form.Model, m_form.ftpPage->client(), m_form.Sink,
                            [this](lumora::FtpLamp state) { m_form.ftpPage->ShowFTPStatus(state); });
}

void ArchiveCommand::CompleteInterruptedArchive()
{
    lumora::CompleteInterruptedArchive(config(), m_form.ftpPage->client(), m_form.Sink,
                                       [this](lumora::FtpLamp state) { m_form.ftpPage->ShowFTPStatus(state); });
}
