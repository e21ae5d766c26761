#include "steps.h"

#include "comparison.h"
#include "errors.h"

#include <algorithm>
#include <vector>

namespace bench {

namespace {

// The first line of every date, as the evaluation indexes the samples.
QStringList dayIndexOf(const lumora::SampleList &rawData)
{
    QStringList index;
    lumora::SampleText previous;
    for (qsizetype i = 0; i < rawData.size(); ++i) {
        const lumora::SampleText date = rawData[i].left(10);
        if (date != previous)
            index.append(date.toString() + QString::number(i));
        previous = date;
    }
    return index;
}

// Median of five drawings, with the points of the last one.
double timedDrawing(const lumora::DataModel &model, const lumora::ComparisonInput &in, qsizetype &points, double &cpu)
{
    std::vector<double> wall, cpuTimes;
    for (int run = 0; run < 5; ++run) {
        Stopwatch watch;
        const lumora::ComparisonResult r = lumora::ComputeComparisonChart(model, in);
        wall.push_back(watch.seconds());
        cpuTimes.push_back(watch.cpuSeconds());
        points = r.left.size() + r.right.size();
        if (!r.errors.isEmpty())
            throw suite::Error(r.errors.first());
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    cpu = cpuTimes[2];
    return wall[2];
}

} // namespace

// Times the comparison chart's drawing of the samples read by the reader
// step: all samples, the newest year and the oldest year (whose pass runs on
// over all later samples), P_AC on the left and E_DAY on the right.
void stepComparison(BenchContext &ctx)
{
    lumora::DataModel &model = ctx.model;
    if (model.RawData.isEmpty())
        throw suite::Error(QStringLiteral("the comparison needs samples"));
    model.DayIndex = dayIndexOf(model.RawData);

    lumora::ComparisonInput in;
    in.left = int(lumora::CompareQuantity::P_AC);
    in.right = int(lumora::CompareQuantity::E_DAY);
    in.powerThreshold = QStringLiteral("100");
    struct Case {
        const char *label;
        lumora::ComparePeriod period;
        QString key;
    } const cases[] = {
        {"comparison, all samples", lumora::ComparePeriod::All, QString()},
        {"comparison, newest year", lumora::ComparePeriod::Year,
         std::as_const(model.RawData).last().left(4).toString()},
        {"comparison, oldest year", lumora::ComparePeriod::Year,
         std::as_const(model.RawData).first().left(4).toString()},
        {"comparison, newest month", lumora::ComparePeriod::Month,
         std::as_const(model.RawData).last().left(7).toString()},
    };
    for (const Case &c : cases) {
        in.period = int(c.period);
        in.first = in.second = c.key;
        qsizetype points = 0;
        double cpu = 0;
        const double s = timedDrawing(model, in, points, cpu);
        figure(QString::fromLatin1(c.label), s * 1000.0, 1, QStringLiteral("ms"));
        figure(QStringLiteral("  cpu"), cpu * 1000.0, 1, QStringLiteral("ms"));
        figure(QStringLiteral("  points"), qint64(points));
    }
}

} // namespace bench
