#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace lumora::test {
class FtpTestServer;
}

namespace lumora::kill {

// Everything a run may change, by path below its world: "home/.Lumora",
// "data/plant-240603235500", "web/index.html", "prog/rawdata.csv",
// "server/dw/plant-…".
struct Snapshot {
    QMap<QString, QByteArray> files;
    QSet<QString> folders; // folders below the four roots, empty ones too

    void addFolderFiles(const QString &prefix, const QString &fixtureFolder, const QStringList &names = {});
};

// One line of the kill library's trace.
struct TraceOp {
    long number = 0; // 0: traced, not counted
    QString kind;    // open write rename link unlink mkdir rmdir send | fsync fdatasync dirsync close kill
    quint64 inode = 0;
    QString path;   // below the world ("data/…") when it is there, else as traced
    QString second; // rename/link: the new name
    QString note;

    QString describe() const;
};

// How a run ended.
struct RunResult {
    bool finished = false; // ended by itself (not killed, not timed out)
    bool killed = false;   // the kill library stopped it
    bool timedOut = false;
    int exitCode = -1;
    QString errorText; // standard error, shortened
    QList<TraceOp> trace;
    qint64 milliseconds = 0;
};

enum class Program { Lumora, Driver };

// One place where runs happen: a home, a data folder, the owner's web folder
// and a folder for the raw state below one root, and an FTP server of its own
// (a folder "dw" for the datawarehouse account and "www" for the web space).
// Used by one thread.
class World {
public:
    World(const QString &root, const QString &cacheFolder);
    ~World();
    World(const World &) = delete;
    World &operator=(const World &) = delete;

    bool isReady() const;
    QString startError() const;
    QString root() const { return m_root; }
    QString host() const;

    // Puts exactly the given files and folders in place (the settings file
    // as its bytes).
    void restore(const Snapshot &state);
    // Puts the files in place and writes a fresh settings file from values
    // ("{ROOT}" and "{HOST}" replaced by this world's).
    void prepare(const Snapshot &files, const QMap<QString, QString> &settings);
    void writeSettings(const QMap<QString, QString> &settings);
    Snapshot snapshot() const;
    // Waits until the server's files stay the same for a moment: a program
    // killed right after it sent something leaves the server still at work.
    void waitForServer() const;

    // killAfter 0: not killed; -1: killed when the driver arms the library
    // (what its preparation left). "{ROOT}" in an argument is the world's
    // root.
    RunResult run(Program program, const QStringList &arguments, long killAfter, int timeoutSeconds = 30);

    // Turns an absolute path of this world into its snapshot form.
    QString relative(const QString &absolute) const;

private:
    QString m_root;
    QString m_cache;
    std::unique_ptr<test::FtpTestServer> m_server;
    int m_runs = 0;
};

// The settings file's values as text, one "key=value" per line (the world's
// root and server replaced by "{ROOT}" and "{HOST}"): stored passwords are
// sealed anew at every save, so the file's bytes differ between equal saves.
// Starts with "DAMAGED" when the store would not read the file.
QString settingsDigest(const QByteArray &bytes, const QString &root, const QString &host);

// Runs jobs on as many worlds as cores are available (at most `most`), each
// world on a thread of its own; returns when all are done.
void runOnWorlds(const QString &base, int jobs, int most, const std::function<void(World &, int job)> &work);

// Number of cores this process may run on.
int availableCores();

} // namespace lumora::kill
