#include "archivejournal.h"

#include "convert.h"
#include "errors.h"
#include "filemask.h"
#include "filewriter.h"
#include "ftplisting.h"
#include "readingrun.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumora {

namespace {

std::function<void()> &stepHook()
{
    static std::function<void()> hook;
    return hook;
}

QString journalPath(const QString &directory)
{
    return QDir(directory).filePath(kArchiveJournalName);
}

// The journal holds a head line "arch_days_hist.csv;<lines once saved>;<lines
// appended>", the appended summary lines, then one day-file name per line.
QStringList journalLines(const ArchiveJournal &journal)
{
    QStringList lines{kDaysHistFileName + u';' + QString::number(journal.summaryLines) + u';'
                      + QString::number(journal.summaries.size())};
    lines += journal.summaries;
    lines += journal.names;
    return lines;
}

// The journal is the program's own file, but its names become paths: each
// must be a plain name of a day file in the data directory.
ArchiveJournal parseJournal(const QStringList &lines)
{
    const auto damaged = [] { return suite::FileError(QStringLiteral("the journal of pending renames is damaged")); };
    if (lines.isEmpty())
        throw damaged();
    const QStringList head = lines.first().split(u';');
    if (head.size() != 3 || head[0] != kDaysHistFileName)
        throw damaged();
    ArchiveJournal journal;
    qint64 total = 0, appended = 0;
    if (!suite::tryToInt64(head[1], total) || !suite::tryToInt64(head[2], appended) || appended < 1 || appended > total
        || appended > lines.size() - 2)
        throw damaged();
    journal.summaryLines = total;
    journal.summaries = lines.mid(1, appended);
    journal.names = lines.mid(1 + appended);
    for (const QString &name : std::as_const(journal.names)) {
        if (!IsPlainFileName(name) || IsArchivedName(name) || name.startsWith(u'.'))
            throw damaged();
    }
    return journal;
}

// The summary file holds the journal's summaries when it has the length the
// archive gave it and ends with them: the old file is shorter by them.
bool summariesSaved(const QString &directory, const ArchiveJournal &journal)
{
    const QString path = QDir(directory).filePath(kDaysHistFileName);
    if (!QFileInfo(path).isFile())
        return false;
    const QStringList lines = suite::readTextLines(path);
    return lines.size() == journal.summaryLines
           && lines.mid(lines.size() - journal.summaries.size()) == journal.summaries;
}

} // namespace

void ReportArchiveFailure(ReportSink &sink, const QString &message)
{
    const QString text = QStringLiteral("Exception during archive files: ") + message;
    sink.setStatus(2, text);
    sink.protocol(text);
}

void SetArchiveStepHook(std::function<void()> hook)
{
    stepHook() = std::move(hook);
}

void ArchiveStepDone()
{
    if (stepHook())
        stepHook()();
}

void WriteArchiveJournal(const QString &directory, const ArchiveJournal &journal)
{
    suite::writeTextLines(journalPath(directory), journalLines(journal));
}

bool RemoveArchiveJournal(const QString &directory)
{
    const QString path = journalPath(directory);
    return QFile::remove(path) || !QFileInfo::exists(path);
}

void DropUnsavedArchiveJournal(const QString &directory)
{
    try {
        if (!summariesSaved(directory, parseJournal(suite::readTextLines(journalPath(directory)))))
            RemoveArchiveJournal(directory);
    } catch (const std::exception &) {
        // Left for the next run, which reports what it finds.
    }
}

void CompletePendingArchive(const QString &directory, ReportSink &sink, const std::function<void()> &serverPart)
{
    if (directory.trimmed().isEmpty() || !QFileInfo::exists(journalPath(directory)))
        return;
    const QDir dir(directory);
    ArchiveJournal journal;
    bool saved = false;
    try {
        try {
            journal = parseJournal(suite::readTextLines(journalPath(directory)));
        } catch (const suite::FileError &) {
            // A damaged journal names nothing that can be trusted: it is
            // reported and goes. One that cannot be read stays for a later
            // run.
            if (QFileInfo(journalPath(directory)).isReadable())
                RemoveArchiveJournal(directory);
            throw;
        }
        saved = summariesSaved(directory, journal);
    } catch (const std::exception &e) {
        ReportArchiveFailure(sink, suite::messageOf(e));
        return;
    }

    if (!saved) {
        // Stopped before its summaries were saved: the archive did not take
        // place, and its days are read from their files as before.
        sink.protocol(QStringLiteral("Interrupted archive had not saved its summaries: no file renamed"));
    } else {
        sink.protocol(QStringLiteral("Completing the interrupted archive"));
        for (const QString &name : std::as_const(journal.names)) {
            const QString path = dir.filePath(name);
            const QString archivedName = kArchivedPrefix + name;
            const QFileInfo archivedFile(dir.filePath(archivedName));
            // Renamed before the stop; or its archived copy stands beside it
            // already, and the search leaves it out.
            if (!QFileInfo(path).isFile() || archivedFile.exists() || archivedFile.isSymLink())
                continue;
            if (!QFile::rename(path, archivedFile.filePath())) {
                sink.protocol(QStringLiteral("Rename ") + name + QStringLiteral(" not successful!"));
                continue;
            }
            const QString text = name + QStringLiteral(" --> ") + archivedName;
            sink.setStatus(2, text);
            sink.protocol(text);
            ArchiveStepDone();
        }
        try {
            suite::syncRenamesIn(directory);
        } catch (const std::exception &e) {
            // Kept for the next run: the renames may not last a power cut.
            ReportArchiveFailure(sink, suite::messageOf(e));
            return;
        }
        if (serverPart)
            serverPart();
    }
    if (!RemoveArchiveJournal(directory))
        ReportArchiveFailure(sink, QStringLiteral("Cannot remove \"%1\"").arg(journalPath(directory)));
    else
        ArchiveStepDone();
}

} // namespace lumora
