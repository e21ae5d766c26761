#include "steps.h"

#include "textfile.h"

namespace bench {

void stepByteRead(BenchContext &ctx)
{
    // The files are read once untimed first: the figure is the cost of
    // taking bytes from the page cache, as the reader after it finds them,
    // not of a disk the system may have to read them from.
    for (const QString &path : ctx.files)
        suite::readFileBytes(path);
    Stopwatch watch;
    qint64 bytes = 0;
    for (const QString &path : ctx.files)
        bytes += suite::readFileBytes(path).size();
    const double s = watch.seconds();
    const double cpu = watch.cpuSeconds();
    ctx.seconds[QStringLiteral("byte read")] = s;
    ctx.cpuSeconds[QStringLiteral("byte read")] = cpu;
    ctx.bytes = bytes;
    figure(QStringLiteral("bytes"), bytes);
    figure(QStringLiteral("byte read"), s, 3, QStringLiteral("s"));
    figure(QStringLiteral("byte read, cpu"), cpu, 3, QStringLiteral("s"));
    if (s > 0)
        figure(QStringLiteral("byte read rate"), double(bytes) / 1e6 / s, 1, QStringLiteral("MB/s"));
}

} // namespace bench
