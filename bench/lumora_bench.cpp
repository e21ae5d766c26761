// lumora_bench: times Lumora's work on a data directory of day files and
// prints the figures.
//
//   lumora_bench DIR [--type N] [--filter MASK] [--no-reduction] [--dump FILE]
//                    [--threads N]
//
// DIR is read with the file-name filter (default: every file), the names in
// sorted order, as a reading pass finds them. --type is the inverter type
// (0 Danfoss TLX Pro, the default). --dump writes the samples read to FILE.
// --threads N starts at most N worker threads; the processors the program
// may run on (taskset -c 0,1) bound them too.

#include "benchcontext.h"
#include "errors.h"
#include "filemask.h"
#include "steps.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>

using namespace bench;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: lumora_bench DIR [--type N] [--filter MASK] [--no-reduction] [--dump FILE] "
                         "[--threads N]\n");
    return 2;
}

QStringList findFiles(const QString &dir, const QString &filter)
{
    const lumora::FileMask mask(filter);
    QStringList names = mask.filter(QDir(dir).entryList(QDir::Files));
    std::sort(names.begin(), names.end());
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &name : names)
        paths.append(QDir(dir).filePath(name));
    return paths;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    BenchContext ctx;
    QString filter;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == QLatin1String("--type") && hasValue)
            ctx.inverterType = args[++i].toInt(&ok);
        else if (a == QLatin1String("--filter") && hasValue)
            filter = args[++i];
        else if (a == QLatin1String("--dump") && hasValue)
            ctx.dumpPath = args[++i];
        else if (a == QLatin1String("--no-reduction"))
            ctx.noReduction = true;
        else if (a == QLatin1String("--threads"))
            ok = takeThreadsOption(args, i);
        else if (!a.startsWith(QLatin1String("--")) && ctx.dir.isEmpty())
            ctx.dir = a;
        else
            ok = false;
        if (!ok)
            return usage();
    }
    if (ctx.dir.isEmpty())
        return usage();
    if (!QDir(ctx.dir).exists()) {
        std::fprintf(stderr, "no such directory: %s\n", qPrintable(ctx.dir));
        return 1;
    }

    // In this order: the byte read warms the page cache for the reader, so
    // both see the files in memory and their ratio is the reader's own cost.
    const Step steps[] = {
        {"byte read", stepByteRead},
        {"reader", stepReader},
        {"dump", stepDump},
        {"reading pass", stepReadingPass},
        {"pass with evaluation", stepPassWithEvaluation},
        {"simulation", stepSimulation},
        {"statistics", stepStatistics},
        {"comparison", stepComparison},
        {"publishing", stepPublishing},
        {"month and year views", stepMonthYearViews},
        {"raw state", stepRawState},
        {"damaged input", stepDamagedInput},
    };

    printThreads();
    ctx.filter = filter;
    ctx.files = findFiles(ctx.dir, filter);
    figure(QStringLiteral("files"), qint64(ctx.files.size()));
    // Without the reader's samples there is nothing to measure; any later
    // step that the data does not allow (one day file has no incremental
    // pass) is named with its reason and the run goes on.
    QStringList skipped;
    for (const Step &step : steps) {
        try {
            step.run(ctx);
        } catch (const suite::Error &e) {
            if (step.run == stepByteRead || step.run == stepReader) {
                std::fprintf(stderr, "%s: %s\n", step.name, qPrintable(e.message()));
                return 1;
            }
            skipped << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(step.name), e.message());
        }
    }
    if (!skipped.isEmpty())
        std::printf("skipped: %s\n", qPrintable(skipped.join(QStringLiteral("; "))));
    figure(QStringLiteral("peak resident memory"), peakResidentMB(), 1, QStringLiteral("MB"));
    return 0;
}
