#include "steps.h"

#include "errors.h"
#include "readers.h"

namespace bench {

void stepReader(BenchContext &ctx)
{
    const lumora::SampleReaderFunction reader = lumora::sampleReaderForType(ctx.inverterType);
    if (!reader)
        throw suite::Error(QStringLiteral("inverter type %1 has no reader").arg(ctx.inverterType));
    lumora::ReaderOptions options;
    options.noReduction = ctx.noReduction;
    ctx.model.RawData.clear();
    ctx.sink.setProgressRange(0, int(ctx.files.size()) - 1);

    Stopwatch watch;
    reader(ctx.files, ctx.model.RawData, ctx.sink, options);
    const double s = watch.seconds();
    const double cpu = watch.cpuSeconds();
    ctx.seconds[QStringLiteral("reader")] = s;
    ctx.cpuSeconds[QStringLiteral("reader")] = cpu;

    figure(QStringLiteral("samples"), qint64(ctx.model.RawData.size()));
    figure(QStringLiteral("read"), s, 3, QStringLiteral("s"));
    figure(QStringLiteral("read, cpu"), cpu, 3, QStringLiteral("s"));
    if (s > 0 && ctx.bytes > 0)
        figure(QStringLiteral("read rate"), double(ctx.bytes) / 1e6 / s, 1, QStringLiteral("MB/s"));
    const double floor = ctx.seconds.value(QStringLiteral("byte read"));
    if (floor > 0)
        figure(QStringLiteral("read / byte read"), s / floor, 2);
    const double cpuFloor = ctx.cpuSeconds.value(QStringLiteral("byte read"));
    if (cpuFloor > 0)
        figure(QStringLiteral("read / byte read, cpu"), cpu / cpuFloor, 2);

    // The first read also pays for the memory of every sample line, fresh
    // from the system (page faults, costly in a virtual machine); the byte
    // read reuses one buffer. A second read into the memory the first one
    // freed shows the reader's own work.
    ctx.model.RawData.clear();
    Stopwatch warm;
    reader(ctx.files, ctx.model.RawData, ctx.sink, options);
    const double w = warm.seconds();
    figure(QStringLiteral("read again, memory warm"), w, 3, QStringLiteral("s"));
    if (floor > 0)
        figure(QStringLiteral("read again / byte read"), w / floor, 2);
}

} // namespace bench
