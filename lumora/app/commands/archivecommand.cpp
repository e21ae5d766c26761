#include "archivecommand.h"

#include "busycursor.h"
#include "commandline.h"
#include "datetime.h"
#include "model.h"
#include "plantsettings.h"
#include "rawstate.h"
#include "windowservices.h"

namespace {

QString clock(const WindowServices &window)
{
    return suite::formatDateTime(u"hh:nn:ss", suite::fromQDateTime(window.now()));
}

} // namespace

void ArchiveCommand::btnArchClick()
{
    // The whole sequence is one reading request: the download, the archive
    // and the pass let pending events through, and no timer tick or click
    // may start a pass on the lists meanwhile.
    m_window.runReadingRequest([this] {
        m_window.protocol(QString());
        m_window.protocol(QStringLiteral("Archive started at: ") + clock(m_window));
        m_c.endRestoreMode();
        m_c.downloadMissingFiles();
        // Too few samples for a backup leave nothing to go back to and the
        // archive goes on; a backup that could not be written stops it, so
        // that no day is renamed or summarised without its way back.
        const bool backupDue = m_model.RawData.size() >= lumora::kMinSamplesToSave;
        if (!m_c.saveBackup() && backupDue) {
            m_window.protocol(QStringLiteral("Archive stopped: the backup could not be written."));
            return;
        }
        ArchiveDayFiles();
        m_c.readAllData();
        m_window.protocol(QStringLiteral("Archive done at   : ") + clock(m_window));
    });
}

lumora::ArchiveConfig ArchiveCommand::config() const
{
    lumora::ArchiveConfig config;
    config.dataDirectory = m_settings.dataDirectory();
    config.fileFilter = m_settings.fileFilter();
    config.archivePeriodDays = m_settings.archivePeriodDays();
    config.minPowerText = m_settings.minPowerText();
    config.inverterType = m_settings.inverterType();
    config.account = m_settings.datawarehouseAccount();
    config.ftpAllowed = m_settings.datawarehouseFtpActive() && !config.account.host.isEmpty()
                        && !config.account.user.isEmpty() && !config.account.password.isEmpty()
                        && !m_window.options().noftp;
    return config;
}

void ArchiveCommand::ArchiveDayFiles()
{
    const suite::BusyCursor busy;
    lumora::ArchiveDayFiles(config(), m_model, *m_c.ftpClient, m_window, m_c.showFtpLamp);
}

void ArchiveCommand::CompleteInterruptedArchive()
{
    lumora::CompleteInterruptedArchive(config(), *m_c.ftpClient, m_window, m_c.showFtpLamp);
}
