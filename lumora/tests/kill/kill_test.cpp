// The kill test: an archive, a download run, a yield correction, a
// publishing run and a save of the raw state are stopped with SIGKILL right
// after one of their file or network calls (the kill library counts them), at
// every such call or at a fixed sample of them. After each kill:
//
//  - every file the program owns (day files, "arch_days_hist.csv", the raw
//    state, backups, the settings file, the owner's page and images, the portal files, and
//    the files on the FTP server) is its complete old or its complete new
//    version; a file that is neither, a lost file, a day file under both its
//    names, or a leftover that a day mask could match is a finding;
//  - the next uninterrupted run leaves the same files, locally and on the
//    server, as a run that was never interrupted;
//  - after an archive, a reading run publishes the same months as after an
//    uninterrupted archive (no day counted twice).
//
// The uninterrupted run's trace also shows whether each file that is put in
// place by a rename or link had its data synced first: a kill cannot show
// what a power cut loses (the page cache survives a killed process, and
// dropping the cache writes dirty pages back first instead of losing them),
// so the order of the calls is checked instead.
//
// What legitimately differs between two runs, and is left out of the
// comparison:
//  - the settings file's bytes: stored passwords are sealed with a fresh
//    nonce at every save; the file is compared by its values, with the
//    run's folder and the server's port put aside;
//  - the backups' contents after the next run: each archive first backs up
//    the samples it finds, and after a kill midway those are the samples of
//    the half-archived folder; their names carry yesterday's date, which is
//    put aside too;
//  - times of files and of the protocol, which no file of the program holds.
//
// Environment: KILL_POINTS=n samples n points per scenario (0: every one);
// KILL_ONLY=17,23 kills after these calls only (to see one finding again).

#include "killchecks.h"
#include "killharness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <mutex>
#include <vector>

