/*
 * Judges the files left behind when a run is killed partway, and chooses the calls after which to
 * kill it. Snapshots go through normalised first, which gives dated backups and the settings file
 * a form that two runs can share; the state checks then compare those maps name by name. The trace
 * checks walk the recorded calls by index and use a final state only to tell lasting names from
 * temporary ones. The checks return a list of findings, empty when nothing is wrong, and keep
 * nothing between calls but constant patterns.
 */
#include "killchecks.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace lumora::kill {

namespace {

// Group 1 is the optional "arch_", group 2 the kind of backup; stateName puts both back around the
// masked date.
const QRegularExpression &backupName()
{
    static const QRegularExpression re(QStringLiteral("^data/(arch_)?[0-9]{8}_(rawdata|days_hist)\\.csv$"));
    return re;
}

QString sizeText(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QStringLiteral("0 bytes") : QStringLiteral("%1 bytes").arg(bytes.size());
}

// A temporary: a name, or a folder on its way, beginning with ".".
bool isHidden(const QString &name)
{
    // split gives at least one part even for an empty name, so cbegin() + 1 is valid. The first
    // part is never looked at; "data/.lumora-download/plant-2" is hidden by its second.
    const QStringList parts = name.split(u'/');
    return std::any_of(parts.cbegin() + 1, parts.cend(), [](const QString &p) { return p.startsWith(u'.'); });
}

} // namespace

QString stateName(const QString &name)
{
    // "data/arch_20240131_rawdata.csv" becomes "data/arch_YYYYMMDD_rawdata.csv". Without the
    // prefix, captured(1) is empty and adds nothing.
    const QRegularExpressionMatch m = backupName().match(name);
    if (!m.hasMatch())
        return name;
    return QStringLiteral("data/") + m.captured(1) + QStringLiteral("YYYYMMDD_") + m.captured(2)
           + QStringLiteral(".csv");
}

State normalised(const Snapshot &shot, const World &world)
{
    State state;
    for (auto it = shot.files.cbegin(); it != shot.files.cend(); ++it) {
        if (it.key() == u"home/.Lumora")
            state.insert(it.key(), settingsDigest(it.value(), world.root(), world.host()).toUtf8());
        else
            state.insert(stateName(it.key()), it.value());
    }
    // The slash keeps a folder's key apart from a file's of the same name, and the fixed content
    // makes the comparison one of presence alone.
    for (const QString &folder : shot.folders)
        state.insert(folder + u'/', QByteArrayLiteral("(folder)"));
    return state;
}

State withoutBackupContents(State state)
{
    // Relies on the masked names from stateName, so the state must have been normalised. Both
    // sides of a comparison need this treatment, or the marker differs from real contents.
    for (auto it = state.begin(); it != state.end(); ++it)
        if (it.key().contains(QStringLiteral("YYYYMMDD_")))
            it.value() = QByteArrayLiteral("(a backup)");
    return state;
}

QString firstDifference(const QByteArray &expected, const QByteArray &got)
{
    const QList<QByteArray> want = expected.split('\n'), have = got.split('\n');
    // Runs to the end of the longer text, where value() yields an empty line for the shorter one
    // instead of failing.
    for (qsizetype i = 0; i < std::max(want.size(), have.size()); ++i) {
        if (want.value(i) != have.value(i))
            return QStringLiteral("line %1: \"%2\" instead of \"%3\"")
                .arg(i + 1)
                .arg(QString::fromUtf8(have.value(i).left(120)), QString::fromUtf8(want.value(i).left(120)));
    }
    // Reached when only trailing newlines differ: "a\n" splits into "a" and "", and the missing
    // second line of "a" also reads as "".
    return QStringLiteral("same lines, other bytes");
}

