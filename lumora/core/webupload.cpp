/*
 * Moves files to and from the homepage folder over FTP, and keeps a digest beside a file to tell
 * whether its present content still has to go up. Both transfer functions catch std::exception,
 * log the cause through the sink and hand the outcome back as a return value. UploadFiles writes a
 * digest through RememberUpload for the paths in remembered, and UploadPending later compares that
 * digest with the file as it then is.
 */
#include "webupload.h"

#include "errors.h"
#include "textfile.h"
#include "texts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace lumora {

namespace {

QByteArray digestOf(const QByteArray &content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

void show(const ShowFtpStatus &showStatus, FtpLamp state)
{
    // The callback is optional: an empty one is skipped, so callers need no check of their own.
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
        // CanResume is asked after the connect, when there is a server to answer for.
        client.Get(remoteName, localPath, client.CanResume());
        sink.setStatus(2, remoteName + QStringLiteral(" downloaded"));
        sink.protocol(remoteName + QStringLiteral(" downloaded"));
        DisconnectFTP(client, showStatus);
        return true;
    } catch (const std::exception &e) {
        reportFailure(sink, res::msghtmldl, remoteName, e);
        DisconnectFTP(client, showStatus);
        // The error state comes after DisconnectFTP, which is given the same callback and could
        // otherwise replace it.
        show(showStatus, FtpLamp::Error);
        return false;
    }
}

UploadResult UploadFiles(FtpClient &client, const FtpAccount &account, const QStringList &paths, ReportSink &sink,
                         const ShowFtpStatus &showStatus, const QStringList &remembered)
{
    UploadResult result;
    QString current;
    try {
        show(showStatus, FtpLamp::Upload);
        ConnectFTPHomepage(client, account);
        for (const QString &path : paths) {
            current = QFileInfo(path).fileName();
            const bool remember = remembered.contains(path);
            // The content as it is sent: what is remembered is what went up.
            const QByteArray content = remember ? suite::readFileBytes(path) : QByteArray();
            // The content was read before this transfer, so a file changed in between leaves a
            // digest that no longer matches and stays pending.
            client.Put(path, current);
            result.sent.append(path);
            sink.setStatus(2, current + QStringLiteral(" uploaded"));
            sink.protocol(current + QStringLiteral(" uploaded"));
            if (remember) {
                // A record that cannot be written must not end the run: without this inner try the
                // outer catch would report a sent file as a failed upload.
                try {
                    RememberUpload(path, content);
                } catch (const suite::Error &e) {
                    // The file goes up once more with the next evaluation.
                    sink.protocol(e.message());
                }
            }
            sink.processEvents();
        }
        DisconnectFTP(client, showStatus);
    } catch (const std::exception &e) {
        // No file has been started while current is empty, so a failed connect is reported under
        // the host's name.
        const QString subject = current.isEmpty() ? account.host : current;
        reportFailure(sink, res::rsftpuploadnm, subject, e);
        result.failure = subject + QStringLiteral(": ") + suite::messageOf(e);
        DisconnectFTP(client, showStatus);
        show(showStatus, FtpLamp::Error);
    }
    return result;
}

QString UploadRecordPath(const QString &path)
{
    const QFileInfo file(path);
    // For example, "web/base_vars.js" gives "web/.base_vars.js.uploaded".
    return file.dir().filePath(u'.' + file.fileName() + QStringLiteral(".uploaded"));
}

bool UploadPending(const QString &path)
{
    QByteArray content;
    try {
        content = suite::readFileBytes(path);
    } catch (const suite::Error &) {
        return false;
    }
    // A record that is missing, unreadable or damaged remembers nothing.
    QByteArray recorded;
    try {
        // RememberUpload ends the record with a newline; trimmed() takes it off, or the comparison
        // with the bare hex digest would fail each time.
        recorded = suite::readFileBytes(UploadRecordPath(path)).trimmed();
    } catch (const suite::Error &) {
        return true;
    }
    return recorded != digestOf(content);
}

void RememberUpload(const QString &path, const QByteArray &content)
{
    suite::writeFileBytes(UploadRecordPath(path), digestOf(content) + '\n');
}

} // namespace lumora
