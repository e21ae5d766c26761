#pragma once

#include "reportsink.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumora {

// The archive's journal of the renames it still owes. The archive writes it
// before it saves the summary file and removes it once every file is renamed
// (and the server has its copies): saving the summaries is the moment the
// archive takes place, and a run stopped at any later moment (a kill, a power
// cut) leaves days that are summarised and still under their day-file names,
// which the next run would count twice. The next run, reading or archiving,
// completes the renames first. Its name begins with "." so that no day-file
// mask takes it for a day file.
inline const QString kArchiveJournalName = QStringLiteral(".arch_renames");

struct ArchiveJournal {
    qsizetype summaryLines = 0; // lines of "arch_days_hist.csv" once saved
    QStringList summaries;      // the lines the archive appends, in order
    QStringList names;          // the day files to rename, names in the data directory
};

// Writes the journal through the one writer; throws FileError.
void WriteArchiveJournal(const QString &directory, const ArchiveJournal &journal);
// Removes the journal; false when it is still there.
bool RemoveArchiveJournal(const QString &directory);
// Removes the journal unless the summary file holds its summaries (a write
// that reported a failure after all).
void DropUnsavedArchiveJournal(const QString &directory);

// Finishes what an archive left undone. Without a journal nothing happens.
// When the summary file does not hold the journal's summaries, the archive
// never took place: the journal goes and every file keeps its name (the next
// archive summarises those days). Otherwise every named day file that has no
// archived copy yet is renamed to "arch_" + name, with the archive's log
// lines; then serverPart runs (when given: the server's renames and the
// upload) and the journal goes. Every step can be repeated, so a run stopped
// while it completes the archive leaves work for the next one and nothing
// else. Throws nothing: a journal that cannot be read or removed is
// reported.
void CompletePendingArchive(const QString &directory, ReportSink &sink, const std::function<void()> &serverPart = {});

// The archive's report of a failure that ends it: status panel 2 and the
// log show "Exception during archive files: " and the message.
void ReportArchiveFailure(ReportSink &sink, const QString &message);

// For tests: called after every step of the archive that changes a file,
// locally or on the server, so that a test sees each state a run killed at
// that moment leaves behind. Empty: no call.
void SetArchiveStepHook(std::function<void()> hook);
// Reports one such step to the hook.
void ArchiveStepDone();

} // namespace lumora
