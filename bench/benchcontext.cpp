/*
 * Prints labelled figures to standard output and takes process time and memory from the kernel,
 * through clock_gettime, getrusage and /proc/self/status. The number overloads of figure() turn
 * value and unit into text and end in the text overload, so one printf sets the columns. For the
 * peak of one phase, resetPeakResident() has to run before it and peakResidentSinceMB() after it.
 */
#include "benchcontext.h"

#include "parallel.h"

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

void figure(const QString &label, const QString &value)
{
    std::printf("%-28s %s\n", qPrintable(label), qPrintable(value));
    // Output to a pipe or file is buffered; without the flush the figures could appear after later
    // messages on stderr.
    std::fflush(stdout);
}

void figure(const QString &label, double value, int decimals, const QString &unit)
{
    QString text = QString::number(value, 'f', decimals);
    if (!unit.isEmpty())
        text += QLatin1Char(' ') + unit;
    figure(label, text);
}

void figure(const QString &label, qint64 value, const QString &unit)
{
    QString text = QString::number(value);
    if (!unit.isEmpty())
        text += QLatin1Char(' ') + unit;
    figure(label, text);
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double peakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KB on Linux
}

namespace {

// A figure of /proc/self/status in MB (the file gives kB).
double statusMB(const char *key)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = key;
    for (std::string line; std::getline(status, line);) {
        // rfind at position 0 matches only the start of the line. stod skips the blanks and stops
        // at the unit, so "VmRSS:  2048 kB" gives 2.0.
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    }
    return 0;
}

} // namespace

double residentMB()
{
    return statusMB("VmRSS:");
}

void resetPeakResident()
{
    // "5" sets the peak to the resident memory now (Linux 4.0 on).
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakResidentSinceMB()
{
    return statusMB("VmHWM:");
}

bool takeThreadsOption(const QStringList &args, int &i)
{
    if (args[i] != QLatin1String("--threads") || i + 1 >= args.size())
        return false;
    bool ok = false;
    const int threads = args[i + 1].toInt(&ok);
    if (!ok || threads < 1)
        return false;
    suite::setCoreLimit(threads);
    // Moves to the value, so that the caller's own ++i passes over it.
    ++i;
    return true;
}

void printThreads()
{
    figure(QStringLiteral("worker threads"), qint64(suite::coreCount()));
}

} // namespace bench
