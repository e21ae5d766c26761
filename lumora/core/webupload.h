#pragma once

#include "ftpclient.h"
#include "ftpsession.h"
#include "reportsink.h"

#include <QString>
#include <QStringList>

namespace lumora {

// Fetches the owner's HTML file from the web space when it is missing
// locally: remoteName from the homepage folder to localPath, continued when
// the server can resume. Reports "<name> downloaded", or
// "HTML Download nicht erfolgreich!" and the cause; the connection is closed
// in every case and a failure leaves the lamp in the error colour. Returns
// whether the file was fetched.
bool FetchHTMLFile(FtpClient &client, const FtpAccount &account, const QString &remoteName, const QString &localPath,
                   ReportSink &sink, const ShowFtpStatus &showStatus);

// Uploads the files in list order into the homepage folder, each under its
// name without folder, reporting "<name> uploaded" for each. At the first
// failure it reports "FTP Upload nicht erfolgreich!" and the cause, sends
// nothing more and leaves the lamp in the error colour; the connection is
// closed in every case. Returns whether every file was sent.
bool UploadFiles(FtpClient &client, const FtpAccount &account, const QStringList &paths, ReportSink &sink,
                 const ShowFtpStatus &showStatus);

} // namespace lumora
