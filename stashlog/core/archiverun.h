#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The monthly archive run: the day files of every finished month of the data
// directory are merged into one file "arc/Stashlog_YYYYMM.csv" in the day-file
// layout, with three more columns in the column line.
namespace stashlog {

// How the run talks back to the window.
class ArchiveReport {
public:
    virtual ~ArchiveReport() = default;
    virtual void clearProtocol() = 0;
    virtual void protocol(const QString &line) = 0;
    // Lets the window repaint and handle pending events between months.
    virtual void processEvents() = 0;
};

struct ArchiveRunConfig {
    QString dataDir;
    QString mask; // the stem of the day-file names, e.g. "plant-"
    QDate today;  // decides the running month, which is never archived
};

struct ArchiveRunResult {
    int monthFiles = 0;
    qint64 dataLines = 0;
    bool failed = false; // a day file could not be read or a month file not written
};

// Appends the six header lines of a month file (identification, definition
// block, "[wr]", the 40-column line).
void AddArchiveHeader(QList<QByteArray> &out, const QString &monthKey);

// The run of the archive button. Errors of reading or writing end the run
// with a protocol line; the month files written before stay.
ArchiveRunResult runArchive(const ArchiveRunConfig &config, ArchiveReport &report);

// Removes from the data directory's archive folder the temporaries that a
// run cut short by a kill or a power cut left there. Returns their names.
QStringList removeArchiveLeftovers(const QString &dataDir);

// The mask test: how many day files the data directory and mask find.
void runMaskTest(const QString &dataDir, const QString &mask, ArchiveReport &report);

} // namespace stashlog
