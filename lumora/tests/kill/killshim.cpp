// A library preloaded (LD_PRELOAD) into a program under the kill test. It
// sees the calls by which the program changes its files and the FTP servers'
// files, numbers them, writes each to a trace, and stops the program with
// SIGKILL right after the call with a chosen number.
//
// Counted (each one changes what a person or a later run finds):
//   open     a file created or truncated by open/openat/creat (not O_TMPFILE:
//            such a file has no name until it is linked)
//   write    write/pwrite/writev/pwritev to a regular file, ftruncate/truncate
//   rename   rename/renameat/renameat2
//   link     link/linkat (the way an unnamed temporary gets its name)
//   unlink   unlink/unlinkat/remove
//   mkdir    mkdir/mkdirat;  rmdir  rmdir, unlinkat with AT_REMOVEDIR
//   send     send/sendto/sendmsg/write/writev on a TCP socket: an FTP command,
//            or the first block of a transfer (how the rest is cut into
//            blocks depends on the moment, so later blocks are traced only)
// Traced but not counted (a kill after them leaves the same files as a kill
// after the call before them): fsync, fdatasync, sync_file_range (file),
// dirsync (an fsync of a folder), close of a file the program wrote.
//
// Only files below the watched folders count, so that a font cache or a
// temporary of a library never moves the numbers. Environment:
//   KILL_TREES      ":"-separated folders watched with all their subfolders
//   KILL_DIRS       ":"-separated folders whose own files are watched
//   KILL_AFTER      number of the call after which SIGKILL is raised
//   KILL_TRACE      file that gets one line per call
//   KILL_WAIT_ARM   when set, nothing counts until the program calls
//                   lumora_kill_arm() (a driver that prepares first)
//   KILL_AT_ARM     when set, SIGKILL is raised as the program arms: what
//                   the driver's preparation left behind
// Trace line: number ("-" when not counted), kind, inode, path, second path,
// note; tab-separated.

#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Config {
    std::vector<std::string> trees;
    std::vector<std::string> dirs;
    long killAfter = 0;
    int traceFd = -1;
    bool waitArm = false;
};

Config *g_config = nullptr;
pthread_once_t g_once = PTHREAD_ONCE_INIT;
std::atomic<long> g_counter{0};
std::atomic<bool> g_armed{true};
pthread_mutex_t g_traceLock = PTHREAD_MUTEX_INITIALIZER;
thread_local bool t_inside = false;

// Descriptors the program wrote to, so that their close is traced, and
// sockets that carried a block of data already.
constexpr int kMaxTrackedFd = 65536;
std::atomic<bool> g_written[kMaxTrackedFd];
std::atomic<bool> g_sent[kMaxTrackedFd];

std::vector<std::string> splitList(const char *text)
{
    std::vector<std::string> out;
    if (!text)
        return out;
    std::string all(text);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        std::string part = all.substr(start, end - start);
        while (part.size() > 1 && part.back() == '/')
            part.pop_back();
        if (!part.empty())
            out.push_back(part);
        start = end + 1;
    }
    return out;
}

