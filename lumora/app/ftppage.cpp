/*
 * Connects the window's FTP controls with a single client, IdFTP1, which serves both the data and
 * the homepage account. Downloads and connection tests read their settings from the controls at
 * each start and report progress through a lamp callback, while the client's own messages go to
 * the status bar and the protocol. m_busy keeps these two operations from overlapping, which
 * matters because updating the lamp processes events in the middle of a transfer.
 */
#include "ftppage.h"

#include "busycursor.h"
#include "errorreport.h"
#include "ftpdownload.h"
#include "mainwindow.h"
#include "textfile.h"
#include "texts.h"
#include "ui_mainwindow.h"

#include <QDate>
#include <QFileDialog>

using lumora::FtpAccount;
using lumora::FtpAccountKind;
using lumora::FtpLamp;

namespace {

// Marks an FTP operation as running for the length of a scope.
class BusyFlag {
public:
    // Does not count: the destructor clears the flag even if it was set before. Callers therefore
    // test the flag before they create one. The destructor also runs when an exception ends the
    // operation.
    explicit BusyFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }

private:
    bool &m_flag;
};

// The dialog wants a filter variable it can write to, hence the local copy; the filter the user
// ends up with is dropped. A cancelled dialog gives an empty path.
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
    // Idle gives an invalid colour on purpose of the caller: applyLamp tests isValid() and uses
    // the window's background instead.
    return QColor();
}

// The window's controls must exist by now, because the lamp is coloured at once. The status
// handler keeps a pointer to this page, so the page must outlive any message from the client.
// applyLamp is used directly, so no events are processed during construction.
FtpPage::FtpPage(TForm1 &form) : saveDialog(defaultSaveDialog), m_form(form)
{
    IdFTP1.setStatusHandler([this](const QString &text) { IdFTP1Status(text); });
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
    const Ui::TForm1 &ui = *m_form.ui;
    return {ui.edServerName->text(), ui.edUser->text(), ui.edPasw->text(), ui.edFolder->text()};
}

FtpAccount FtpPage::homepageAccount() const
{
    const Ui::TForm1 &ui = *m_form.ui;
    return {ui.edHTMLserver->text(), ui.edHTMLuser->text(), ui.edHTMLpasw->text(), ui.edHTMLfolder->text()};
}

// The FTP work holds up the event loop, so the lamp is painted immediately and waiting events are
// handled here. User actions can thus arrive during a transfer.
void FtpPage::ShowFTPStatus(FtpLamp state)
{
    applyLamp(state);
    m_form.ui->Shape4->repaint();
    m_form.Sink.processEvents();
}

void FtpPage::applyLamp(FtpLamp state)
{
    m_lamp = state;
    QFrame *lamp = m_form.ui->Shape4;
    // A valid colour becomes its hex name, so Download (0x00, 0x80, 0x00) enters the style sheet
    // as #008000. The sheet applies to the object name Shape4; renaming the frame would leave it
    // unstyled.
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
    m_form.setStatusText(2, text);
    m_form.protocol(text);
}

// Returns silently while another operation runs. An exception is not caught here but passes to the
// caller; the flag and the cursor are restored, and the run count keeps its old value.
void FtpPage::DownloadMissingFiles()
{
    if (m_busy)
        return;
    const Ui::TForm1 &ui = *m_form.ui;
    lumora::FtpDownloadConfig config;
    // The checkbox and the "noftp" option are both passed on rather than tested here.
    config.ftpAllowed = ui.cbActFTP->isChecked();
    config.noFtpOption = m_form.Options.noftp;
    config.account = datawarehouseAccount();
    config.fileFilter = ui.edFilter->text();
    config.localDirectory = ui.deLocal->text();
    config.inverterType = ui.RadioGroup6->itemIndex();
    config.noFileList = ui.CheckBox12->isChecked();
    config.downloadRunCount = m_form.DownloadRunCount;

    BusyFlag busy(m_busy);
    suite::BusyCursor cursor;
    const lumora::FtpDownloadResult result =
        lumora::DownloadMissingFiles(config, IdFTP1, m_form.Sink, [this](FtpLamp state) { ShowFTPStatus(state); });
    m_form.DownloadRunCount = result.downloadRunCount;
}

// The flag is set outside the guarded work and stays set until runGuarded returns. The cursor
// lives inside it, so it is restored before an error is caught and shown.
void FtpPage::connectionTest(FtpAccountKind kind)
{
    if (m_busy || m_form.isReading())
        return;
    BusyFlag busy(m_busy);
    runGuarded(m_form, [&] {
        suite::BusyCursor cursor;
        lumora::TestFtpConnection(IdFTP1,
                                  kind == FtpAccountKind::Datawarehouse ? datawarehouseAccount() : homepageAccount(),
                                  kind, m_form.Sink, [this](FtpLamp state) { ShowFTPStatus(state); });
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
    const bool passive = m_form.ui->cbPassivFTP->isChecked();
    m_form.XMLPropStorage1.setBoolValue(lumora::key::FTPpasv, passive);
    IdFTP1.Passive = passive;
    if (passive)
        m_form.protocol(lumora::res::capftppasv);
}

// The control and the stored setting are in seconds, the client in milliseconds: 15 is stored as
// "15" and sets both timeouts to 15000.
void FtpPage::SpinEdit4Change()
{
    const int seconds = m_form.ui->SpinEdit4->value();
    IdFTP1.ReadTimeout = seconds * 1000;
    IdFTP1.ListenTimeout = IdFTP1.ReadTimeout;
    m_form.XMLPropStorage1.setValue(lumora::key::FTPReadTimeout, QString::number(seconds));
}

void FtpPage::btnSaveProtClick()
{
    QPlainTextEdit *log = m_form.ui->SynMemo1;
    const QString text = log->toPlainText();
    if (text.isEmpty())
        return;
    using lumora::res::capftpprot;
    using lumora::res::capftpsv;
    QString directory = m_form.ui->deLocal->text();
    // A folder that already ends in a slash is not given a second one. The proposed name is the
    // date as eight digits, an underscore, the caption and ".txt".
    if (!directory.endsWith(u'/'))
        directory += u'/';
    const QString proposed = directory + m_form.Sink.now().date().toString(QStringLiteral("yyyyMMdd")) + u'_'
                             + capftpprot + QStringLiteral(".txt");
    // The same string is used in the filter list and as the preselected filter, so the two must
    // stay identical to match.
    const QString allFiles = QStringLiteral("alle Dateien (*)");
    const QString path = saveDialog(&m_form, capftpprot + u' ' + capftpsv + QStringLiteral("..."), proposed,
                                    QStringLiteral("PNG (*.png);;ColorMatrix (*.clm);;") + allFiles, allFiles);
    if (path.isEmpty())
        return;
    runGuarded(m_form, [&] {
        // The log is cleared only once the file holds it.
        suite::writeTextLines(path, text.split(u'\n'));
        // A failed write throws before this point and leaves the log as it was. The note about the
        // saved file follows the clearing, so it is not wiped with the old lines.
        log->clear();
        m_form.protocol(QStringLiteral("FTP protocol saved to ") + path);
    });
}
