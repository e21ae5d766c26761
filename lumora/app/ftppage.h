#pragma once

class TForm1;

// The FTP client of the window: downloads of missing day files, connection
// tests, the FTP lamp and the connection log.
class FtpPage {
public:
    explicit FtpPage(TForm1 &form) : m_form(form) {}

    // One download run of the day files missing locally (start of every
    // reading pass).
    void DownloadMissingFiles();
    bool isConnected() const;
    void DisconnectFTP();
    // Passive mode and the read/listen timeouts of the client, in ms
    // (set-up step 9).
    void setClientOptions(bool passive, int readTimeoutMs, int listenTimeoutMs);

private:
    TForm1 &m_form;
};
