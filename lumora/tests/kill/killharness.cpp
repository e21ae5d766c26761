/*
 * Runs the program or its driver as a child process under the preloaded kill library and turns the
 * files it leaves into values that can be compared. A World lays a Snapshot on disk, writes the
 * settings, passes the watched folders and the kill number to the child through its environment,
 * and reads the library's trace back as TraceOps. Callers take the snapshot after the run, with
 * waitForServer in between when the FTP server may still be storing data. runOnWorlds spreads jobs
 * over threads that each own one World and reuse it from job to job.
 */
#include "killharness.h"

#include "ftptestserver.h"
#include "settingskeys.h"
#include "settingsstore.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>

namespace lumora::kill {

namespace {

// The home, the data folder, the owner's web folder, and the folder where
// the raw state is saved (the program's own).
const QStringList kRoots{QStringLiteral("home"), QStringLiteral("data"), QStringLiteral("web"), QStringLiteral("prog")};

// A file that cannot be opened reads as empty, so a run that left no trace file simply gives an
// empty trace.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders too, so a snapshot's files need no matching entry in its folders.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Empties a folder, keeping the folder itself.
void empty(const QString &folder, bool withSubfolders = true)
{
    QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A link to a folder is removed as a link; its target, which may lie outside the world, is
        // not emptied.
        if (entry.isDir() && !entry.isSymLink()) {
            if (withSubfolders)
                QDir(entry.absoluteFilePath()).removeRecursively();
        } else {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

void addTree(Snapshot &shot, const QString &folder, const QString &prefix)
{
    // The iterator does not follow links, so a linked folder is recorded by name but its content
    // is not.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = prefix + QDir(folder).relativeFilePath(info.absoluteFilePath());
        if (info.isDir())
            shot.folders.insert(name);
        else
            shot.files.insert(name, readAll(info.absoluteFilePath()));
    }
}

QString shortened(const QByteArray &text)
{
    QString s = QString::fromLocal8Bit(text).trimmed();
    if (s.size() > 600)
        s = s.left(600) + QStringLiteral(" …");
    return s;
}

} // namespace

void Snapshot::addFolderFiles(const QString &prefix, const QString &fixtureFolder, const QStringList &names)
{
    const QDir dir(QStringLiteral(LUMORA_TEST_DATA_DIR "/") + fixtureFolder);
    const QStringList list = names.isEmpty() ? dir.entryList(QDir::Files, QDir::Name) : names;
    for (const QString &name : list)
        files.insert(prefix + name, readAll(dir.filePath(name)));
    // The bare root needs no entry, as World creates it: "data/" becomes "data" and is left out,
    // while "server/dw/" becomes "server/dw" and is recorded.
    QString folder = prefix;
    while (folder.endsWith(u'/'))
        folder.chop(1);
    if (folder.contains(u'/'))
        folders.insert(folder);
}

QString TraceOp::describe() const
{
    QString text = (number > 0 ? QStringLiteral("#%1 ").arg(number) : QString()) + kind + u' ' + path;
    if (!second.isEmpty())
        text += QStringLiteral(" -> ") + second;
    // A write's note, its byte count or "truncate", is left out; a rename reads like "#7 rename
    // data/a -> data/b".
    if (!note.isEmpty() && kind != u"write")
        text += QStringLiteral(" (") + note + u')';
    return text;
}

World::World(const QString &root, const QString &cacheFolder) : m_cache(cacheFolder)
{
    // The folder must exist before its canonical path is taken, which is empty for a missing one.
    // The canonical form matters because the kill library reads many paths from /proc/self/fd,
    // where links are already resolved, and relative() compares them by prefix.
    QDir().mkpath(root);
    m_root = QFileInfo(root).canonicalFilePath();
    for (const QString &folder : kRoots)
        QDir(m_root).mkpath(folder);
    m_server = std::make_unique<test::FtpTestServer>();
}

// Defined here because the header only forward-declares FtpTestServer, and unique_ptr needs the
// complete type to delete it.
World::~World() = default;

bool World::isReady() const
{
    return m_server->isRunning();
}

QString World::startError() const
{
    return m_server->startError();
}

QString World::host() const
{
    return m_server->host();
}

// The slash in the comparison keeps "/t/world1" from matching "/t/world10/data/x". Anything
// outside the world and its server, such as the trace's "tcp:" peers, comes back unchanged.
QString World::relative(const QString &absolute) const
{
    if (absolute.startsWith(m_root + u'/'))
        return absolute.mid(m_root.size() + 1);
    const QString server = QFileInfo(m_server->homePath()).canonicalFilePath();
    if (absolute.startsWith(server + u'/'))
        return QStringLiteral("server/") + absolute.mid(server.size() + 1);
    return absolute;
}

void World::restore(const Snapshot &state)
{
    // The home keeps its folders (nothing of the program's lives there).
    empty(m_root + QStringLiteral("/home"), false);
    empty(m_root + QStringLiteral("/data"));
    empty(m_root + QStringLiteral("/web"));
    empty(m_root + QStringLiteral("/prog"));
    // This also removes the account folders below the server's home, so a state must name them, or
    // files in them, for them to exist again.
    empty(m_server->homePath());
    const auto place = [&](const QString &name) {
        if (name.startsWith(QStringLiteral("server/")))
            return m_server->homePath(name.mid(7));
        return m_root + u'/' + name;
    };
    // Folders are made on their own because empty ones have no file whose path would create them.
    for (const QString &folder : state.folders)
        QDir().mkpath(place(folder));
    for (auto it = state.files.cbegin(); it != state.files.cend(); ++it)
        writeAll(place(it.key()), it.value());
}

void World::writeSettings(const QMap<QString, QString> &settings)
{
    suite::SettingsStore store(settingDefinitions());
    store.setFileName(m_root + QStringLiteral("/home/.Lumora"));
    // The same variable is handed to the child in run(), so both sides work on the settings file
    // with one key.
    store.setKeyString(qEnvironmentVariable("LUMORA_SETTINGS_KEY"));
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        QString value = it.value();
        value.replace(QStringLiteral("{ROOT}"), m_root).replace(QStringLiteral("{HOST}"), host());
        store.setValue(it.key(), value);
    }
    store.save();
}

void World::prepare(const Snapshot &files, const QMap<QString, QString> &settings)
{
    // The order matters: restore() deletes the files in home, and the settings file is one of
    // them.
    restore(files);
    writeSettings(settings);
}

Snapshot World::snapshot() const
{
    Snapshot shot;
    // Only home's own files are taken, matching what restore() clears and what KILL_DIRS watches.
    for (const QFileInfo &entry : QDir(m_root + QStringLiteral("/home")).entryInfoList(QDir::Files | QDir::Hidden))
        shot.files.insert(QStringLiteral("home/") + entry.fileName(), readAll(entry.absoluteFilePath()));
    addTree(shot, m_root + QStringLiteral("/data"), QStringLiteral("data/"));
    addTree(shot, m_root + QStringLiteral("/web"), QStringLiteral("web/"));
    addTree(shot, m_root + QStringLiteral("/prog"), QStringLiteral("prog/"));
    addTree(shot, m_server->homePath(), QStringLiteral("server/"));
    return shot;
}

// Compares names and contents of two looks 50 ms apart and returns at the first equal pair; after
// 40 rounds, about two seconds, it returns in any case.
void World::waitForServer() const
{
    Snapshot last;
    addTree(last, m_server->homePath(), QString());
    for (int i = 0; i < 40; ++i) {
        QThread::msleep(50);
        Snapshot now;
        addTree(now, m_server->homePath(), QString());
        if (now.files == last.files && now.folders == last.folders)
            return;
        last = now;
    }
}

RunResult World::run(Program program, const QStringList &arguments, long killAfter, int timeoutSeconds)
{
    RunResult result;
    const QString tracePath = m_root + QStringLiteral("/run-%1.trace").arg(++m_runs);
    // The kill library opens its trace for appending, so a leftover file of the same name would
    // mix its lines into this run's.
    QFile::remove(tracePath);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_root + QStringLiteral("/home"));
    // The XDG folders lie outside the watched ones and are shared by the worlds given the same
    // cache folder, so cache files do not shift the call numbers.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_cache + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_cache + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_cache + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_cache + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LUMORA_SETTINGS_KEY"), qEnvironmentVariable("LUMORA_SETTINGS_KEY"));
    QString preload = QStringLiteral(KILL_SHIM_PATH);
    if (env.contains(QStringLiteral("LD_PRELOAD")))
        preload += u':' + env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"), preload);
    // A program built with the address checks wants its runtime first; the
    // kill library only passes calls on.
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Turns off the address sanitizer's demand to be first in the library list, which the
    // preloaded kill library would otherwise break.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("verify_asan_link_order=0"));
    env.insert(QStringLiteral("KILL_TREES"),
               m_root + QStringLiteral("/data:") + m_root + QStringLiteral("/web:") + m_root + QStringLiteral("/prog"));
    env.insert(QStringLiteral("KILL_DIRS"), m_root + QStringLiteral("/home"));
    env.insert(QStringLiteral("KILL_TRACE"), tracePath);
    // The library tests KILL_AT_ARM and KILL_WAIT_ARM for mere presence, so inherited ones must be
    // removed, not emptied.
    env.remove(QStringLiteral("KILL_AFTER"));
    env.remove(QStringLiteral("KILL_AT_ARM"));
    if (killAfter > 0)
        env.insert(QStringLiteral("KILL_AFTER"), QString::number(killAfter));
    if (killAfter < 0)
        env.insert(QStringLiteral("KILL_AT_ARM"), QStringLiteral("1"));
    // Without this the driver's own reading pass would be counted, and killAfter would no longer
    // number the calls of the command alone.
    if (program == Program::Driver)
        env.insert(QStringLiteral("KILL_WAIT_ARM"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("KILL_WAIT_ARM"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_root);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    QStringList args = arguments;
    args.replaceInStrings(QStringLiteral("{ROOT}"), m_root);
    process.start(program == Program::Lumora ? QStringLiteral(LUMORA_BINARY) : QStringLiteral(KILL_DRIVER_BINARY),
                  args);
    // On this path the result keeps its defaults: not finished, exit code -1, no trace.
    if (!process.waitForStarted(20000)) {
        result.errorText = QStringLiteral("did not start: ") + process.errorString();
        return result;
    }
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        result.timedOut = true;
        process.kill();
        // The second wait lets the killed child end before its trace is read.
        process.waitForFinished(5000);
    }
    result.milliseconds = clock.elapsed();
    result.errorText = shortened(process.readAllStandardError());
    // An end by signal is a CrashExit, so a run stopped by the library keeps finished false and
    // exitCode -1; a nonzero exit status still counts as finished.
    if (!result.timedOut && process.exitStatus() == QProcess::NormalExit) {
        result.finished = true;
        result.exitCode = process.exitCode();
    }

    const QList<QByteArray> lines = readAll(tracePath).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.split('\t');
        // Whole lines have six fields; the empty piece after the last newline has one and is
        // skipped here.
        if (f.size() < 6)
            continue;
        TraceOp op;
        op.number = f[0] == "-" ? 0 : f[0].toLong();
        op.kind = QString::fromUtf8(f[1]);
        op.inode = f[2].toULongLong();
        op.path = relative(QString::fromUtf8(f[3]));
        op.second = f[4].isEmpty() ? QString() : relative(QString::fromUtf8(f[4]));
        op.note = QString::fromUtf8(f[5]);
        // The library writes this line just before it raises SIGKILL, which tells its kill apart
        // from a crash or from the timeout's kill.
        if (op.kind == u"kill")
            result.killed = true;
        result.trace.append(op);
    }
    QFile::remove(tracePath);
    return result;
}

