#pragma once

#include "ftpclient.h"
#include "ftpsession.h"

#include <QColor>
#include <QString>

#include <functional>

class PlantSettings;
class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QSpinBox;
class QWidget;
class WindowServices;
namespace suite {
class SettingsStore;
}

// The FTP side of the window: the client IdFTP1 with its status lines, the
// FTP lamp Shape4, the download of missing day files before every reading
// pass, the connection tests of both accounts and the connection log on the
// settings page (saved with btnSaveProt).
class FtpPage {
public:
    struct Controls {
        QFrame *Shape4 = nullptr;           // the FTP lamp
        QPlainTextEdit *SynMemo1 = nullptr; // the protocol, saved as the connection log
        QCheckBox *cbPassivFTP = nullptr;
        QSpinBox *SpinEdit4 = nullptr; // timeout, seconds
    };

    FtpPage(WindowServices &window, suite::SettingsStore &store, const PlantSettings &settings,
            const Controls &controls);
    ~FtpPage();
    FtpPage(const FtpPage &) = delete;
    FtpPage &operator=(const FtpPage &) = delete;

    // One download run of the day files missing locally (start of every
    // reading pass). Reports everything in the log; throws nothing.
    void DownloadMissingFiles();
    bool isConnected() const;
    // Closes the connection and puts the lamp back to idle.
    void DisconnectFTP();
    // Passive mode and the read/listen timeouts of the client, in ms.
    void setClientOptions(bool passive, int readTimeoutMs, int listenTimeoutMs);

    // For the web upload and the archive: connect with an account (raise
    // on failure; end the operation with DisconnectFTP in every case), the
    // lamp, and the client for get, put and rename.
    void ConnectFTPDatawarehouse();
    void ConnectFTPHomepage();
    void ShowFTPStatus(lumora::FtpLamp state);
    lumora::FtpLamp ftpStatus() const { return m_lamp; }
    lumora::FtpClient &client() { return IdFTP1; }
    lumora::FtpAccount datawarehouseAccount() const;
    lumora::FtpAccount homepageAccount() const;

    // Download runs since start, up to 100.
    int downloadRunCount() const { return m_downloadRunCount; }
    void setDownloadRunCount(int count) { m_downloadRunCount = count; }

    // Handlers.
    void btnTestFTPClick();
    void btnTestHTMLClick();
    void IdFTP1Status(const QString &text);
    void cbPassivFTPChange();
    void SpinEdit4Change();
    void btnSaveProtClick();

    // The save dialog of the log: title, proposed path, filter list and the
    // filter chosen at start; returns the chosen path or an empty text.
    // Tests put their own answer here.
    using SaveDialog = std::function<QString(QWidget *parent, const QString &title, const QString &proposed,
                                             const QString &filters, const QString &selectedFilter)>;
    SaveDialog saveDialog;

private:
    void connectionTest(lumora::FtpAccountKind kind);
    void applyLamp(lumora::FtpLamp state);

    WindowServices &m_window;
    suite::SettingsStore &m_store;
    const PlantSettings &m_settings;
    Controls m_c;
    int m_downloadRunCount = 0;
    lumora::FtpClient IdFTP1;
    lumora::FtpLamp m_lamp = lumora::FtpLamp::Idle;
    // The client serves one operation at a time; the lamp and the download
    // loop let clicks through while one runs.
    bool m_busy = false;
};

// The colour of a lamp state; an invalid colour for idle (the default look).
QColor ftpLampColor(lumora::FtpLamp state);
