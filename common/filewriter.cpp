#include "filewriter.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace suite {

namespace {

constexpr int kRandomLength = 8;
// The longest file name most Linux file systems take, in bytes.
constexpr qsizetype kNameMax = 255;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool isAsciiAlnum(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QString suffix()
{
    return QString::fromLatin1(kTemporarySuffix);
}

// The part of the temporary's name that stands for the target's name: the
// name itself, or as much of it as leaves room for the rest.
QString temporaryStem(const QString &name)
{
    const qsizetype room = kNameMax - 2 - kRandomLength - qsizetype(std::strlen(kTemporarySuffix));
    QString stem = name;
    while (encoded(stem).size() > room)
        stem.chop(stem.size() >= 2 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
    return stem;
}

// A link is followed to the file it points to, as a writer through the link
// would; a chain that does not end is written as the link itself.
QString resolvedTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// Syncs a folder, so that a rename in it survives a power cut. File systems
// that cannot sync a folder keep their renames by other means.
int syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int rc;
    do
        rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    const int error = rc == 0 || errno == EINVAL || errno == ENOTSUP ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

QString temporaryPathFor(const QString &path)
{
    const QFileInfo info(path);
    QString random;
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < kRandomLength; ++i)
        random += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]);
    const QString name = u'.' + temporaryStem(info.fileName()) + u'.' + random + suffix();
    const QString folder = info.path();
    return folder == QStringLiteral("/") ? u'/' + name : folder + u'/' + name;
}

bool isOwnTemporary(const QString &fileName)
{
    const qsizetype tail = kRandomLength + suffix().size();
    // ".", at least one character of the name, ".", the random part, the suffix.
    if (fileName.size() < 3 + tail || !fileName.startsWith(u'.') || !fileName.endsWith(suffix()))
        return false;
    const qsizetype random = fileName.size() - tail;
    if (fileName.at(random - 1) != u'.')
        return false;
    for (qsizetype i = random; i < random + kRandomLength; ++i)
        if (!isAsciiAlnum(fileName.at(i)))
            return false;
    return true;
}

bool isOwnTemporaryOf(const QString &fileName, const QString &target)
{
    if (!isOwnTemporary(fileName))
        return false;
    const qsizetype stemLength = fileName.size() - 2 - kRandomLength - suffix().size();
    return QStringView(fileName).mid(1, stemLength) == temporaryStem(target);
}

QStringList removeOwnTemporaries(const QString &folder, const QString &target)
{
    QStringList removed;
    if (folder.trimmed().isEmpty())
        return removed;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (target.isEmpty() ? !isOwnTemporary(name) : !isOwnTemporaryOf(name, target))
            continue;
        const QByteArray path = encoded(dir.filePath(name));
        // Never through a link, and only a plain file.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // A writer holds the lock of its temporary until it is in place.
        const bool leftover = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
                              && (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
        if (leftover && ::unlink(path.constData()) == 0)
            removed.append(name);
        ::close(fd);
    }
    return removed;
}

PendingFile::PendingFile(const QString &path, const WriteOptions &options)
    : m_path(path), m_target(resolvedTarget(path)), m_replace(options.replaceExisting)
{
    const QByteArray target = encoded(m_target);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && !m_replace)
        throw FileError(QStringLiteral("Cannot write file \"%1\": it exists already").arg(m_path));
    if (exists && S_ISDIR(existing.st_mode))
        throw FileError(QStringLiteral("Cannot write file \"%1\": a folder has that name").arg(m_path));
    if (exists && ::access(target.constData(), W_OK) != 0)
        throw FileError(QStringLiteral("Cannot write file \"%1\": %2").arg(m_path, systemError(errno)));

    int error = 0;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = temporaryPathFor(m_target);
        m_fd = ::open(encoded(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        error = errno;
        if (m_fd < 0 && error != EEXIST)
            break;
    }
    if (m_fd < 0)
        throw FileError(QStringLiteral("Cannot create file \"%1\": %2").arg(m_path, systemError(error)));
    // Marks the temporary as being written; a start of a program meanwhile
    // leaves it alone. A file system without locks does without.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    unsigned mode = 0;
    if (options.permissions)
        mode = *options.permissions;
    else if (exists)
        mode = existing.st_mode & 07777;
    if ((options.permissions || exists) && ::fchmod(m_fd, mode) != 0)
        fail(QStringLiteral("its permissions cannot be set"), errno);
}

