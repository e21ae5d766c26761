/*
 * Drives one FTP client for the download of day files, the connection tests and other callers that
 * borrow the client. Handlers copy control values into the client and the settings store, while
 * accounts and paths are read from the plant settings at each use. Status texts from the client go
 * to the status bar and the log, and lamp changes are painted at once by running the event loop.
 * Because clicks can therefore arrive in the middle of an operation, downloads and tests share
 * m_busy and return without effect while it is set.
 */
#include "ftppage.h"

#include "busycursor.h"
#include "commandline.h"
#include "errorreport.h"
#include "ftpdownload.h"
#include "plantsettings.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "textfile.h"
#include "texts.h"
#include "windowservices.h"

#include <QCheckBox>
#include <QDate>
#include <QFileDialog>
#include <QFrame>
#include <QPlainTextEdit>
#include <QSpinBox>

using lumora::FtpAccount;
using lumora::FtpAccountKind;
using lumora::FtpLamp;

namespace {

// Marks an FTP operation as running for the length of a scope.
class BusyFlag {
public:
    // The destructor clears the flag on an exception too. It sets false rather than the former
    // value, so check the flag before creating one: a nested BusyFlag would release the outer
    // operation early.
    explicit BusyFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }

private:
    bool &m_flag;
};

// Qt writes the filter the user picked back through the pointer, so a local copy is passed and the
// choice is dropped. A cancelled dialog gives an empty path.
QString defaultSaveDialog(QWidget *parent, const QString &title, const QString &proposed, const QString &filters,
                          const QString &selectedFilter)
{
    QString chosen = selectedFilter;
    return QFileDialog::getSaveFileName(parent, title, proposed, filters, &chosen);
}

} // namespace

QColor ftpLampColor(FtpLamp state)
{
    switch (state) {
    case FtpLamp::Download:
        return QColor(0x00, 0x80, 0x00);
    case FtpLamp::Upload:
        return QColor(0x00, 0x00, 0xff);
    case FtpLamp::Test:
        return QColor(0x00, 0x00, 0x00);
    case FtpLamp::Error:
        return QColor(0xff, 0x00, 0x00);
    case FtpLamp::Idle:
        break;
    }
    // Idle ends here with an invalid colour, which applyLamp turns into the window background.
    return QColor();
}

FtpPage::FtpPage(WindowServices &window, suite::SettingsStore &store, const PlantSettings &settings,
                 const Controls &controls)
    : saveDialog(defaultSaveDialog), m_window(window), m_store(store), m_settings(settings), m_c(controls)
{
    IdFTP1.setStatusHandler([this](const QString &text) { IdFTP1Status(text); });
    // The lamp is set without ShowFTPStatus, so no events are processed while the window may still
    // be under construction.
    applyLamp(FtpLamp::Idle);
}

FtpPage::~FtpPage() = default;

bool FtpPage::isConnected() const
{
    return IdFTP1.Connected();
}

void FtpPage::setClientOptions(bool passive, int readTimeoutMs, int listenTimeoutMs)
{
    IdFTP1.Passive = passive;
    IdFTP1.ReadTimeout = readTimeoutMs;
    IdFTP1.ListenTimeout = listenTimeoutMs;
}

FtpAccount FtpPage::datawarehouseAccount() const
{
    return m_settings.datawarehouseAccount();
}

FtpAccount FtpPage::homepageAccount() const
{
    return m_settings.homepageAccount();
}

// Repaints synchronously, because the running operation blocks normal painting. Processing events
// here can re-enter the handlers of this page before the call returns.
void FtpPage::ShowFTPStatus(FtpLamp state)
{
    applyLamp(state);
    m_c.Shape4->repaint();
    m_window.processEvents();
}

void FtpPage::applyLamp(FtpLamp state)
{
    m_lamp = state;
    QFrame *lamp = m_c.Shape4;
    // The selector names the object Shape4, so the style takes effect only on a frame with that
    // object name.
    const QColor colour = ftpLampColor(state);
    // A rounded rectangle; idle shows the window's own background.
    lamp->setStyleSheet(
        QStringLiteral("QFrame#Shape4 { border: 1px solid palette(dark); border-radius: 3px; background-color: %1; }")
            .arg(colour.isValid() ? colour.name() : QStringLiteral("palette(window)")));
}

void FtpPage::ConnectFTPDatawarehouse()
{
    lumora::ConnectFTPDatawarehouse(IdFTP1, datawarehouseAccount());
}

void FtpPage::ConnectFTPHomepage()
{
    lumora::ConnectFTPHomepage(IdFTP1, homepageAccount());
}

