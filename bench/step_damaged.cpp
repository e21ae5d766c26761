#include "steps.h"

#include "comparison.h"
#include "errors.h"
#include "rawstate.h"
#include "textfile.h"

#include <QDir>
#include <QTemporaryDir>

namespace bench {

namespace {

// Prints the time, the CPU time and the memory taken above what the program
// held before of one run of work.
template <class Work>
void timed(const QString &label, Work &&work)
{
    const double before = residentMB();
    resetPeakResident();
    Stopwatch watch;
    work();
    const double s = watch.seconds();
    const double cpu = watch.cpuSeconds();
    figure(label, s, 3, QStringLiteral("s"));
    figure(QStringLiteral("  cpu"), cpu, 3, QStringLiteral("s"));
    figure(QStringLiteral("  memory above it before"), peakResidentSinceMB() - before, 1, QStringLiteral("MB"));
}

} // namespace

void stepDamagedInput(BenchContext &)
{
    QTemporaryDir program;
    if (!program.isValid())
        throw suite::Error(QStringLiteral("no temporary folder for the damaged files"));
    suite::writeFileBytes(QDir(program.path()).filePath(lumora::kRawDataFileName), QByteArray(10 << 20, '\n'));
    timed(QStringLiteral("rawdata.csv of 10 MB of line feeds"), [&] {
        lumora::DataModel model;
        try {
            lumora::LoadRawData(model, program.path());
        } catch (const suite::FileError &) {
            return; // refused, as it must be
        }
        throw suite::Error(QStringLiteral("10 MB of line feeds were loaded as a raw state"));
    });

    // Broken samples, one of three each: P_AC no integer, only a date and
    // a time, an empty line; and one good sample before and after them.
    constexpr int kBroken = 317750;
    lumora::DataModel model;
    model.RawData.append(QStringLiteral("2024-06-14;11:55;1500;100;30;3000;1500;0;0;0;0;230;5000;300;0;0"));
    for (int i = 0; i < kBroken; ++i) {
        static const QString lines[] = {QStringLiteral("2024-06-14;12:00;x;0;30;3000;1500;0;0;0;0;230;5000;300;0;0"),
                                        QStringLiteral("2024-06-14;12:00"), QString()};
        model.RawData.append(lines[i % 3]);
    }
    model.RawData.append(QStringLiteral("2024-06-14;12:05;2500;200;30;3000;1500;0;0;0;0;230;5000;300;0;0"));
    qsizetype errors = 0;
    timed(QStringLiteral("317,750 broken samples, the comparison of each period"), [&] {
        lumora::ComparisonInput in;
        in.left = int(lumora::CompareQuantity::P_AC);
        in.right = int(lumora::CompareQuantity::E_DAY);
        in.powerThreshold = QStringLiteral("100");
        for (const auto &[period, key] :
             {std::pair{lumora::ComparePeriod::Day, "2024-06-14"}, std::pair{lumora::ComparePeriod::Month, "2024-06"},
              std::pair{lumora::ComparePeriod::Year, "2024"}, std::pair{lumora::ComparePeriod::All, ""}}) {
            in.period = int(period);
            in.first = in.second = QString::fromLatin1(key);
            errors += lumora::ComputeComparisonChart(model, in).errors.size();
        }
    });
    figure(QStringLiteral("  lines reported"), qint64(errors));
}

} // namespace bench
