#pragma once

#include "model.h"
#include "reportsink.h"

#include <QDate>
#include <QString>

namespace lumora {

// The raw state: the sample list and the day summaries kept beside the
// program, so that an evaluation can be shown again without the data
// directory. Backups are the same pair in the data directory under
// yesterday's date.

inline const QString kRawDataFileName = QStringLiteral("rawdata.csv");
// Below this many samples there is nothing worth keeping: a raw state or
// backup of a nearly empty list would only replace a better one.
inline constexpr int kMinSamplesToSave = 101;

// Whether the sample list holds enough lines to be saved; when it does not,
// status panel 2 says so.
bool EnoughSamplesToSave(const DataModel &model, ReportSink &sink);

// Writes "rawdata.csv" and, when there are day summaries, "arch_days_hist.csv"
// into the program directory, both or neither. Without day summaries an older
// "arch_days_hist.csv" there is removed, since it belongs to an older sample
// list. Reports the outcome in status panel 2 (and a failure in the
// protocol); returns whether the state was written.
bool SaveRawData(const DataModel &model, const QString &programDirectory, ReportSink &sink);

// Loads "rawdata.csv" and, when present, "arch_days_hist.csv" of the program
// directory into the sample list and the day summaries (which are emptied
// when the file is absent). The lists change only when everything was read
// and every line's date and time exist. Throws FileError naming the file and
// the line.
void LoadRawData(DataModel &model, const QString &programDirectory);

// Backup file names for a day: "YYYYMMDD_rawdata.csv" and
// "arch_YYYYMMDD_days_hist.csv" in the data directory.
QString BackupRawDataPath(const QString &dataDirectory, const QDate &day);
QString BackupDaysHistPath(const QString &dataDirectory, const QDate &day);

// Writes the backup pair, dated yesterday by the sink's clock, into the data
// directory (the summaries only when there are any), both or neither.
// Reports in status panel 2 (a failure also in the protocol); returns
// whether the backup was written.
bool SaveBackup(const DataModel &model, const QString &dataDirectory, ReportSink &sink);

// Replaces the sample list by the lines of a backup file; the day summaries
// and the list of read files stay. The list changes only when the file was
// read and every line's date and time exist. Throws FileError.
void LoadBackup(DataModel &model, const QString &path);

} // namespace lumora
