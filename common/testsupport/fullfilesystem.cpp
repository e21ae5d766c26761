/*
 * Mounts a tmpfs of a fixed size on a temporary folder and uses up its space with a filler file.
 * The constructor either mounts or records why it could not, and m_mounted then decides whether
 * fill(), release() and the destructor do anything.
 */
#include "fullfilesystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace suite::test {

namespace {

const QString kFillerFolder = QStringLiteral("filler");
const QString kFillerName = QStringLiteral("filler/filler");

// Appends blocks until the space runs out. A short write or ENOSPC counts as full and gives true;
// another error gives false. An interrupted write is repeated.
bool writeUntilFull(int fd, qint64 chunk)
{
    const QByteArray block(int(chunk), 'f');
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < chunk)
            return n >= 0 || errno == ENOSPC;
    }
}

} // namespace

FullFileSystem::FullFileSystem(qint64 size)
{
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no folder for the mount point");
        return;
    }
    if (::geteuid() != 0) {
        m_why = QStringLiteral("a full file system is a small tmpfs mounted by the test, which needs root "
                               "(CI runs the tests as root)");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        != 0) {
        m_why = QStringLiteral("mounting a tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

// The unmount happens in the destructor's body, so before the member m_dir is destroyed and
// removes its folder.
FullFileSystem::~FullFileSystem()
{
    if (!m_mounted)
        return;
    const QByteArray mountPoint = QFile::encodeName(m_dir.path());
    // A file still open in the test keeps the mount busy; it goes as soon as
    // that file is closed.
    if (::umount2(mountPoint.constData(), 0) != 0)
        ::umount2(mountPoint.constData(), MNT_DETACH);
}

QString FullFileSystem::filePath(const QString &name) const
{
    return m_dir.filePath(name);
}

void FullFileSystem::fill(qint64 keepFree)
{
    // Without the mount, path() lies on the machine's ordinary file system, and the writes below
    // would fill that one.
    if (!m_mounted)
        return;
    QDir(path()).mkdir(kFillerFolder);
    const QByteArray filler = QFile::encodeName(filePath(kFillerName));
    // O_APPEND lets a repeated fill() go on at the end of a filler that is already there.
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Whole pages first, then the bytes left in the last one.
    for (const qint64 chunk : {4096, 512, 1})
        writeUntilFull(fd, chunk);
    if (keepFree > 0) {
        const long page = ::sysconf(_SC_PAGESIZE);
        // Rounds up: with pages of 4096 bytes, a keepFree of 1 gives back one page and 4097 gives
        // back two.
        const qint64 pages = (keepFree + page - 1) / page;
        const off_t size = ::lseek(fd, 0, SEEK_END);
        // Cut to a page boundary, so the pages given back are whole.
        const off_t cut = std::max<off_t>(0, (size / page - pages) * page);
        [[maybe_unused]] const int rc = ::ftruncate(fd, cut);
    }
    ::close(fd);
}

void FullFileSystem::release()
{
    if (m_mounted)
        QFile::remove(filePath(kFillerName));
}

} // namespace suite::test
