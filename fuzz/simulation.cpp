// The power-limit simulation over the sample lines of the input (a first
// byte chooses the limit item): it completes or stops at a line it cannot
// read, and never crashes. Of a complete run:
// - when no sample has a negative interval, the cap only ever loses energy:
//   each month's and the run's capped energy is at most the measured one,
//   and the largest daily loss at most what the whole run loses;
// - the result file goes into the data directory.

#include "fields.h"
#include "fuzzsupport.h"
#include "model.h"
#include "simulation.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

const QString kItems[lumora::kSimulationLimitCount] = {QStringLiteral(" 50%"), QStringLiteral(" 60%"),
                                                       QStringLiteral(" 70%"), QStringLiteral(" 80%")};

// Whether every line's interval is a number of at least 0.
bool intervalsNotNegative(const QStringList &lines)
{
    suite::FieldSplitter fields(QLatin1Char(';'), suite::SplitRule::Loose);
    for (const QString &line : lines) {
        fields.split(line);
        if (fields.field(lumora::record::INTERVAL).startsWith(u'-'))
            return false;
    }
    return true;
}

// a <= b up to the rounding of sums of doubles.
bool atMost(double a, double b)
{
    return a <= b + 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QStringList lines =
        suite::splitLines(suite::decodeText(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1))));
    const QString folder = fuzz::freshFolder();
    lumora::SimulationInput input;
    input.peakText = QStringLiteral("4231");
    input.limitIndex = data[0] % lumora::kSimulationLimitCount;
    input.limitItem = kItems[input.limitIndex];
    input.directory = folder;
    input.today = QDate(2024, 6, 15);
    const lumora::SimulationRun run = lumora::RunSimulation(lines, input);
    const lumora::SimulationPass &pass = run.pass;
    if (!pass.complete)
        return 0;

    if (intervalsNotNegative(lines)) {
        for (const lumora::SimulationMonth &m : pass.months)
            fuzz::require(atMost(m.capped, m.measured), "a month gains energy by the cap", m.key);
        fuzz::require(atMost(pass.capped, pass.measured), "the run gains energy by the cap");
        fuzz::require(pass.maxDailyLoss >= 0 && atMost(pass.maxDailyLoss, pass.measured - pass.capped),
                      "a day loses more than the whole run");
    }
    fuzz::require(QFileInfo(run.fileName).absolutePath() == QDir(folder).absolutePath(),
                  "the result file is not one of the data directory", run.fileName);
    return 0;
}
