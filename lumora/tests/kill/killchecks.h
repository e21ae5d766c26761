#pragma once

#include "killharness.h"

namespace lumora::kill {

// What the kill test finds, by check:
//   partial     a file neither its old nor its new version (cut, empty, gone)
//   leftover    a file of neither version whose name is not hidden
//   duplicate   a day file under both its names, or under neither
//   recovery    the next run leaves other files than an uninterrupted run
//   reading     a reading run after an archive publishes other months
//   synced      a file put in place before its data were synced
//   folder-synced  a new name whose folder is not synced afterwards
//   ended       a run that did not end, or ended with an error
//   repeatable  two runs that should do the same do not
struct Finding {
    QString check;
    QString text;
    QString subject = {}; // the file a sync finding is about
};

// A state as the comparisons see it, by name: the settings file by its
// values (settingsDigest), the backups under a name without their date
// ("data/YYYYMMDD_rawdata.csv"), every folder as "name/".
using State = QMap<QString, QByteArray>;

QString stateName(const QString &name);
State normalised(const Snapshot &shot, const World &world);
// The backups with their contents put aside: each archive backs up the
// samples it finds, which after a kill midway are not those it found first.
State withoutBackupContents(State state);

// The first line where two texts differ, for a message.
QString firstDifference(const QByteArray &expected, const QByteArray &got);

// After a kill: each file is its version before the run or after an
// uninterrupted run; a file of neither is a temporary (hidden); a day file
// that the run archives is there under exactly one of its two names.
QList<Finding> checkOldOrNew(const State &before, const State &after, const State &killed);

// The next run's files against those of a run that was never interrupted.
QList<Finding> checkSame(const State &expected, const State &got, const QString &check, const QString &what);

// Each file that a trace puts in place under a name of the final state, by
// a rename or a link: its data synced after its last write (else a power
// cut can leave it empty or old under the new name), and its folder synced
// afterwards (else the new name itself can be lost).
QList<Finding> checkSyncOrder(const QList<TraceOp> &trace, const State &finalState);

// A trace's counted calls in a form that two runs share: no descriptor
// numbers, ports or random parts of temporary names.
QString stepText(const TraceOp &op);
QStringList countedSteps(const QList<TraceOp> &trace);

// Whether a kill right after the call can leave other files than a kill
// right before it: a write into a file that has no name yet changes nothing
// anyone sees, nor does an FTP command that logs in, changes the folder,
// lists or fetches.
bool changesFiles(const TraceOp &op);

// The calls after which the test kills: every call that changes files, or,
// when there are more than `most` (0: no limit), a fixed sample of them that
// takes the renames, links, removals and server changes first and fills up
// with writes, both drawn with a fixed seed. KILL_ONLY=17,23 in the
// environment chooses the calls, KILL_POINTS=n another limit.
QList<long> killPoints(const QList<TraceOp> &trace, int most);

} // namespace lumora::kill
