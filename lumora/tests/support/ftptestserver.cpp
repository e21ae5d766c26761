/*
 * Runs a Python FTP server as a child process for a test and, separately, opens a loopback socket
 * that nobody accepts on. The server's constructor blocks until the script prints its port line; a
 * failed start throws nothing but leaves the port at 0 and a reason in the error text. Both host()
 * methods join the loopback address with the port learned during construction, so their result is
 * usable only after a successful start.
 */
#include "ftptestserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lumora::test {

FtpTestServer::FtpTestServer(const QStringList &extraArgs)
{
    if (!m_home.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    QStringList args{QStringLiteral(LUMORA_FTP_SERVER_SCRIPT),
                     QStringLiteral("--user"),
                     user,
                     QStringLiteral("--password"),
                     password,
                     QStringLiteral("--home"),
                     m_home.path()};
    args += extraArgs;
    // Keeps error output out of standard output, where the port line is expected, so that it can
    // be read on its own for the error text.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Debian's interpreter: the server library is its package.
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return;
    }
    // Output can arrive in pieces, so one wait is not enough: the loop goes on until a whole line
    // is there, the process ends or a wait brings nothing for 10 seconds.
    while (m_process.state() == QProcess::Running && !m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000))
            break;
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        m_error = QStringLiteral("server did not start: ") + QString::fromUtf8(m_process.readAllStandardError());
        return;
    }
    // "PORT 2121" gives 2121. Text that is not a number gives 0, which isRunning() takes as not
    // started.
    m_port = line.mid(5).toInt();
}

FtpTestServer::~FtpTestServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The script sees the end of its standard input and can finish by itself; it is killed only if
    // that takes more than 3 seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString FtpTestServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString FtpTestServer::homePath(const QString &relative) const
{
    return relative.isEmpty() ? m_home.path() : m_home.filePath(relative);
}

void FtpTestServer::putFile(const QString &relative, const QByteArray &content) const
{
    const QString path = homePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

SilentListener::SilentListener()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname() below reads the chosen one back into
    // addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // The calls must succeed in this order; after a failure the rest are skipped and m_port stays
    // 0.
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 && ::listen(m_fd, 8) == 0
        && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        m_port = ntohs(addr.sin_port);
}

SilentListener::~SilentListener()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString SilentListener::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

} // namespace lumora::test