void init()
{
    auto *c = new Config;
    c->trees = splitList(getenv("KILL_TREES"));
    c->dirs = splitList(getenv("KILL_DIRS"));
    if (const char *k = getenv("KILL_AFTER"))
        c->killAfter = strtol(k, nullptr, 10);
    if (const char *t = getenv("KILL_TRACE"); t && *t)
        c->traceFd =
            static_cast<int>(syscall(SYS_openat, AT_FDCWD, t, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    c->waitArm = getenv("KILL_WAIT_ARM") != nullptr;
    if (c->waitArm)
        g_armed = false;
    g_config = c;
}

Config &config()
{
    pthread_once(&g_once, init);
    return *g_config;
}

template <typename F>
F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

#define REAL(name) static auto real_##name = real<decltype(&::name)>(#name)

// Marks a call of ours so that the calls we make ourselves are not seen.
struct Inside {
    bool outer;
    Inside() : outer(!t_inside) { t_inside = true; }
    ~Inside()
    {
        if (outer)
            t_inside = false;
    }
};

bool active()
{
    return !t_inside && g_armed.load() && (config().traceFd >= 0 || config().killAfter > 0);
}

std::string fdPath(int fd)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char buffer[PATH_MAX];
    const ssize_t n = readlink(link, buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::string();
    std::string path(buffer, static_cast<size_t>(n));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

std::string absolutePath(int dirfd, const char *path)
{
    if (!path)
        return std::string();
    if (path[0] == '/')
        return path;
    std::string base;
    if (dirfd == AT_FDCWD) {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd))
            base = cwd;
    } else {
        base = fdPath(dirfd);
    }
    if (path[0] == '\0')
        return base;
    return base + "/" + path;
}

bool watched(const std::string &path)
{
    if (path.empty())
        return false;
    const Config &c = config();
    for (const std::string &tree : c.trees) {
        if (path.size() > tree.size() && path.compare(0, tree.size(), tree) == 0 && path[tree.size()] == '/')
            return true;
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string folder = path.substr(0, slash == 0 ? 1 : slash);
    for (const std::string &dir : c.dirs) {
        if (folder == dir)
            return true;
    }
    return false;
}

unsigned long inodeOfFd(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 ? static_cast<unsigned long>(st.st_ino) : 0;
}

unsigned long inodeOfPath(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? static_cast<unsigned long>(st.st_ino) : 0;
}

void traceLine(const char *number, const char *kind, unsigned long inode, const std::string &path,
               const std::string &second, const std::string &note)
{
    const int fd = config().traceFd;
    if (fd < 0)
        return;
    std::string line = std::string(number) + '\t' + kind + '\t' + std::to_string(inode) + '\t' + path + '\t' + second
                       + '\t' + note + '\n';
    pthread_mutex_lock(&g_traceLock);
    syscall(SYS_write, fd, line.data(), line.size());
    pthread_mutex_unlock(&g_traceLock);
}

// A call that changed something: numbered, traced, and the end of the
// program when its number is the chosen one.
void counted(const char *kind, unsigned long inode, const std::string &path, const std::string &second = {},
             const std::string &note = {})
{
    const long n = ++g_counter;
    traceLine(std::to_string(n).c_str(), kind, inode, path, second, note);
    if (config().killAfter > 0 && n == config().killAfter) {
        traceLine("-", "kill", 0, path, second, "after " + std::to_string(n));
        kill(getpid(), SIGKILL);
    }
}

void uncounted(const char *kind, unsigned long inode, const std::string &path, const std::string &note = {})
{
    traceLine("-", kind, inode, path, std::string(), note);
}

bool isTcpSocket(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    sockaddr_storage address;
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    int type = 0;
    socklen_t typeLength = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0 || type != SOCK_STREAM)
        return false;
    return address.ss_family == AF_INET || address.ss_family == AF_INET6;
}

int peerPort(int fd)
{
    sockaddr_storage address;
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 0;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in *>(&address)->sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port);
    return 0;
}

// An FTP command as text (its password hidden), a block of data as its size.
bool isCommand(const void *data, size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    size_t n = 0;
    while (n < size && n < 60 && bytes[n] != '\r' && bytes[n] != '\n' && bytes[n] >= 32 && bytes[n] < 127)
        ++n;
    return n >= 3 && n < size && (bytes[n] == '\r' || bytes[n] == '\n') && bytes[0] >= 'A' && bytes[0] <= 'Z';
}

std::string sendNote(const void *data, size_t size)
{
    if (!isCommand(data, size))
        return std::to_string(size) + " bytes";
    const char *bytes = static_cast<const char *>(data);
    size_t n = 0;
    while (bytes[n] != '\r' && bytes[n] != '\n')
        ++n;
    std::string text(bytes, n);
    if (text.compare(0, 5, "PASS ") == 0)
        text = "PASS ***";
    return text;
}

