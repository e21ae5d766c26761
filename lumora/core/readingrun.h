#pragma once

#include "filemask.h"
#include "model.h"
#include "readers.h"
#include "reportsink.h"

#include <QString>
#include <QStringList>

namespace lumora {

// Full paths of the files (no subdirectories) of a directory whose names
// match the filter (FileMask), in the reading order: sorted without regard to case by
// full path, which puts the day files of one account in date order. An empty
// or missing directory and an empty filter find nothing. Archived names
// ("arch_" ..., IsArchivedName) are never found, and a file N beside its
// archived copy "arch_" + N is left out: its day is in the summaries.
QStringList FindDayFiles(const QString &directory, const QString &filter);

// Name of the day-summary file of archived days in the data directory.
inline const QString kDaysHistFileName = QStringLiteral("arch_days_hist.csv");

struct ReadingRunConfig {
    QString directory;    // local data directory
    QString filter;       // file-name filter, masks separated by ";"
    int inverterType = 0; // selects the reader
    ReaderOptions readerOptions;
    // Stands in for the reader of the inverter type (tests, benchmarks).
    ReaderFunction reader = nullptr;
};

struct ReadingRunResult {
    enum Outcome {
        NothingFound, // no day file in the directory: message shown, lists untouched
        NothingNew,   // the found files were all read before: nothing changed
        FilesRead     // new files were read (or a fresh start): evaluate
    };
    Outcome outcome = NothingFound;
    bool freshStart = false;
    QStringList filesRead; // the files handed to the reader
};

// One reading pass over the model's lists (all but DayIndex): completes the
// renames of an archive that stopped after it saved its summaries
// (CompletePendingArchive, without the server's part), finds the day
// files, decides by the continuation test which of them are new (a list that
// does not continue the previous pass's list means a fresh start: samples
// and day summaries are dropped, the summaries reloaded from
// "arch_days_hist.csv"), and hands the new ones to the reader.
//
// ReadFileList is set before the reader runs. When the reader throws, the
// samples it appended stay, ReadFileList is cut back to the files up to and
// including the one that failed (so the next pass goes on after it) and the
// error is passed on. The failed file is the one after the last file whose
// progress the reader reported: readers set the progress position to a
// file's index once that file is done.
ReadingRunResult RunReadingPass(const ReadingRunConfig &config, DataModel &model, ReportSink &sink);

// The message of a pass that found no day file.
QString NothingFoundMessage();

} // namespace lumora
