/*
 * Runs one simulation over the samples and writes its result lines to a file in a temporary
 * folder. A single stopwatch covers both, read once between them and again at the end.
 */
#include "steps.h"

#include "errors.h"
#include "simulation.h"
#include "textfile.h"

#include <QDate>
#include <QTemporaryDir>

namespace bench {

void stepSimulation(BenchContext &ctx)
{
    // Exactly the minimum is still refused; one sample more is needed.
    if (ctx.model.RawData.size() <= lumora::kSimulationMinimumSamples)
        throw suite::Error(
            QStringLiteral("the simulation needs more than %1 samples").arg(lumora::kSimulationMinimumSamples));
    QTemporaryDir dir;
    if (!dir.isValid())
        throw suite::Error(QStringLiteral("no temporary folder for the result file"));

    // The generated plant's peak power at the limit the window starts with.
    lumora::SimulationInput in;
    in.peakText = QStringLiteral("9800");
    in.limitIndex = 2;
    in.limitItem = QStringLiteral(" 70%");
    in.directory = dir.path();
    in.today = QDate::currentDate();

    Stopwatch watch;
    const lumora::SimulationRun run = lumora::RunSimulation(ctx.model.RawData, in);
    // Either message may be empty, so joining them reports whichever stage failed.
    if (!run.initError.isEmpty() || !run.pass.complete)
        throw suite::Error(run.initError + run.pass.error);
    // Taken before the file is written: 2.400 here and 2.500 below mean 0.100 s for writing.
    const double computed = watch.seconds();
    suite::writeTextLines(run.fileName, run.fileLines);
    const double s = watch.seconds();

    figure(QStringLiteral("simulation months"), qint64(run.pass.months.size()));
    figure(QStringLiteral("simulation"), s, 3, QStringLiteral("s"));
    figure(QStringLiteral("  of it the computation"), computed, 3, QStringLiteral("s"));
    figure(QStringLiteral("simulation, cpu"), watch.cpuSeconds(), 3, QStringLiteral("s"));
}

} // namespace bench
