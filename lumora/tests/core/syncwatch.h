#pragma once

#include <QStringList>

namespace lumora::test {

// Records, while it lives, every file the test program syncs to the disk
// (fsync, fdatasync), as the path its descriptor had at that moment. A file
// whose data must reach the disk before it gets its name shows up here under
// the name it had while it was being written.
class SyncWatch {
public:
    SyncWatch();
    ~SyncWatch();
    SyncWatch(const SyncWatch &) = delete;
    SyncWatch &operator=(const SyncWatch &) = delete;

    QStringList syncedPaths() const;
};

} // namespace lumora::test