QString settingsDigest(const QByteArray &bytes, const QString &root, const QString &host)
{
    // Loading may move the file aside, so it works on a copy and the world stays as the run left
    // it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral(".Lumora"));
    writeAll(path, bytes);
    suite::SettingsStore store(settingDefinitions());
    store.setFileName(path);
    store.setKeyString(qEnvironmentVariable("LUMORA_SETTINGS_KEY"));
    const QStringList messages = store.load();
    // A file the store cannot read is moved aside.
    if (!QFileInfo::exists(path))
        return QStringLiteral("DAMAGED: ") + messages.join(u' ');
    QString text;
    for (const suite::SettingDef &def : store.definitions())
        text += def.key + u'=' + store.value(def.key) + u'\n';
    for (const QString &name : {QStringLiteral("WindowState"), QStringLiteral("Height"), QStringLiteral("Width")})
        text += name + u'=' + store.sessionProperty(name) + u'\n';
    // With the placeholders back in, digests from worlds with different roots and servers can be
    // compared.
    return text.replace(root, QStringLiteral("{ROOT}")).replace(host, QStringLiteral("{HOST}"));
}

// Asks for the affinity mask rather than the machine's core count, so a process confined to 2 of
// 16 cores gets 2; a failed query gives 1.
int availableCores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

void runOnWorlds(const QString &base, int jobs, int most, const std::function<void(World &, int)> &work)
{
    // With 8 cores, most 4 and 10 jobs this is 4 threads; with 0 jobs one thread still starts but
    // calls no work.
    const int count = std::max(1, std::min({availableCores(), most, jobs}));
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < count; ++w) {
        // The references stay valid because the threads are joined before this function returns; w
        // is copied because the loop goes on changing it. An exception leaving work would end the
        // process.
        threads.emplace_back([&, w] {
            World world(base + QStringLiteral("/world%1").arg(w), base);
            // The shared counter hands out each job number once, so a free thread takes the next
            // job. The world still holds the previous job's files, so work must put its own state
            // in place.
            for (int job = next++; job < jobs; job = next++)
                work(world, job);
        });
    }
    for (std::thread &t : threads)
        t.join();
}

} // namespace lumora::kill