void afterSend(int fd, const void *data, size_t size, ssize_t sent)
{
    if (sent <= 0)
        return;
    const std::string peer = "tcp:" + std::to_string(peerPort(fd));
    const std::string note = sendNote(data, static_cast<size_t>(sent));
    if (!isCommand(data, static_cast<size_t>(sent)) && fd >= 0 && fd < kMaxTrackedFd && g_sent[fd].exchange(true))
        uncounted("send", 0, peer, note);
    else
        counted("send", 0, peer, {}, note);
}

// After a write of any kind to a descriptor.
void afterWrite(int fd, ssize_t result, const void *firstData, size_t firstSize)
{
    if (result < 0 || !active())
        return;
    const Inside inside;
    struct stat st;
    if (fstat(fd, &st) != 0)
        return;
    if (S_ISSOCK(st.st_mode)) {
        if (isTcpSocket(fd))
            afterSend(fd, firstData, firstSize, result);
        return;
    }
    if (!S_ISREG(st.st_mode))
        return;
    const std::string path = fdPath(fd);
    if (!watched(path))
        return;
    if (fd >= 0 && fd < kMaxTrackedFd)
        g_written[fd] = true;
    counted("write", static_cast<unsigned long>(st.st_ino), path, {}, std::to_string(result) + " bytes");
}

void afterOpen(int fd, int dirfd, const char *path, int flags)
{
    if (fd < 0)
        return;
    if (fd < kMaxTrackedFd)
        g_written[fd] = false;
    if (!active())
        return;
    const Inside inside;
    // An unnamed temporary changes nothing a person can see.
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return;
    if (!(flags & (O_CREAT | O_TRUNC)))
        return;
    const std::string full = absolutePath(dirfd, path);
    if (!watched(full))
        return;
    counted("open", inodeOfFd(fd), full, {}, (flags & O_TRUNC) ? "truncate" : "create");
}

void afterSync(int fd, int result, const char *kind)
{
    if (result != 0 || !active())
        return;
    const Inside inside;
    struct stat st;
    if (fstat(fd, &st) != 0)
        return;
    const std::string path = fdPath(fd);
    if (S_ISDIR(st.st_mode)) {
        if (watched(path + "/x"))
            uncounted("dirsync", static_cast<unsigned long>(st.st_ino), path);
        return;
    }
    if (S_ISREG(st.st_mode) && watched(path))
        uncounted(kind, static_cast<unsigned long>(st.st_ino), path);
}

int openMode(int flags, va_list args)
{
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        return va_arg(args, int);
    return 0;
}

// After a send of any kind on a socket.
void afterSocketSend(int fd, const void *data, size_t size, ssize_t sent)
{
    if (sent <= 0 || !active())
        return;
    const Inside inside;
    if (isTcpSocket(fd))
        afterSend(fd, data, size, sent);
}

// A rename of any kind, made by `real`: counted when it succeeded and one of
// its names is watched. errno stays the call's.
template <typename Call>
int countedRename(int fromDir, const char *from, int toDir, const char *to, Call real)
{
    const Inside inside;
    const std::string a = absolutePath(fromDir, from), b = absolutePath(toDir, to);
    const unsigned long inode = inodeOfPath(a);
    const int r = real();
    const int saved = errno;
    if (r == 0 && (watched(a) || watched(b)))
        counted("rename", inode, a, b);
    errno = saved;
    return r;
}

// A removal of a file or (`folder`) a folder, made by `real`, counted
// likewise.
template <typename Call>
int countedRemoval(int dirfd, const char *path, bool folder, Call real)
{
    const Inside inside;
    const std::string full = absolutePath(dirfd, path);
    const unsigned long inode = inodeOfPath(full);
    const int r = real();
    const int saved = errno;
    if (r == 0 && watched(full))
        counted(folder ? "rmdir" : "unlink", inode, full);
    errno = saved;
    return r;
}

