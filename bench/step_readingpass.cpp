#include "steps.h"

#include "readingrun.h"

namespace bench {

namespace {

lumora::ReadingRunConfig passConfig(const BenchContext &ctx)
{
    lumora::ReadingRunConfig config;
    config.directory = ctx.dir;
    // The pass finds nothing without a filter; the benchmark's default is
    // every file.
    config.filter = ctx.filter.isEmpty() ? QStringLiteral("*") : ctx.filter;
    config.inverterType = ctx.inverterType;
    config.readerOptions.noReduction = ctx.noReduction;
    return config;
}

} // namespace

void stepReadingPass(BenchContext &ctx)
{
    // A whole pass from a fresh start: directory search, sort, continuation
    // test, summaries file and the reader over every file.
    lumora::DataModel model;
    Stopwatch fresh;
    lumora::RunReadingPass(passConfig(ctx), model, ctx.sink);
    const double freshSeconds = fresh.seconds();
    figure(QStringLiteral("fresh pass"), freshSeconds, 3, QStringLiteral("s"));

    // The same directory again: search, sort and comparison only.
    Stopwatch unchanged;
    lumora::RunReadingPass(passConfig(ctx), model, ctx.sink);
    figure(QStringLiteral("pass, nothing new"), unchanged.seconds(), 4, QStringLiteral("s"));

    // The daily case: the newest day file is new since the last pass.
    if (model.ReadFileList.isEmpty())
        return;
    model.ReadFileList.removeLast();
    Stopwatch incremental;
    const lumora::ReadingRunResult result = lumora::RunReadingPass(passConfig(ctx), model, ctx.sink);
    figure(QStringLiteral("pass, one new file"), incremental.seconds(), 4, QStringLiteral("s"));
    figure(QStringLiteral("files read by it"), qint64(result.filesRead.size()));
}

} // namespace bench
