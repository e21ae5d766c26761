#include "benchcontext.h"

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

void figure(const QString &label, const QString &value)
{
    std::printf("%-28s %s\n", qPrintable(label), qPrintable(value));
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

double residentMB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // the figure is in kB
    }
    return 0;
}

} // namespace bench