namespace lumora::kill {
namespace {

// ---------------------------------------------------------------------------
// Scenarios
// ---------------------------------------------------------------------------

struct Scenario {
    QString name;
    Program program = Program::Lumora;
    QStringList arguments;
    Snapshot files; // the settings file is written from `settings`
    QMap<QString, QString> settings;
    bool readingCheck = false; // the months a reading run publishes after a kill
};

QStringList dayFiles()
{
    return {QStringLiteral("plant-240528235500"), QStringLiteral("plant-240529235500"),
            QStringLiteral("plant-240530235500"), QStringLiteral("plant-240531235500"),
            QStringLiteral("plant-240601235500"), QStringLiteral("plant-240602235500"),
            QStringLiteral("plant-240603115500"), QStringLiteral("plant-240603235500"),
            QStringLiteral("plant-240604235500"), QStringLiteral("plant-240605235500")};
}

// The plant's settings: no FTP, nothing published; each scenario turns on
// what it needs.
QMap<QString, QString> plantSettings()
{
    return {
        {QStringLiteral("DatawarehouseRoot"), QStringLiteral("{ROOT}/data")},
        {QStringLiteral("FileFilter"), QStringLiteral("plant-*")},
        {QStringLiteral("PeakLeistungAnlage"), QStringLiteral("5400")},
        {QStringLiteral("ToArchive"), QStringLiteral("10")},
        {QStringLiteral("FTP_DWserver"), QStringLiteral("{HOST}")},
        {QStringLiteral("FTP_DWaccount"), QStringLiteral("pvowner")},
        {QStringLiteral("FTP_DWpsw"), QStringLiteral("S3cret-Sun!")},
        {QStringLiteral("FTP_DWpath"), QStringLiteral("dw")},
        {QStringLiteral("FTP_HPserver"), QStringLiteral("{HOST}")},
        {QStringLiteral("FTP_HPaccount"), QStringLiteral("pvowner")},
        {QStringLiteral("FTP_HPpsw"), QStringLiteral("S3cret-Sun!")},
        {QStringLiteral("FTP_HPpath"), QStringLiteral("www")},
        {QStringLiteral("FTP_HTMLfile"), QStringLiteral("index.html")},
    };
}

Scenario downloadScenario()
{
    Scenario s;
    s.name = QStringLiteral("download");
    s.arguments = {QStringLiteral("-s")};
    // Four days are here, six wait on the server.
    s.files.addFolderFiles(QStringLiteral("data/"), QStringLiteral("kill/days"),
                           dayFiles().mid(0, 4) + QStringList{QStringLiteral("arch_days_hist.csv")});
    s.files.addFolderFiles(QStringLiteral("server/dw/"), QStringLiteral("kill/days"), dayFiles());
    s.files.folders.insert(QStringLiteral("server/www"));
    s.settings = plantSettings();
    s.settings.insert(QStringLiteral("FTP_DWakt"), QStringLiteral("-1"));
    return s;
}

Scenario publishingScenario()
{
    Scenario s;
    s.name = QStringLiteral("publishing");
    s.arguments = {QStringLiteral("-s")};
    s.files.addFolderFiles(QStringLiteral("data/"), QStringLiteral("kill/days"));
    // The page, months and days of an earlier run, here and on the web
    // space; "base_vars.js" is made by this run.
    s.files.addFolderFiles(QStringLiteral("web/"), QStringLiteral("kill/web"));
    s.files.addFolderFiles(QStringLiteral("server/www/"), QStringLiteral("kill/web"));
    s.files.folders.insert(QStringLiteral("server/dw"));
    s.settings = plantSettings();
    s.settings.insert(QStringLiteral("JSDateienAnlegen"), QStringLiteral("-1"));
    s.settings.insert(QStringLiteral("ProtHTMDat"), QStringLiteral("{ROOT}/web/index.html"));
    s.settings.insert(QStringLiteral("ProtHTMZeiNr"), QStringLiteral("3"));
    s.settings.insert(QStringLiteral("FTP_HPakt"), QStringLiteral("-1"));
    return s;
}

Scenario archiveScenario()
{
    Scenario s;
    s.name = QStringLiteral("archive");
    s.program = Program::Driver;
    s.arguments = {QStringLiteral("archive")};
    s.files.addFolderFiles(QStringLiteral("data/"), QStringLiteral("kill/days"));
    s.files.addFolderFiles(QStringLiteral("server/dw/"), QStringLiteral("kill/days"));
    s.files.folders.insert(QStringLiteral("server/www"));
    s.settings = plantSettings();
    s.settings.insert(QStringLiteral("FTP_DWakt"), QStringLiteral("-1"));
    s.readingCheck = true;
    return s;
}

Scenario correctionScenario()
{
    Scenario s;
    s.name = QStringLiteral("correction");
    s.program = Program::Driver;
    // The day of two files: the second file's energies continue the first's.
    s.arguments = {QStringLiteral("correct"), QStringLiteral("2024-06-03")};
    s.files.addFolderFiles(QStringLiteral("data/"), QStringLiteral("kill/days"));
    s.files.folders.insert(QStringLiteral("server/dw"));
    s.files.folders.insert(QStringLiteral("server/www"));
    s.settings = plantSettings();
    return s;
}

Scenario saveScenario()
{
    Scenario s;
    s.name = QStringLiteral("save");
    s.program = Program::Driver;
    // The raw state of an earlier save is replaced.
    s.arguments = {QStringLiteral("save"), QStringLiteral("{ROOT}/prog")};
    s.files.addFolderFiles(QStringLiteral("data/"), QStringLiteral("kill/days"));
    s.files.addFolderFiles(QStringLiteral("prog/"), QStringLiteral("kill/prog"));
    s.files.folders.insert(QStringLiteral("server/dw"));
    s.files.folders.insert(QStringLiteral("server/www"));
    s.settings = plantSettings();
    return s;
}

// The settings of the reading run after an archive: no FTP, the portal files
// beside the page.
QMap<QString, QString> readingSettings()
{
    QMap<QString, QString> settings = plantSettings();
    settings.insert(QStringLiteral("JSDateienAnlegen"), QStringLiteral("-1"));
    settings.insert(QStringLiteral("ProtHTMDat"), QStringLiteral("{ROOT}/web/index.html"));
    return settings;
}

// Checks that still find faults of the program, each with the fault: they run
// and report what they find, but do not fail the test until the mend is in.
// Key: scenario/check.
const QMap<QString, QString> &pendingChecks()
{
    static const QMap<QString, QString> pending = {};
    return pending;
}

// Kill points of one scenario at most (KILL_POINTS sets another number, 0
// for all): each costs two runs, three after an archive.
#ifndef KILL_MOST_POINTS
#define KILL_MOST_POINTS 40
#endif
constexpr int kMostPoints = KILL_MOST_POINTS;

// ---------------------------------------------------------------------------
// The test
// ---------------------------------------------------------------------------

struct PointResult {
    long point = 0;
    QString step;
    QList<Finding> findings;
};

Scenario scenario(const std::string &name)
{
    for (Scenario (*make)() :
         {&downloadScenario, &publishingScenario, &archiveScenario, &correctionScenario, &saveScenario}) {
        Scenario s = make();
        if (s.name.toStdString() == name)
            return s;
    }
    return {};
}

// The months a reading run publishes on the world's present files.
QByteArray monthsOfReadingRun(World &world, QList<Finding> &findings, const QString &when)
{
    world.writeSettings(readingSettings());
    const RunResult run = world.run(Program::Lumora, {QStringLiteral("-s"), QStringLiteral("-n")}, 0);
    if (!run.finished || run.exitCode != 0)
        findings.append(
            {QStringLiteral("ended"), QStringLiteral("the reading run %1 did not end well: %2")
                                          .arg(when, run.timedOut ? QStringLiteral("timed out") : run.errorText)});
    QFile file(world.root() + QStringLiteral("/web/months.js"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the uninterrupted runs show, against which each kill is judged.
struct Reference {
    QStringList steps;          // the counted calls
    State before;               // the files as the counted part of the run finds them
    State after;                // the files it leaves
    QByteArray months;          // months.js of a reading run after it (archive)
    QSet<QString> syncSubjects; // sync findings of the uninterrupted run: check + file
    QList<TraceOp> trace;
    qint64 milliseconds = 0;
    QList<Finding> findings;
};

// Runs the scenario uninterrupted twice (it must be repeatable for any
// comparison to mean something), takes what a driver's preparation leaves,
// and the months a reading run publishes before and after an archive.
Reference referenceRuns(const Scenario &s, const QString &base)
{
    Reference ref;
    RunResult runs[2];
    State states[2];
    QByteArray monthsBefore;
    std::mutex lock;
    runOnWorlds(base, 3, 3, [&](World &world, int job) {
        QList<Finding> f;
        if (!world.isReady()) {
            f.append({QStringLiteral("ended"), QStringLiteral("no FTP test server: ") + world.startError()});
        } else if (job < 2) {
            world.prepare(s.files, s.settings);
            runs[job] = world.run(s.program, s.arguments, 0);
            states[job] = normalised(world.snapshot(), world);
            if (job == 0 && s.readingCheck)
                ref.months = monthsOfReadingRun(world, f, QStringLiteral("after the archive"));
        } else {
            world.prepare(s.files, s.settings);
            if (s.program == Program::Driver) {
                const RunResult prepared = world.run(s.program, s.arguments, -1);
                if (!prepared.killed)
                    f.append({QStringLiteral("repeatable"),
                              QStringLiteral("the driver did not reach its command: ") + prepared.errorText});
            }
            ref.before = normalised(world.snapshot(), world);
            if (s.readingCheck)
                monthsBefore = monthsOfReadingRun(world, f, QStringLiteral("before the archive"));
        }
        const std::lock_guard<std::mutex> guard(lock);
        ref.findings += f;
    });
    for (const RunResult &r : runs) {
        if (!r.finished || r.exitCode != 0)
            ref.findings.append(
                {QStringLiteral("ended"), QStringLiteral("the uninterrupted run failed: %1")
                                              .arg(r.timedOut ? QStringLiteral("timed out") : r.errorText)});
    }
    ref.trace = runs[0].trace;
    ref.milliseconds = runs[0].milliseconds;
    ref.steps = countedSteps(runs[0].trace);
    ref.after = states[0];
    if (ref.steps != countedSteps(runs[1].trace))
        ref.findings.append(
            {QStringLiteral("repeatable"), QStringLiteral("two uninterrupted runs make different calls")});
    ref.findings +=
        checkSame(states[0], states[1], QStringLiteral("repeatable"), QStringLiteral("a second uninterrupted run"));
    if (s.readingCheck && monthsBefore != ref.months)
        ref.findings.append({QStringLiteral("repeatable"),
                             QStringLiteral("the reading run publishes other months before the archive than after it: ")
                                 + firstDifference(ref.months, monthsBefore)});
    const QList<Finding> sync = checkSyncOrder(runs[0].trace, ref.after);
    for (const Finding &f : sync)
        ref.syncSubjects.insert(f.check + u' ' + f.subject);
    ref.findings += sync;
    return ref;
}

// One kill point: the killed run, its files, a reading run after an
// archive, and the next run.
void killAndRecover(World &world, const Scenario &s, const Reference &ref, PointResult &result)
{
    QList<Finding> &f = result.findings;
    if (!world.isReady()) {
        f.append({QStringLiteral("ended"), QStringLiteral("no FTP test server: ") + world.startError()});
        return;
    }
    world.prepare(s.files, s.settings);
    const RunResult killed = world.run(s.program, s.arguments, result.point);
    if (!killed.killed) {
        f.append(
            {QStringLiteral("repeatable"),
             QStringLiteral("the run ended before the call (exit %1): %2").arg(killed.exitCode).arg(killed.errorText)});
        return;
    }
    const QStringList killedSteps = countedSteps(killed.trace);
    for (qsizetype i = 0; i < killedSteps.size(); ++i) {
        if (killedSteps[i] != ref.steps.value(i)) {
            f.append({QStringLiteral("repeatable"),
                      QStringLiteral("the killed run's call %1 is \"%2\", the uninterrupted run's \"%3\"")
                          .arg(i + 1)
                          .arg(killedSteps[i], ref.steps.value(i))});
            break;
        }
    }
    if (killed.trace.size() > 1 && killed.trace[killed.trace.size() - 2].kind == u"send")
        world.waitForServer();
    const Snapshot killedShot = world.snapshot();
    f += checkOldOrNew(ref.before, ref.after, normalised(killedShot, world));

    if (s.readingCheck) {
        const QByteArray months = monthsOfReadingRun(world, f, QStringLiteral("after the kill"));
        if (months != ref.months)
            f.append({QStringLiteral("reading"), QStringLiteral("months.js of a reading run after the kill: ")
                                                     + firstDifference(ref.months, months)});
        world.restore(killedShot);
    }

    const RunResult next = world.run(s.program, s.arguments, 0);
    if (!next.finished || next.exitCode != 0)
        f.append({QStringLiteral("ended"),
                  QStringLiteral("the next run did not end well: ")
                      + (next.timedOut ? QStringLiteral("timed out")
                                       : QStringLiteral("exit %1 %2").arg(next.exitCode).arg(next.errorText))});
    f += checkSame(withoutBackupContents(ref.after), withoutBackupContents(normalised(world.snapshot(), world)),
                   QStringLiteral("recovery"), QStringLiteral("after the next run"));
    // The next run is checked for files the uninterrupted run does not show
    // already.
    for (const Finding &sync : checkSyncOrder(next.trace, ref.after))
        if (!ref.syncSubjects.contains(sync.check + u' ' + sync.subject))
            f.append(sync);
}

class KillTest : public ::testing::TestWithParam<std::string> {
protected:
    void report(const Scenario &s, const std::vector<PointResult> &results, const QList<Finding> &general);
};

TEST_P(KillTest, EveryFileOldOrNewAndTheNextRunEndsTheSame)
{
    const Scenario s = scenario(GetParam());
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    QElapsedTimer clock;
    clock.start();

    const Reference ref = referenceRuns(s, base.path());
    // Without an uninterrupted run there is nothing to judge a kill by.
    if (std::any_of(ref.findings.cbegin(), ref.findings.cend(), [](const Finding &f) { return f.check == u"ended"; })) {
        report(s, {}, ref.findings);
        return;
    }
    const QList<long> points = killPoints(ref.trace, kMostPoints);
    std::vector<PointResult> results(points.size());
    for (size_t i = 0; i < results.size(); ++i) {
        results[i].point = points[qsizetype(i)];
        for (const TraceOp &op : ref.trace)
            if (op.number == results[i].point)
                results[i].step = op.describe();
    }
    runOnWorlds(base.path(), int(results.size()), 4,
                [&](World &world, int job) { killAndRecover(world, s, ref, results[size_t(job)]); });

    std::cout << "[ kill     ] " << s.name.toStdString() << ": " << ref.steps.size() << " counted calls, "
              << points.size() << " kill points, uninterrupted run " << ref.milliseconds << " ms, all "
              << clock.elapsed() / 1000.0 << " s" << std::endl;
    report(s, results, ref.findings);
}

void KillTest::report(const Scenario &s, const std::vector<PointResult> &results, const QList<Finding> &general)
{
    // Findings by check: in the uninterrupted runs, after how many kill
    // points, and a few examples.
    struct Tally {
        int inReference = 0;
        int points = 0;
        QStringList examples;
    };
    QMap<QString, Tally> byCheck;
    QSet<QString> seen;
    for (const Finding &f : general) {
        if (seen.contains(f.check + f.text))
            continue;
        seen.insert(f.check + f.text);
        Tally &t = byCheck[f.check];
        ++t.inReference;
        if (t.examples.size() < 6)
            t.examples.append(QStringLiteral("uninterrupted run: ") + f.text);
    }
    for (const PointResult &r : results) {
        QSet<QString> checks;
        for (const Finding &f : r.findings) {
            Tally &t = byCheck[f.check];
            if (!checks.contains(f.check)) {
                checks.insert(f.check);
                ++t.points;
            }
            if (t.examples.size() < 6)
                t.examples.append(QStringLiteral("killed after %1: %2").arg(r.step, f.text));
        }
    }
    for (auto it = byCheck.cbegin(); it != byCheck.cend(); ++it) {
        const QString key = s.name + u'/' + it.key();
        QString text = QStringLiteral("%1, check \"%2\":").arg(s.name, it.key());
        if (it->inReference > 0)
            text += QStringLiteral(" %1 in the uninterrupted run").arg(it->inReference);
        if (it->points > 0)
            text += QStringLiteral(" after %1 of %2 kill points").arg(it->points).arg(results.size());
        for (const QString &example : it->examples)
            text += QStringLiteral("\n    ") + example;
        if (pendingChecks().contains(key))
            std::cout << "[ pending  ] " << text.toStdString() << "\n    (known: " << pendingChecks()[key].toStdString()
                      << ")" << std::endl;
        else
            ADD_FAILURE() << text.toStdString();
    }
    for (auto it = pendingChecks().cbegin(); it != pendingChecks().cend(); ++it) {
        if (it.key().startsWith(s.name + u'/') && !byCheck.contains(it.key().mid(s.name.size() + 1)))
            std::cout << "[ pending  ] " << it.key().toStdString()
                      << " found nothing: take it off the list of pending checks" << std::endl;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenario, KillTest,
                         ::testing::Values("download", "publishing", "archive", "correction", "save"),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace
} // namespace lumora::kill

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("LUMORA_SETTINGS_KEY"))
        qputenv("LUMORA_SETTINGS_KEY", "Kill-Test-Key-0815");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