// After a folder was made.
void afterMkdir(int result, int dirfd, const char *path)
{
    if (result != 0 || !active())
        return;
    const int saved = errno;
    const Inside inside;
    const std::string full = absolutePath(dirfd, path);
    if (watched(full))
        counted("mkdir", inodeOfPath(full), full);
    errno = saved;
}

} // namespace

extern "C" {

// Called by a driver that prepares before the part of its run that counts.
__attribute__((visibility("default"))) void lumora_kill_arm()
{
    config();
    if (getenv("KILL_AT_ARM")) {
        traceLine("-", "kill", 0, std::string(), std::string(), "at arm");
        kill(getpid(), SIGKILL);
    }
    g_armed = true;
}

ssize_t write(int fd, const void *buf, size_t count)
{
    REAL(write);
    const ssize_t r = real_write(fd, buf, count);
    afterWrite(fd, r, buf, count);
    return r;
}

ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset)
{
    REAL(pwrite);
    const ssize_t r = real_pwrite(fd, buf, count, offset);
    afterWrite(fd, r, buf, count);
    return r;
}

ssize_t pwrite64(int fd, const void *buf, size_t count, off64_t offset)
{
    REAL(pwrite64);
    const ssize_t r = real_pwrite64(fd, buf, count, offset);
    afterWrite(fd, r, buf, count);
    return r;
}

ssize_t writev(int fd, const struct iovec *iov, int iovcnt)
{
    REAL(writev);
    const ssize_t r = real_writev(fd, iov, iovcnt);
    afterWrite(fd, r, iovcnt > 0 ? iov[0].iov_base : nullptr, iovcnt > 0 ? iov[0].iov_len : 0);
    return r;
}

ssize_t pwritev(int fd, const struct iovec *iov, int iovcnt, off_t offset)
{
    REAL(pwritev);
    const ssize_t r = real_pwritev(fd, iov, iovcnt, offset);
    afterWrite(fd, r, iovcnt > 0 ? iov[0].iov_base : nullptr, iovcnt > 0 ? iov[0].iov_len : 0);
    return r;
}

int ftruncate(int fd, off_t length)
{
    REAL(ftruncate);
    const int r = real_ftruncate(fd, length);
    afterWrite(fd, r == 0 ? 0 : -1, nullptr, 0);
    return r;
}

int ftruncate64(int fd, off64_t length)
{
    REAL(ftruncate64);
    const int r = real_ftruncate64(fd, length);
    afterWrite(fd, r == 0 ? 0 : -1, nullptr, 0);
    return r;
}

int truncate(const char *path, off_t length)
{
    REAL(truncate);
    const int r = real_truncate(path, length);
    if (r == 0 && active()) {
        const Inside inside;
        const std::string full = absolutePath(AT_FDCWD, path);
        if (watched(full))
            counted("write", inodeOfPath(full), full, {}, "truncate");
    }
    return r;
}

ssize_t send(int fd, const void *buf, size_t len, int flags)
{
    REAL(send);
    const ssize_t r = real_send(fd, buf, len, flags);
    afterSocketSend(fd, buf, len, r);
    return r;
}

ssize_t sendto(int fd, const void *buf, size_t len, int flags, const struct sockaddr *to, socklen_t tolen)
{
    REAL(sendto);
    const ssize_t r = real_sendto(fd, buf, len, flags, to, tolen);
    afterSocketSend(fd, buf, len, r);
    return r;
}

ssize_t sendmsg(int fd, const struct msghdr *msg, int flags)
{
    REAL(sendmsg);
    const ssize_t r = real_sendmsg(fd, msg, flags);
    if (msg->msg_iovlen > 0)
        afterSocketSend(fd, msg->msg_iov[0].iov_base, msg->msg_iov[0].iov_len, r);
    return r;
}

