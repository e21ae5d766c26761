// Times loading a datalog and converting all of its days, on datalogs that
// hold one very long line, and prints the time and the peak resident memory.
// Peak memory is the whole process's, so each run measures one datalog:
//   datalog_bench [--mb N] [--shape commas|dated|quoted]
//     commas  a line of nothing but ","
//     dated   a data line of 5 March 2024 followed by nothing but ","
//     quoted  a data line of 5 March 2024 followed by ",\"\"" repeated

#include "datalog.h"
#include "dayconversion.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

double peakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QByteArray longLine(const QString &shape, qsizetype bytes)
{
    QByteArray head;
    QByteArray unit(",");
    if (shape == QLatin1String("dated") || shape == QLatin1String("quoted"))
        head = "\"05-03-2024 10:00:00\"";
    if (shape == QLatin1String("quoted"))
        unit = ",\"\"";
    QByteArray line = head;
    line.reserve(bytes + unit.size());
    while (line.size() < bytes)
        line += unit;
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qsizetype mb = 10;
    QString shape = QStringLiteral("commas");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--mb"))
            mb = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--shape"))
            shape = args[i + 1];
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datalog.csv"));
    QByteArray bytes("139F0123\nTLX 8k\nh2\nh3\nh4\nh5\nh6\nh7\n\"05-03-2024 09:55:00\",1\n");
    bytes += longLine(shape, mb * 1024 * 1024);
    bytes += "\n\"05-03-2024 10:05:00\",1\n";
    suite::writeFileBytes(path, bytes);
    const double baseMB = peakResidentMB();

    QTextStream out(stdout);
    QElapsedTimer timer;
    timer.start();
    QString outcome;
    try {
        const dlconv::Datalog log = dlconv::LoadDatalog(path);
        const double loadSeconds = double(timer.nsecsElapsed()) / 1e9;
        int lines = 0;
        for (const QString &day : log.days)
            lines += dlconv::BuildDayFile(log, day, QStringLiteral("pv")).dataLineCount;
        outcome = QStringLiteral("load %1 s, %2 days, %3 data lines")
                      .arg(loadSeconds, 0, 'f', 2)
                      .arg(log.days.size())
                      .arg(lines);
    } catch (const suite::Error &e) {
        outcome = QStringLiteral("refused: ") + e.message().left(120);
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    out << "datalog of one " << mb << " MB line (" << shape << "): " << outcome << "\n"
        << "  load and convert all days  " << QString::number(seconds, 'f', 2) << " s\n"
        << "  peak resident memory       " << QString::number(peakResidentMB(), 'f', 1) << " MB (file "
        << QString::number(double(bytes.size()) / 1048576.0, 'f', 1) << " MB, before loading "
        << QString::number(baseMB, 'f', 1) << " MB)\n";
    return 0;
}
