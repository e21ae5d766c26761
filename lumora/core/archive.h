#pragma once

#include "archivejournal.h"
#include "ftpclient.h"
#include "ftpsession.h"
#include "model.h"
#include "reportsink.h"

#include <QString>
#include <QStringList>

namespace lumora {

// The archive of day files: every day older than the archive period is
// condensed into one day-summary line, kept in DaysHist and in
// "arch_days_hist.csv" of the data directory, and its day files get the
// prefix "arch_" (locally and on the datawarehouse server) so that the
// reading pass no longer reads them.

struct ArchiveConfig {
    QString dataDirectory; // empty: nothing is done
    QString fileFilter;    // masks of the day files, ";"-separated
    int archivePeriodDays = 365;
    QString minPowerText;    // power threshold in W of the first and last time
    int inverterType = 0;    // only datawarehouse day files are archived
    bool ftpAllowed = false; // FTP on, account complete, no "noftp" option
    FtpAccount account;      // the datawarehouse account
};

struct ArchiveResult {
    bool started = false;  // got past the preparation: ReadFileList was cleared
    bool failed = false;   // an error ended the archive early
    QStringList summaries; // day-summary lines added, in file order
    QStringList archived;  // names renamed locally
};

// What reading the day files found, before anything is renamed.
struct ArchiveScan {
    QStringList summaries; // DaysHistRecord lines of the finished old days
    QStringList complete;  // full paths of files all of whose days are summarised
};

// Reads the day files (full paths, in order) and summarises each day up to
// the first day after the limit that starts a file. limit() gives the last
// moment that still counts as old; it is asked at each new day. A day is
// finished when the next day begins; a file is complete once every day it
// holds is finished, so a file is never archived without its summary. Bad
// lines are reported through the sink and skipped. Throws FileError when a
// file cannot be read.
ArchiveScan ScanDayFiles(const QStringList &files, const QString &minPowerText, const std::function<double()> &limit,
                         ReportSink &sink);

// The whole archive: completes an archive that stopped midway, lists the
// server's day files (when FTP is allowed), summarises the old days, writes
// the journal of the renames it owes, saves "arch_days_hist.csv" (old lines
// followed by the new ones; nothing is renamed unless it was saved), renames
// the complete files locally and then, for those renamed, on the server,
// uploads the summary file and removes the journal. Only files that hold a
// summarised day are renamed; archived files, the summary file, a raw state
// and backups in the data directory are never taken for day files. A server
// name whose archived copy is already in the data directory (an earlier
// server rename failed or never ran) is renamed on the server again.
// Failures are reported in the log and status panel 2; it throws nothing.
ArchiveResult ArchiveDayFiles(const ArchiveConfig &config, DataModel &model, FtpClient &client, ReportSink &sink,
                              const ShowFtpStatus &showStatus);

// What a reading run does first: completes an archive that stopped after it
// saved its summaries (CompletePendingArchive), and with FTP allowed renames
// the server's copies of the archived files and uploads the summary file, as
// that archive would have. Without such an archive it does nothing at all.
void CompleteInterruptedArchive(const ArchiveConfig &config, FtpClient &client, ReportSink &sink,
                                const ShowFtpStatus &showStatus);

} // namespace lumora