int rename(const char *from, const char *to)
{
    REAL(rename);
    if (!active())
        return real_rename(from, to);
    return countedRename(AT_FDCWD, from, AT_FDCWD, to, [&] { return real_rename(from, to); });
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    REAL(renameat);
    if (!active())
        return real_renameat(fromDir, from, toDir, to);
    return countedRename(fromDir, from, toDir, to, [&] { return real_renameat(fromDir, from, toDir, to); });
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    REAL(renameat2);
    if (!active())
        return real_renameat2(fromDir, from, toDir, to, flags);
    return countedRename(fromDir, from, toDir, to, [&] { return real_renameat2(fromDir, from, toDir, to, flags); });
}

int link(const char *from, const char *to)
{
    REAL(link);
    const int r = real_link(from, to);
    if (r == 0 && active()) {
        const int saved = errno;
        const Inside inside;
        const std::string b = absolutePath(AT_FDCWD, to);
        if (watched(b))
            counted("link", inodeOfPath(b), absolutePath(AT_FDCWD, from), b);
        errno = saved;
    }
    return r;
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    REAL(linkat);
    const int r = real_linkat(fromDir, from, toDir, to, flags);
    if (r == 0 && active()) {
        const int saved = errno;
        const Inside inside;
        const std::string b = absolutePath(toDir, to);
        if (watched(b)) {
            // An unnamed temporary is linked through /proc/self/fd/N or by
            // its descriptor with an empty path: name it as its descriptor.
            std::string a;
            if ((flags & AT_EMPTY_PATH) && from[0] == '\0')
                a = fdPath(fromDir);
            else if (strncmp(from, "/proc/self/fd/", 14) == 0)
                a = fdPath(atoi(from + 14));
            else
                a = absolutePath(fromDir, from);
            counted("link", inodeOfPath(b), a, b);
        }
        errno = saved;
    }
    return r;
}

int unlink(const char *path)
{
    REAL(unlink);
    if (!active())
        return real_unlink(path);
    return countedRemoval(AT_FDCWD, path, false, [&] { return real_unlink(path); });
}

int unlinkat(int dirfd, const char *path, int flags)
{
    REAL(unlinkat);
    if (!active())
        return real_unlinkat(dirfd, path, flags);
    return countedRemoval(dirfd, path, flags & AT_REMOVEDIR, [&] { return real_unlinkat(dirfd, path, flags); });
}

int remove(const char *path)
{
    REAL(remove);
    if (!active())
        return real_remove(path);
    struct stat st;
    const bool folder = lstat(path, &st) == 0 && S_ISDIR(st.st_mode);
    return countedRemoval(AT_FDCWD, path, folder, [&] { return real_remove(path); });
}

int mkdir(const char *path, mode_t mode)
{
    REAL(mkdir);
    const int r = real_mkdir(path, mode);
    afterMkdir(r, AT_FDCWD, path);
    return r;
}

int mkdirat(int dirfd, const char *path, mode_t mode)
{
    REAL(mkdirat);
    const int r = real_mkdirat(dirfd, path, mode);
    afterMkdir(r, dirfd, path);
    return r;
}

int rmdir(const char *path)
{
    REAL(rmdir);
    if (!active())
        return real_rmdir(path);
    return countedRemoval(AT_FDCWD, path, true, [&] { return real_rmdir(path); });
}

int open(const char *path, int flags, ...)
{
    REAL(open);
    va_list args;
    va_start(args, flags);
    const int mode = openMode(flags, args);
    va_end(args);
    const int fd = real_open(path, flags, mode);
    const int saved = errno;
    afterOpen(fd, AT_FDCWD, path, flags);
    errno = saved;
    return fd;
}

int open64(const char *path, int flags, ...)
{
    REAL(open64);
    va_list args;
    va_start(args, flags);
    const int mode = openMode(flags, args);
    va_end(args);
    const int fd = real_open64(path, flags, mode);
    const int saved = errno;
    afterOpen(fd, AT_FDCWD, path, flags);
    errno = saved;
    return fd;
}

