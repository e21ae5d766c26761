#include "ftppage.h"

#include "mainwindow.h"

void FtpPage::DownloadMissingFiles()
{
}

bool FtpPage::isConnected() const
{
    return false;
}

void FtpPage::DisconnectFTP()
{
}

void FtpPage::setClientOptions(bool passive, int readTimeoutMs, int listenTimeoutMs)
{
    Q_UNUSED(passive);
    Q_UNUSED(readTimeoutMs);
    Q_UNUSED(listenTimeoutMs);
}