void FtpPage::DisconnectFTP()
{
    lumora::DisconnectFTP(IdFTP1, [this](FtpLamp state) { ShowFTPStatus(state); });
}

void FtpPage::IdFTP1Status(const QString &text)
{
    m_window.setStatusText(2, text);
    m_window.protocol(text);
}

void FtpPage::DownloadMissingFiles()
{
    // A call that arrives through the event loop during a running operation is dropped, not
    // queued.
    if (m_busy)
        return;
    // The settings are copied before the run starts, so edits made while events are processed do
    // not alter this configuration.
    lumora::FtpDownloadConfig config;
    config.ftpAllowed = m_settings.datawarehouseFtpActive();
    config.noFtpOption = m_window.options().noftp;
    config.account = datawarehouseAccount();
    config.fileFilter = m_settings.fileFilter();
    config.localDirectory = m_settings.dataDirectory();
    config.inverterType = m_settings.inverterType();
    config.noFileList = m_settings.noFileList();
    config.downloadRunCount = m_downloadRunCount;

    BusyFlag busy(m_busy);
    suite::BusyCursor cursor;
    const lumora::FtpDownloadResult result =
        lumora::DownloadMissingFiles(config, IdFTP1, m_window, [this](FtpLamp state) { ShowFTPStatus(state); });
    // The counter goes into the run through the configuration and comes back in the result; this
    // page only keeps it between runs.
    m_downloadRunCount = result.downloadRunCount;
}

// Unlike the download, which belongs to a reading pass, a test is also refused while the window is
// reading.
void FtpPage::connectionTest(FtpAccountKind kind)
{
    if (m_busy || m_window.isReading())
        return;
    BusyFlag busy(m_busy);
    // The flag lives outside the guarded body and the cursor inside it: an exception restores the
    // cursor on its way out, while m_busy stays set until runGuarded has returned.
    runGuarded(m_window, [&] {
        suite::BusyCursor cursor;
        lumora::TestFtpConnection(IdFTP1,
                                  kind == FtpAccountKind::Datawarehouse ? datawarehouseAccount() : homepageAccount(),
                                  kind, m_window, [this](FtpLamp state) { ShowFTPStatus(state); });
    });
}

void FtpPage::btnTestFTPClick()
{
    connectionTest(FtpAccountKind::Datawarehouse);
}

void FtpPage::btnTestHTMLClick()
{
    connectionTest(FtpAccountKind::Homepage);
}

void FtpPage::cbPassivFTPChange()
{
    const bool passive = m_c.cbPassivFTP->isChecked();
    m_store.setBoolValue(lumora::key::FTPpasv, passive);
    IdFTP1.Passive = passive;
    if (passive)
        m_window.protocol(lumora::res::capftppasv);
}

void FtpPage::SpinEdit4Change()
{
    const int seconds = m_c.SpinEdit4->value();
    // The control counts seconds and the client milliseconds, so 30 becomes 30000 for both
    // timeouts. The store keeps the seconds.
    IdFTP1.ReadTimeout = seconds * 1000;
    IdFTP1.ListenTimeout = IdFTP1.ReadTimeout;
    m_store.setValue(lumora::key::FTPReadTimeout, QString::number(seconds));
}

void FtpPage::btnSaveProtClick()
{
    QPlainTextEdit *log = m_c.SynMemo1;
    const QString text = log->toPlainText();
    if (text.isEmpty())
        return;
    using lumora::res::capftpprot;
    using lumora::res::capftpsv;
    QString directory = m_settings.dataDirectory();
    // The separator is added only when absent: "/data" and "/data/" both lead to "/data/" before
    // the file name.
    if (!directory.endsWith(u'/'))
        directory += u'/';
    const QString proposed = directory + m_window.now().date().toString(QStringLiteral("yyyyMMdd")) + u'_' + capftpprot
                             + QStringLiteral(".txt");
    // Used both as the last list entry and as the preselected filter, since Qt selects a filter
    // only when the two texts match.
    const QString allFiles = QStringLiteral("alle Dateien (*)");
    const QString path =
        saveDialog(m_window.dialogParent(), capftpprot + u' ' + capftpsv + QStringLiteral("..."), proposed,
                   QStringLiteral("PNG (*.png);;ColorMatrix (*.clm);;") + allFiles, allFiles);
    if (path.isEmpty())
        return;
    runGuarded(m_window, [&] {
        // The log is cleared only once the file holds it.
        suite::writeTextLines(path, text.split(u'\n'));
        // A failed write throws past this line and the log stays. The notice follows the clear,
        // which would otherwise wipe it.
        log->clear();
        m_window.protocol(QStringLiteral("FTP protocol saved to ") + path);
    });
}