QList<Finding> checkOldOrNew(const State &before, const State &after, const State &killed)
{
    QList<Finding> findings;
    QSet<QString> names;
    // The union of all three, so that a file missing from the killed state is looked at as well as
    // one that only the kill left there. A QSet has no fixed order, nor have the findings drawn
    // from it.
    for (const State *s : {&before, &after, &killed})
        for (auto it = s->cbegin(); it != s->cend(); ++it)
            names.insert(it.key());
    for (const QString &name : names) {
        const bool inOld = before.contains(name), inNew = after.contains(name), inKilled = killed.contains(name);
        if (inKilled) {
            const QByteArray &k = killed[name];
            if ((inOld && k == before[name]) || (inNew && k == after[name]))
                continue;
            // In neither version: allowed under a hidden name, a leftover otherwise.
            if (!inOld && !inNew) {
                if (!isHidden(name))
                    findings.append({QStringLiteral("leftover"),
                                     name
                                         + QStringLiteral(" left behind, not hidden: a file mask can take it for one "
                                                          "of the program's files")});
                continue;
            }
            // The name is known but its contents match no version, for example 6 bytes where the
            // old file has 4 and the new one 8.
            findings.append({QStringLiteral("partial"),
                             name + QStringLiteral(" is neither old nor new: ") + sizeText(k) + QStringLiteral(" (old ")
                                 + (inOld ? sizeText(before[name]) : QStringLiteral("none")) + QStringLiteral(", new ")
                                 + (inNew ? sizeText(after[name]) : QStringLiteral("none")) + u')'});
        } else if (inOld && inNew) {
            // Only a name in both versions has to be there at every moment. One that is only old
            // may already be removed, one that is only new may not have arrived yet.
            findings.append({QStringLiteral("partial"), name + QStringLiteral(" is gone")});
        }
    }
    // A day file is archived by its new name: it must be there under one of
    // its two names, locally and on the server.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QString name = it.key();
        // Without a slash this is -1, and the prefix then simply goes before the whole name.
        const int slash = name.lastIndexOf(u'/');
        const QString archived = name.left(slash + 1) + QStringLiteral("arch_") + name.mid(slash + 1);
        // Keeps only names that the run itself moves: "data/plant-1" gone afterwards,
        // "data/arch_plant-1" there afterwards and not before. Had the archived name existed
        // before, finding it after a kill would not show that the rename took place.
        if (after.contains(name) || !after.contains(archived) || before.contains(archived))
            continue;
        // Presence alone counts here; wrong contents under either name are already reported by the
        // loop above.
        const bool old = killed.contains(name), renamed = killed.contains(archived);
        if (old && renamed)
            findings.append({QStringLiteral("duplicate"), name + QStringLiteral(" is there under both names")});
        else if (!old && !renamed)
            findings.append({QStringLiteral("duplicate"), name + QStringLiteral(" is gone under both names")});
    }
    return findings;
}

QList<Finding> checkSame(const State &expected, const State &got, const QString &check, const QString &what)
{
    QList<Finding> findings;
    QSet<QString> names;
    for (const State *s : {&expected, &got})
        for (auto it = s->cbegin(); it != s->cend(); ++it)
            names.insert(it.key());
    // Sorted so that the findings come in the same order every time.
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    for (const QString &name : sorted) {
        if (!got.contains(name))
            findings.append({check, what + QStringLiteral(": ") + name + QStringLiteral(" is missing")});
        else if (!expected.contains(name))
            findings.append({check, what + QStringLiteral(": ") + name + QStringLiteral(" is there in addition")});
        else if (got[name] != expected[name])
            findings.append({check, what + QStringLiteral(": ") + name + QStringLiteral(" differs, ")
                                        + firstDifference(expected[name], got[name])});
    }
    return findings;
}

QList<Finding> checkSyncOrder(const QList<TraceOp> &trace, const State &finalState)
{
    QList<Finding> findings;
    for (int i = 0; i < trace.size(); ++i) {
        const TraceOp &op = trace[i];
        if (op.number == 0 || (op.kind != u"rename" && op.kind != u"link"))
            continue;
        // The trace holds real dates, the final state masked ones, hence stateName before the
        // lookup.
        if (isHidden(op.second) || !finalState.contains(stateName(op.second)))
            continue; // a temporary name
        // The nearest earlier write or open of the same inode. Matching by inode rather than path
        // finds writes made under the temporary name; an open counts like a write, so a file
        // opened and left empty needs its sync too.
        int lastWrite = -1;
        for (int j = i - 1; j >= 0; --j) {
            if (trace[j].inode == op.inode && (trace[j].kind == u"write" || trace[j].kind == u"open")) {
                lastWrite = j;
                break;
            }
        }
        // No write in the trace means an existing file was only renamed, as when a day is
        // archived, and there are no new data to sync.
        if (lastWrite >= 0) {
            bool synced = false;
            // Only a sync between the last write and the rename counts; an earlier one does not
            // cover that write.
            for (int j = lastWrite + 1; j < i && !synced; ++j)
                synced = trace[j].inode == op.inode && (trace[j].kind == u"fsync" || trace[j].kind == u"fdatasync");
            if (!synced)
                findings.append(
                    {QStringLiteral("synced"),
                     op.second + QStringLiteral(" put in place without its data synced (") + op.describe() + u')',
                     op.second});
        }
        // Any later sync of this folder will do, so one sync can serve several renames into it.
        const QString folder = op.second.left(op.second.lastIndexOf(u'/'));
        bool folderSynced = false;
        for (int j = i + 1; j < trace.size() && !folderSynced; ++j)
            folderSynced = trace[j].kind == u"dirsync" && trace[j].path == folder;
        if (!folderSynced)
            findings.append({QStringLiteral("folder-synced"),
                             op.second + QStringLiteral(": its folder is not synced after ") + op.describe(),
                             op.second});
    }
    return findings;
}