PendingFile::~PendingFile()
{
    if (!m_placed)
        discard();
}

void PendingFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(encoded(m_temporary).constData());
    m_temporary.clear();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

void PendingFile::fail(const QString &what, int error)
{
    discard();
    QString message = QStringLiteral("Cannot write file \"%1\": %2").arg(m_path, what);
    if (error != 0)
        message += QStringLiteral(" (%1)").arg(systemError(error));
    throw FileError(message);
}

void PendingFile::write(const char *data, qsizetype size)
{
    if (m_fd < 0 || m_finished)
        throw FileError(QStringLiteral("Cannot write file \"%1\": it is closed").arg(m_path));
    // A write may take less than it was given (a signal, a pipe-sized
    // piece); what is left goes in the next one.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(systemError(errno), 0);
        }
        if (n == 0)
            fail(QStringLiteral("nothing more could be written"), 0);
        data += n;
        size -= n;
        m_written += n;
    }
}

void PendingFile::finish()
{
    if (m_fd < 0 || m_finished)
        throw FileError(QStringLiteral("Cannot write file \"%1\": it is closed").arg(m_path));
    int rc;
    do
        rc = ::fsync(m_fd);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        fail(systemError(errno), 0);
    // What the disk holds now, not what the writes said they took.
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        fail(systemError(errno), 0);
    if (st.st_size != m_written)
        fail(QStringLiteral("%1 of %2 bytes reached the disk").arg(st.st_size).arg(m_written), 0);
    m_lockFd = ::dup(m_fd);
    rc = ::close(m_fd);
    m_fd = -1;
    // A close interrupted by a signal has closed the file all the same.
    if (rc != 0 && errno != EINTR)
        fail(systemError(errno), 0);
    m_finished = true;
}

void PendingFile::putInPlace()
{
    if (!m_finished || m_placed)
        throw FileError(QStringLiteral("Cannot write file \"%1\": it is not finished").arg(m_path));
    const QByteArray temporary = encoded(m_temporary);
    const QByteArray target = encoded(m_target);
    if (m_replace) {
        if (::rename(temporary.constData(), target.constData()) != 0)
            fail(systemError(errno), 0);
    } else {
        // A link fails where a file of the name exists, as a rename would not.
        if (::link(temporary.constData(), target.constData()) != 0)
            fail(systemError(errno), 0);
        ::unlink(temporary.constData());
    }
    m_placed = true;
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
    if (const int error = syncFolder(QFileInfo(m_target).path()))
        throw FileError(QStringLiteral("Cannot write file \"%1\": its folder cannot be synced (%2)")
                            .arg(m_path, systemError(error)));
}

void syncRenamesIn(const QString &folder)
{
    if (const int error = syncFolder(folder))
        throw FileError(QStringLiteral("Cannot sync the folder \"%1\": %2").arg(folder, systemError(error)));
}

void writeFileBytes(const QString &path, const QByteArray &bytes, const WriteOptions &options)
{
    PendingFile file(path, options);
    file.write(bytes);
    file.finish();
    file.putInPlace();
}

void writeFilesTogether(const QList<FileBytes> &files)
{
    std::vector<std::unique_ptr<PendingFile>> pending;
    for (const FileBytes &content : files) {
        pending.push_back(std::make_unique<PendingFile>(content.path));
        pending.back()->write(content.bytes);
        pending.back()->finish();
    }
    for (const auto &file : pending)
        file->putInPlace();
}

} // namespace suite
