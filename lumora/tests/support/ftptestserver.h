#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace lumora::test {

// A real FTP server on 127.0.0.1 for one test: Debian's pyftpdlib serving one
// user whose home folder is a fresh temporary directory. The server ends with
// this object, and by itself when the test program dies (it watches its
// standard input).
class FtpTestServer {
public:
    static inline const QString user = QStringLiteral("pvowner");
    static inline const QString password = QStringLiteral("S3cret-Sun!");

    // Extra arguments of the server script (--cut NAME, --fake-name NAME,
    // --no-rest).
    explicit FtpTestServer(const QStringList &extraArgs = {});
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer &) = delete;
    FtpTestServer &operator=(const FtpTestServer &) = delete;

    bool isRunning() const { return m_port > 0; }
    // Why it did not start, when it did not.
    QString startError() const { return m_error; }
    int port() const { return m_port; }
    // "127.0.0.1:<port>", the host text the client takes.
    QString host() const;
    // Absolute path of a file or folder below the home folder.
    QString homePath(const QString &relative = QString()) const;
    // Writes a file below the home folder, creating its folders.
    void putFile(const QString &relative, const QByteArray &content) const;

private:
    QTemporaryDir m_home;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// A TCP listener on 127.0.0.1 that takes connections and never answers: a
// server that hangs. The kernel completes the handshake from the backlog.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    int port() const { return m_port; }
    QString host() const;

private:
    int m_fd = -1;
    int m_port = 0;
};

} // namespace lumora::test
