/*
 * Saves a copy of the reader's samples to a temporary folder and loads it into a second, empty
 * model, timing each direction with its own stopwatch. The load depends on the files the save has
 * just written, so the order is fixed.
 */
#include "steps.h"

#include "errors.h"
#include "rawstate.h"

#include <QTemporaryDir>

namespace bench {

void stepRawState(BenchContext &ctx)
{
    if (ctx.model.RawData.size() < lumora::kMinSamplesToSave)
        throw suite::Error(QStringLiteral("the raw state is saved from %1 samples on").arg(lumora::kMinSamplesToSave));
    QTemporaryDir program;
    if (!program.isValid())
        throw suite::Error(QStringLiteral("no temporary folder for the raw state"));
    // A separate model keeps the invented archive days out of ctx.model, which other steps use.
    lumora::DataModel state;
    state.RawData = ctx.model.RawData;
    // A year of archived days beside the samples, as an owner who archives has.
    for (int day = 0; day < 365; ++day)
        state.DaysHist.append(QStringLiteral("2014-01-01;8000;40000;07:30;17:45"));

    Stopwatch save;
    if (!lumora::SaveRawData(state, program.path(), ctx.sink))
        throw suite::Error(QStringLiteral("the raw state could not be saved"));
    figure(QStringLiteral("raw state save"), save.seconds(), 3, QStringLiteral("s"));
    figure(QStringLiteral("  CPU"), save.cpuSeconds(), 3, QStringLiteral("s"));

    lumora::DataModel loaded;
    Stopwatch load;
    lumora::LoadRawData(loaded, program.path());
    figure(QStringLiteral("raw state load"), load.seconds(), 3, QStringLiteral("s"));
    figure(QStringLiteral("  CPU"), load.cpuSeconds(), 3, QStringLiteral("s"));
    // The round trip is judged by line counts: the 365 archived days, for instance, must come back
    // as 365.
    if (loaded.RawData.size() != state.RawData.size() || loaded.DaysHist.size() != state.DaysHist.size())
        throw suite::Error(QStringLiteral("the raw state read back differs from the one saved"));
    figure(QStringLiteral("raw state samples"), qint64(loaded.RawData.size()));
}

} // namespace bench