int openat(int dirfd, const char *path, int flags, ...)
{
    REAL(openat);
    va_list args;
    va_start(args, flags);
    const int mode = openMode(flags, args);
    va_end(args);
    const int fd = real_openat(dirfd, path, flags, mode);
    const int saved = errno;
    afterOpen(fd, dirfd, path, flags);
    errno = saved;
    return fd;
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    REAL(openat64);
    va_list args;
    va_start(args, flags);
    const int mode = openMode(flags, args);
    va_end(args);
    const int fd = real_openat64(dirfd, path, flags, mode);
    const int saved = errno;
    afterOpen(fd, dirfd, path, flags);
    errno = saved;
    return fd;
}

int __open_2(const char *path, int flags)
{
    static auto real_fn = real<int (*)(const char *, int)>("__open_2");
    const int fd = real_fn(path, flags);
    const int saved = errno;
    afterOpen(fd, AT_FDCWD, path, flags);
    errno = saved;
    return fd;
}

int __open64_2(const char *path, int flags)
{
    static auto real_fn = real<int (*)(const char *, int)>("__open64_2");
    const int fd = real_fn(path, flags);
    const int saved = errno;
    afterOpen(fd, AT_FDCWD, path, flags);
    errno = saved;
    return fd;
}

int __openat_2(int dirfd, const char *path, int flags)
{
    static auto real_fn = real<int (*)(int, const char *, int)>("__openat_2");
    const int fd = real_fn(dirfd, path, flags);
    const int saved = errno;
    afterOpen(fd, dirfd, path, flags);
    errno = saved;
    return fd;
}

int __openat64_2(int dirfd, const char *path, int flags)
{
    static auto real_fn = real<int (*)(int, const char *, int)>("__openat64_2");
    const int fd = real_fn(dirfd, path, flags);
    const int saved = errno;
    afterOpen(fd, dirfd, path, flags);
    errno = saved;
    return fd;
}

int creat(const char *path, mode_t mode)
{
    REAL(creat);
    const int fd = real_creat(path, mode);
    const int saved = errno;
    afterOpen(fd, AT_FDCWD, path, O_CREAT | O_TRUNC | O_WRONLY);
    errno = saved;
    return fd;
}

int creat64(const char *path, mode_t mode)
{
    REAL(creat64);
    const int fd = real_creat64(path, mode);
    const int saved = errno;
    afterOpen(fd, AT_FDCWD, path, O_CREAT | O_TRUNC | O_WRONLY);
    errno = saved;
    return fd;
}

int fsync(int fd)
{
    REAL(fsync);
    const int r = real_fsync(fd);
    const int saved = errno;
    afterSync(fd, r, "fsync");
    errno = saved;
    return r;
}

int fdatasync(int fd)
{
    REAL(fdatasync);
    const int r = real_fdatasync(fd);
    const int saved = errno;
    afterSync(fd, r, "fdatasync");
    errno = saved;
    return r;
}

int sync_file_range(int fd, off64_t offset, off64_t nbytes, unsigned int flags)
{
    REAL(sync_file_range);
    const int r = real_sync_file_range(fd, offset, nbytes, flags);
    const int saved = errno;
    afterSync(fd, r, "sync_file_range");
    errno = saved;
    return r;
}

int close(int fd)
{
    REAL(close);
    if (fd >= 0 && fd < kMaxTrackedFd)
        g_sent[fd] = false;
    if (fd >= 0 && fd < kMaxTrackedFd && g_written[fd].exchange(false) && active()) {
        const Inside inside;
        const std::string path = fdPath(fd);
        const unsigned long inode = inodeOfFd(fd);
        const int r = real_close(fd);
        const int saved = errno;
        uncounted("close", inode, path);
        errno = saved;
        return r;
    }
    return real_close(fd);
}

} // extern "C"
