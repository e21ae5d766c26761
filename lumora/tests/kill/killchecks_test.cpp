// The kill test's judgements on hand-made states and traces: a fault they
// miss would let every kill point pass.

#include "killchecks.h"

#include <gtest/gtest.h>

namespace lumora::kill {
namespace {

// Sorted because checkOldOrNew reports in no fixed order; duplicates stay, so two partial files
// give "partial" twice. Expected lists must be written in sorted order.
QStringList checksOf(const QList<Finding> &findings)
{
    QStringList checks;
    for (const Finding &f : findings)
        checks.append(f.check);
    checks.sort();
    return checks;
}

// Between the two states a run archives plant-1, extends the summary, downloads plant-2 and
// replaces the page locally and on the server. The cases are states a kill could leave on the way,
// good and bad.
TEST(KillChecks, EveryFileIsItsOldOrItsNewVersion)
{
    const State before{{"data/plant-1", "day one\n"},
                       {"data/arch_days_hist.csv", "old\n"},
                       {"web/index.html", "page\n"},
                       {"server/www/index.html", "page\n"}};
    const State after{{"data/arch_plant-1", "day one\n"},
                      {"data/arch_days_hist.csv", "old\nnew\n"},
                      {"data/plant-2", "day two\n"},
                      {"web/index.html", "page with table\n"},
                      {"server/www/index.html", "page with table\n"}};
    struct Case {
        const char *what;
        State killed;
        QStringList checks;
    };
    // In the cut summary, "old\nne" has 6 bytes against 4 old and 8 new, so it is partial;
    // web/index.html is missing there although both versions have it, which makes the second one.
    const Case cases[] = {
        {"as before", before, {}},
        {"as after", after, {}},
        {"some old, some new, a download not yet there",
         {{"data/arch_plant-1", "day one\n"},
          {"data/arch_days_hist.csv", "old\nnew\n"},
          {"web/index.html", "page\n"},
          {"server/www/index.html", "page with table\n"}},
         {}},
        {"hidden temporaries of the writer and the download",
         [&] {
             // Neither name is in before or after. The first passes by its hidden folder, the
             // second by its own leading dot.
             State s = before;
             s.insert("data/.lumora-download/plant-2", "day");
             s.insert("home/.Lumora.AbCdEf", "<settings");
             return s;
         }(),
         {}},
        {"an empty page on the server",
         {{"data/plant-1", "day one\n"},
          {"data/arch_days_hist.csv", "old\n"},
          {"web/index.html", "page\n"},
          {"server/www/index.html", ""}},
         {"partial"}},
        {"a cut summary and a lost page",
         {{"data/plant-1", "day one\n"}, {"data/arch_days_hist.csv", "old\nne"}, {"server/www/index.html", "page\n"}},
         {"partial", "partial"}},
        {"a temporary that a mask can take for a day file",
         [&] {
             // The dot stands inside the last part, not at its start, so the name is not hidden.
             State s = before;
             s.insert("data/plant-2.AbCdEf", "day two\n");
             return s;
         }(),
         {"leftover"}},
        {"a day under both names",
         [&] {
             // Each file alone is a valid version, the day under its old name and under its new
             // one, so only the check on name pairs can catch this.
             State s = before;
             s.insert("data/arch_plant-1", "day one\n");
             return s;
         }(),
         {"duplicate"}},
        {"a day under neither name",
         [&] {
             // plant-1 is absent from after, so its loss is not "partial" by itself; again it
             // takes the check on name pairs.
             State s = before;
             s.remove("data/plant-1");
             return s;
         }(),
         {"duplicate"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checksOf(checkOldOrNew(before, after, c.killed)), c.checks) << c.what;
}

// A number of 0 stands for a call that is not counted, as the syncs below are. The note stays
// unset and is filled in by the test that needs it.
TraceOp op(long number, const char *kind, quint64 inode, const char *path, const char *second = "")
{
    TraceOp t;
    t.number = number;
    t.kind = QString::fromLatin1(kind);
    t.inode = inode;
    t.path = QString::fromLatin1(path);
    t.second = QString::fromLatin1(second);
    return t;
}

TEST(KillChecks, FilesArePutInPlaceOnlyAfterTheirDataAndThenTheirFolderAreSynced)
{
    // checkSyncOrder looks only at the names, so the contents can stay empty.
    const State final{{"data/plant-1", ""}, {"data/arch_plant-2", ""}, {"web/index.html", ""}};
    struct Case {
        const char *what;
        QList<TraceOp> trace;
        QStringList checks;
    };
    // Inode 7 is the file being written and 3 its folder. The archived day has inode 9 with no
    // write before its rename, so only the folder sync is missed. In the last case
    // "data/plant-1.AbCdEf" is not hidden but is absent from the final state, and that is enough
    // to skip it.
    const Case cases[] = {
        {"written, synced, renamed, folder synced",
         {op(1, "write", 7, "data/.t"), op(0, "fdatasync", 7, "data/.t"), op(2, "rename", 7, "data/.t", "data/plant-1"),
          op(0, "dirsync", 3, "data")},
         {}},
        {"an unnamed temporary linked to its name",
         {op(1, "write", 7, "web/#7"), op(0, "fsync", 7, "web/#7"), op(2, "link", 7, "web/#7", "web/index.html"),
          op(0, "dirsync", 3, "web")},
         {}},
        {"a download renamed without a sync",
         {op(1, "open", 7, "data/.d/plant-1"), op(2, "write", 7, "data/.d/plant-1"),
          op(3, "rename", 7, "data/.d/plant-1", "data/plant-1"), op(0, "dirsync", 3, "data")},
         {"synced"}},
        {"written again after the sync",
         {op(1, "write", 7, "data/.t"), op(0, "fsync", 7, "data/.t"), op(2, "write", 7, "data/.t"),
          op(3, "rename", 7, "data/.t", "data/plant-1"), op(0, "dirsync", 3, "data")},
         {"synced"}},
        {"an archived day: nothing written, the folder not synced",
         {op(1, "rename", 9, "data/plant-2", "data/arch_plant-2")},
         {"folder-synced"}},
        {"a temporary name is no file of the final state",
         {op(1, "write", 7, "data/#7"), op(2, "link", 7, "data/#7", "data/plant-1.AbCdEf")},
         {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checksOf(checkSyncOrder(c.trace, final)), c.checks) << c.what;
}

// killPoints reads KILL_ONLY and KILL_POINTS, so these expectations hold only with both unset.
TEST(KillChecks, KillPointsAreTheCallsThatChangeFilesRenamesFirst)
{
    QList<TraceOp> trace{op(1, "write", 7, "web/#7"),
                         op(2, "link", 7, "web/#7", "web/base_vars.js"),
                         op(3, "send", 0, "tcp:21"),
                         op(4, "send", 0, "tcp:21"),
                         op(5, "send", 0, "tcp:4711"),
                         op(0, "send", 0, "tcp:4711"),
                         op(6, "open", 8, "data/.d/x"),
                         op(7, "write", 8, "data/.d/x"),
                         op(8, "rename", 8, "data/.d/x", "data/x")};
    // The indexes run one behind the call numbers: trace[2] is call 3. trace[5] is the uncounted
    // send, whose note would match if its number were not 0.
    trace[2].note = QStringLiteral("USER pvowner");
    trace[3].note = QStringLiteral("STOR base_vars.js");
    trace[4].note = QStringLiteral("668 bytes");
    trace[5].note = QStringLiteral("12 bytes");
    // Call 1 drops out as a write into the unnamed "#7", call 3 as a login command, and the
    // uncounted send for its number 0.
    EXPECT_EQ(killPoints(trace, 0), (QList<long>{2, 4, 5, 6, 7, 8}));
    // The link, the STOR and the rename fill the limit of three exactly, so the result does not
    // depend on the random draw. Calls 5, 6 and 7 belong to the write group and get no place.
    EXPECT_EQ(killPoints(trace, 3), (QList<long>{2, 4, 8}));
}

} // namespace
} // namespace lumora::kill
