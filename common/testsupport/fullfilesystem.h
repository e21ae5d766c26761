#pragma once

#include <QString>
#include <QTemporaryDir>

namespace suite::test {

// A small file system of its own for one test: a tmpfs mounted on a fresh
// folder, which fill() then uses up to the last byte, so that a write meets a
// full disk as it does on the owner's machine. Mounting needs root (CI runs
// the tests as root); elsewhere available() is false and whyUnavailable()
// gives the reason for the test's skip message. The destructor unmounts, also
// when the test failed.
class FullFileSystem {
public:
    explicit FullFileSystem(qint64 size = 64 * 1024);
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool available() const { return m_mounted; }
    QString whyUnavailable() const { return m_why; }

    // The mount point, and a path in it.
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const;

    // Takes every free byte with a filler kept in a folder of its own (so a
    // listing of files in path() does not show it), leaving keepFree bytes
    // (rounded up to whole pages) for a write that should still fit.
    void fill(qint64 keepFree = 0);
    // Gives the space of the filler back.
    void release();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

} // namespace suite::test
