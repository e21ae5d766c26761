#include "syncwatch.h"

#include <QFile>
#include <QString>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> watching{false};
std::mutex guard;
QStringList synced;

void record(int fd)
{
    if (!watching.load())
        return;
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    const std::lock_guard<std::mutex> lock(guard);
    synced.append(n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QStringLiteral("?"));
}

template <typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// The test program's own fsync and fdatasync stand in front of the C
// library's: they note the file, then sync it as the library does.
extern "C" int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    record(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    record(fd);
    return real(fd);
}

namespace lumora::test {

SyncWatch::SyncWatch()
{
    const std::lock_guard<std::mutex> lock(guard);
    synced.clear();
    watching.store(true);
}

SyncWatch::~SyncWatch()
{
    watching.store(false);
}

QStringList SyncWatch::syncedPaths() const
{
    const std::lock_guard<std::mutex> lock(guard);
    return synced;
}

} // namespace lumora::test
