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

// What an upload run achieved: the paths sent, in list order, and the
// failure that ended it ("<name>: <cause>"), empty when every file was sent.
struct UploadResult {
    QStringList sent;
    QString failure;
    explicit operator bool() const { return failure.isEmpty(); }
};

// Uploads the files in list order into the homepage folder, each under its
// name without folder, reporting "<name> uploaded" for each. At the first
// failure it reports "FTP Upload nicht erfolgreich!" and the cause, sends
// nothing more and leaves the lamp in the error colour; the connection is
// closed in every case. For the paths also listed in `remembered` the upload
// of their content is remembered once it succeeded (RememberUpload).
UploadResult UploadFiles(FtpClient &client, const FtpAccount &account, const QStringList &paths, ReportSink &sink,
                         const ShowFtpStatus &showStatus, const QStringList &remembered = {});

// A file that is kept from one evaluation to the next rather than written
// anew ("base_vars.js") goes up until an upload of its present content
// succeeded: a run that was stopped, or that found the web space unreachable,
// must not leave it off the web space for good. What went up is remembered
// in a hidden file beside it, "." + name + ".uploaded", holding the SHA-256 of
// the content sent. That file is written through the suite's writer and only
// after the upload succeeded, so a run stopped at any moment sends the file
// once more, never not at all.
QString UploadRecordPath(const QString &path);
// Whether the file's present content still has to go up: true unless an
// upload of exactly this content is remembered. A file that cannot be read
// is not pending (there is nothing to send).
bool UploadPending(const QString &path);
// Remembers that `content` of the file went up. Throws suite::FileError when
// the record cannot be written (the file then counts as pending).
void RememberUpload(const QString &path, const QByteArray &content);

} // namespace lumora
