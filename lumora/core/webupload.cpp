#include "webupload.h"

#include "errors.h"
#include "texts.h"

#include <QFileInfo>

namespace lumora {

namespace {

void show(const ShowFtpStatus &showStatus, FtpLamp state)
{
    if (showStatus)
        showStatus(state);
}

// The failure's message, then its cause on a line of its own, so that the
// owner learns why without a look at the server's replies.
void reportFailure(ReportSink &sink, const QString &message, const QString &subject, const std::exception &e)
{
    sink.reportError(message);
    sink.protocol(subject + QStringLiteral(": ") + suite::messageOf(e));
}

} // namespace

bool FetchHTMLFile(FtpClient &client, const FtpAccount &account, const QString &remoteName, const QString &localPath,
                   ReportSink &sink, const ShowFtpStatus &showStatus)
{
    try {
        show(showStatus, FtpLamp::Download);
        ConnectFTPHomepage(client, account);
        client.Get(remoteName, localPath, client.CanResume());
        sink.setStatus(2, remoteName + QStringLiteral(" downloaded"));
        sink.protocol(remoteName + QStringLiteral(" downloaded"));
        DisconnectFTP(client, showStatus);
        return true;
    } catch (const std::exception &e) {
        reportFailure(sink, res::msghtmldl, remoteName, e);
        DisconnectFTP(client, showStatus);
        show(showStatus, FtpLamp::Error);
        return false;
    }
}

bool UploadFiles(FtpClient &client, const FtpAccount &account, const QStringList &paths, ReportSink &sink,
                 const ShowFtpStatus &showStatus)
{
    QString current;
    try {
        show(showStatus, FtpLamp::Upload);
        ConnectFTPHomepage(client, account);
        for (const QString &path : paths) {
            current = QFileInfo(path).fileName();
            client.Put(path, current);
            sink.setStatus(2, current + QStringLiteral(" uploaded"));
            sink.protocol(current + QStringLiteral(" uploaded"));
            sink.processEvents();
        }
        DisconnectFTP(client, showStatus);
        return true;
    } catch (const std::exception &e) {
        reportFailure(sink, res::rsftpuploadnm, current.isEmpty() ? account.host : current, e);
        DisconnectFTP(client, showStatus);
        show(showStatus, FtpLamp::Error);
        return false;
    }
}

} // namespace lumora
