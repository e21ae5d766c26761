#pragma once

#include "errors.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace lumora {

// A failed FTP step: connection, login, folder change, listing or transfer.
// The message is the server's refusal when there was one, else the cause the
// transfer library names; it never holds the password.
class FtpError : public suite::Error {
public:
    using Error::Error;
};

// The server refused the one name of the request (550 or 553: no such file,
// not a file but a folder, no access, a name it does not allow) while the
// connection itself goes on working: the caller may go on with other names.
class FtpNameRefused : public FtpError {
public:
    using FtpError::FtpError;
};

// The window's one FTP client. It serves one operation at a time over one
// control connection: Connect() logs in, the following calls reuse that
// connection, Disconnect() closes it. Every call blocks, bounded by the read
// timeout, and throws FtpError on failure.
//
// Transfers are always binary: the text mode of old clients changes line ends
// and so breaks a resumed day file. Remote folders are relative to the login
// folder unless they start with "/". Names of files are single path parts;
// one holding "/", "\" or a control character, and "." and "..", are refused.
class FtpClient {
public:
    // Every status text: our connection steps, the server's replies and our
    // commands (the password of PASS masked).
    using StatusHandler = std::function<void(const QString &)>;

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Host as "name", "name:port" or "[IPv6]:port"; port 21 when none given.
    QString Host;
    QString Username;
    QString Password;
    bool Passive = false;
    // Milliseconds. The read timeout bounds every wait for a reply or for
    // data; the listen timeout the wait for the server's data connection in
    // active mode. Values below one second count as one second.
    int ReadTimeout = 3000;
    int ListenTimeout = 5000;

    void setStatusHandler(StatusHandler handler) { m_status = std::move(handler); }

    // Opens the control connection and logs in.
    void Connect();
    // Closes the connection (nothing happens when none is open).
    void Disconnect();
    bool Connected() const { return m_connected; }

    // Changes the folder, relative to the present one, or from the server's
    // root when the folder starts with "/". Fails when the server refuses.
    void ChangeDir(const QString &folder);
    // The server's current folder (its PWD reply, without the quotes).
    QString RetrieveCurrentDir();
    // The bare names of the current folder (NLST, no mask: names are
    // filtered by the caller).
    QStringList ListNames();
    // Whether the server accepts REST (asked once per connection).
    bool CanResume();
    // The size of a file of the current folder in bytes as the server gives
    // it (SIZE), or -1 when the server does not tell.
    qint64 RemoteSize(const QString &remoteName);
    // Fetches a file of the current folder. Without resume an existing local
    // file is an error; with resume it is continued from its present length.
    // Either way the file is written through the suite's writer: under a
    // temporary name, synced and checked, and it gets its name (or takes the
    // place of the shorter file) only when complete.
    void Get(const QString &remoteName, const QString &localPath, bool resume);
    // Fetches a file whole under a temporary name and puts it in place of the
    // local file of that path (or creates it), but only when it is at least
    // as long as the local file: a server's copy that is shorter (rewritten,
    // cut, emptied) never costs the lines the local copy holds. A failed
    // fetch leaves the local file as it was.
    struct Replacement {
        bool replaced = false;
        qint64 localSize = 0;  // the local file before, 0 when there was none
        qint64 remoteSize = 0; // the copy fetched
    };
    Replacement GetReplacing(const QString &remoteName, const QString &localPath);
    // Stores a local file under remoteName in the current folder.
    void Put(const QString &localPath, const QString &remoteName);
    void Rename(const QString &fromName, const QString &toName);

    // Whether a name can stand as one file name in our folder.
    static bool isSafeName(const QString &name);

private:
    static void requireSafeName(const QString &name);
    Replacement fetchWhole(const QString &remoteName, const QString &localPath, bool replace);

    struct Impl;
    std::unique_ptr<Impl> d;
    StatusHandler m_status;
    bool m_connected = false;
};

} // namespace lumora
