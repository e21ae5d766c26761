#include "steps.h"

#include "errors.h"
#include "evaluation.h"
#include "readingrun.h"

namespace bench {

namespace {

// The plant of the generated directory as the settings' defaults describe it.
lumora::EvaluationSettings plantSettings()
{
    lumora::EvaluationSettings s;
    s.peakText = QStringLiteral("4231");
    s.monthWeights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');
    s.specificYieldText = QStringLiteral("850,000");
    s.korrEText = QStringLiteral("0");
    s.minPowerText = QStringLiteral("100");
    s.tariffText = QStringLiteral("0,1836");
    s.currencyText = QStringLiteral("EUR");
    return s;
}

struct PassTimes {
    double read = 0;
    double evaluation = 0;
    // CPU time of all threads: the evaluation works on all cores, so on a
    // busy machine its wall-clock time says little alone.
    double readCpu = 0;
    double evaluationCpu = 0;
};

PassTimes timedPass(const lumora::ReadingRunConfig &config, lumora::DataModel &model, lumora::ReportSink &sink)
{
    PassTimes t;
    Stopwatch watch;
    const lumora::ReadingRunResult result = lumora::RunReadingPass(config, model, sink);
    t.read = watch.seconds();
    t.readCpu = watch.cpuSeconds();
    if (result.outcome != lumora::ReadingRunResult::FilesRead)
        throw suite::Error(QStringLiteral("the reading pass read no file"));
    lumora::EvaluateAndPublish(model, plantSettings(), sink);
    t.evaluation = watch.seconds() - t.read;
    t.evaluationCpu = watch.cpuSeconds() - t.readCpu;
    return t;
}

void report(const QString &name, const PassTimes &t)
{
    figure(name, t.read + t.evaluation, 3, QStringLiteral("s"));
    figure(QStringLiteral("  of it read"), t.read, 3, QStringLiteral("s"));
    figure(QStringLiteral("  of it evaluation"), t.evaluation, 3, QStringLiteral("s"));
    figure(QStringLiteral("  cpu of the read"), t.readCpu, 3, QStringLiteral("s"));
    figure(QStringLiteral("  cpu of the evaluation"), t.evaluationCpu, 3, QStringLiteral("s"));
}

} // namespace

void stepPassWithEvaluation(BenchContext &ctx)
{
    lumora::ReadingRunConfig config;
    config.directory = ctx.dir;
    config.filter = ctx.filter.isEmpty() ? QStringLiteral("*") : ctx.filter;
    config.inverterType = ctx.inverterType;
    config.readerOptions.noReduction = ctx.noReduction;

    lumora::DataModel model;
    report(QStringLiteral("evaluated pass, fresh"), timedPass(config, model, ctx.sink));

    // The newest day file as if it had just arrived: its samples (the last
    // date of the samples) and its entry in the list of read files go.
    if (model.ReadFileList.size() < 2 || model.RawData.isEmpty())
        throw suite::Error(QStringLiteral("an incremental pass needs two day files"));
    model.ReadFileList.removeLast();
    const QString lastDate = std::as_const(model.RawData).last().left(10).toString();
    while (!model.RawData.isEmpty() && std::as_const(model.RawData).last().startsWith(lastDate))
        model.RawData.removeLast();
    // The window evaluated the samples before the new file came (untimed):
    // the pass appends to what that evaluation saw.
    lumora::EvaluateAndPublish(model, plantSettings(), ctx.sink);
    report(QStringLiteral("evaluated pass, one new"), timedPass(config, model, ctx.sink));
}

} // namespace bench