QString stepText(const TraceOp &op)
{
    // Temporaries end in random letters, perhaps before a suffix of their
    // own: ".AbCdEf", ".AbCdEfGh.tmp".
    static const QRegularExpression random(QStringLiteral("\\.[A-Za-z0-9]{6,8}(\\.[a-z]+)?$|#[0-9]+$|^tcp:[0-9]+$"));
    QString path = op.path, second = op.second;
    path.replace(random, QStringLiteral("*"));
    second.replace(random, QStringLiteral("*"));
    QString note = op.kind == u"send" ? op.note : QString();
    // Passive data ports are the server's choice.
    note.replace(QRegularExpression(QStringLiteral("^(EPSV|PASV|PORT|EPRT).*")), QStringLiteral("\\1"));
    return op.kind + u' ' + stateName(path) + u' ' + stateName(second) + u' ' + note;
}

QStringList countedSteps(const QList<TraceOp> &trace)
{
    QStringList steps;
    for (const TraceOp &op : trace)
        if (op.number > 0)
            steps.append(stepText(op));
    return steps;
}

bool changesFiles(const TraceOp &op)
{
    if (op.kind == u"send") {
        // "STOR base_vars.js" and a data block noted as "668 bytes" match, "USER pvowner" does
        // not. Of a rename's two commands only RNTO is listed, since RNFR merely names the source.
        static const QRegularExpression changing(QStringLiteral("^(STOR|APPE|RNTO|DELE|MKD|RMD) |bytes$"));
        return changing.match(op.note).hasMatch();
    }
    if (op.kind == u"write")
        return !op.path.section(u'/', -1).startsWith(u'#');
    return true;
}

QList<long> killPoints(const QList<TraceOp> &trace, int most)
{
    // Calls that give, move or remove names go into first, those that carry data into then; the
    // sample below favours first.
    QList<long> first, then;
    for (const TraceOp &op : trace) {
        if (op.number <= 0 || !changesFiles(op))
            continue;
        const bool write = op.kind == u"write" || op.kind == u"open" || op.note.endsWith(QStringLiteral("bytes"));
        (write ? then : first).append(op.number);
    }
    if (qEnvironmentVariableIsSet("KILL_ONLY")) {
        // Taken as given: no limit, no sorting and no check against the trace.
        QList<long> chosen;
        for (const QString &n : qEnvironmentVariable("KILL_ONLY").split(u','))
            chosen.append(n.toLong());
        return chosen;
    }
    // Overrides the caller's limit; 0, or a value that is no number, lifts it.
    if (qEnvironmentVariableIsSet("KILL_POINTS"))
        most = qEnvironmentVariableIntValue("KILL_POINTS");
    if (most <= 0 || first.size() + then.size() <= most) {
        QList<long> all = first + then;
        std::sort(all.begin(), all.end());
        return all;
    }
    // One generator serves both draws, so their order is part of what makes the sample repeatable.
    QRandomGenerator random(20240603);
    // takeAt removes what it picks, so no call is drawn twice, and an exhausted list ends the draw
    // early.
    const auto draw = [&](QList<long> &from, qsizetype n) {
        QList<long> picked;
        while (picked.size() < n && !from.isEmpty())
            picked.append(from.takeAt(random.bounded(int(from.size()))));
        return picked;
    };
    QList<long> points = draw(first, most);
    // With a limit of 5 and three calls in first, all three are taken and two writes join them; if
    // first fills the limit, no write is drawn.
    points += draw(then, most - points.size());
    std::sort(points.begin(), points.end());
    return points;
}

} // namespace lumora::kill
