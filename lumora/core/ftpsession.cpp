/*
 * Opens, tests and closes FTP sessions for the two accounts. Both connect functions take the same
 * path through connectAccount: the account's fields go into the client, the client connects, and
 * the normalised folder is entered when there is one. TestFtpConnection runs such a session from
 * start to end and reports its outcome to the sink and the lamp.
 */
#include "ftpsession.h"

#include "errors.h"
#include "texts.h"

namespace lumora {

QString NormalizeFtpFolder(const QString &folderText)
{
    QString folder = folderText.trimmed();
    // Without this return the trailing "/" added below would turn empty text into the root folder.
    if (folder.isEmpty())
        return folder;
    folder.replace(u'\\', u'/');
    // Runs after the replacement so that a leading "\" is dropped too. A bare "/" is empty after
    // this step and gets its "/" back from the next one.
    if (folder.startsWith(u'/'))
        folder.remove(0, 1);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

namespace {

void connectAccount(FtpClient &client, const FtpAccount &account)
{
    client.Host = account.host;
    client.Username = account.user;
    client.Password = account.password;
    client.Connect();
    const QString folder = NormalizeFtpFolder(account.folder);
    if (!folder.isEmpty())
        client.ChangeDir(folder);
}

} // namespace

void ConnectFTPDatawarehouse(FtpClient &client, const FtpAccount &account)
{
    connectAccount(client, account);
}

void ConnectFTPHomepage(FtpClient &client, const FtpAccount &account)
{
    connectAccount(client, account);
}

void DisconnectFTP(FtpClient &client, const ShowFtpStatus &showStatus)
{
    client.Disconnect();
    if (showStatus)
        showStatus(FtpLamp::Idle);
}

void TestFtpConnection(FtpClient &client, const FtpAccount &account, FtpAccountKind kind, ReportSink &sink,
                       const ShowFtpStatus &showStatus)
{
    sink.protocol(QString());
    sink.protocol(kind == FtpAccountKind::Datawarehouse ? QStringLiteral("Test FTP datawarehouse")
                                                        : QStringLiteral("Test FTP homepage"));
    sink.setStatus(2, res::msgnetzwerk);
    // The first empty field ends the test with its own message; nothing is connected yet, so these
    // returns need no DisconnectFTP.
    if (account.password.isEmpty()) {
        sink.setStatus(2, res::msgpswmissing);
        return;
    }
    if (account.host.isEmpty()) {
        sink.setStatus(2, res::msghostmissing);
        return;
    }
    sink.protocol(account.host);
    if (account.user.isEmpty()) {
        sink.setStatus(2, res::msgaccountmissing);
        return;
    }
    sink.protocol(account.user);

    try {
        if (showStatus)
            showStatus(FtpLamp::Test);
        if (kind == FtpAccountKind::Datawarehouse)
            ConnectFTPDatawarehouse(client, account);
        else
            ConnectFTPHomepage(client, account);
        const QString folder = client.RetrieveCurrentDir();
        sink.setStatus(2, folder);
        sink.protocol(folder);
        DisconnectFTP(client, showStatus);
    } catch (const std::exception &e) {
        const QString message = suite::messageOf(e);
        sink.setStatus(2, message);
        sink.protocol(message);
        DisconnectFTP(client, showStatus);
        // Comes after DisconnectFTP, which sets the lamp to idle and would otherwise wipe out the
        // error colour.
        if (showStatus)
            showStatus(FtpLamp::Error);
    }
}

} // namespace lumora
