#pragma once

// What the steps of lumora_bench share: the data directory's files, the model
// the reader fills, the options, and the figures printed so far.

#include "model.h"
#include "reportsink.h"

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QStringList>

namespace bench {

struct BenchContext {
    QString dir;
    QStringList files; // full paths, sorted by name, matching the filter
    QString filter;    // the file-name filter given (empty: every file)
    int inverterType = 0;
    bool noReduction = false;
    QString dumpPath; // empty: no dump
    lumora::DataModel model;
    lumora::NullSink sink;
    // Seconds taken by each timed step, by step name; later steps relate
    // their time to earlier ones (the reader to the plain byte read).
    QMap<QString, double> seconds;
    QMap<QString, double> cpuSeconds;
    qint64 bytes = 0; // bytes of all files, found by the byte read
};

// Prints one figure per line, label and value in columns.
void figure(const QString &label, const QString &value);
void figure(const QString &label, double value, int decimals, const QString &unit = QString());
void figure(const QString &label, qint64 value, const QString &unit = QString());

// Peak resident memory of this process so far, in MB.
double peakResidentMB();
// Resident memory of this process now, in MB.
double residentMB();
// Starts the peak resident memory anew from the resident memory now, so that
// peakResidentSinceMB() gives the peak of what follows.
void resetPeakResident();
double peakResidentSinceMB();

// Takes the --threads option: the most worker threads the program starts
// (its processors, as taskset narrows them, are the other bound), and prints
// how many it will start.
bool takeThreadsOption(const QStringList &args, int &i);
void printThreads();

// CPU time of the process (user and system), in seconds. On a busy machine
// the wall-clock time also counts the waits for a core; the CPU time does not.
double processCpuSeconds();

class Stopwatch {
public:
    Stopwatch() : m_cpuStart(processCpuSeconds()) { m_timer.start(); }
    double seconds() const { return double(m_timer.nsecsElapsed()) / 1e9; }
    double cpuSeconds() const { return processCpuSeconds() - m_cpuStart; }

private:
    QElapsedTimer m_timer;
    double m_cpuStart;
};

// A named step of the benchmark; it throws suite::Error when the data does
// not allow it (the run names it and goes on; the byte read and the reader
// end the run).
using StepFunction = void (*)(BenchContext &);
struct Step {
    const char *name;
    StepFunction run;
};

} // namespace bench
