// Times what hostile files cost the settings reader, the datalog converter
// and the archive tool: each is generated in a temporary folder, then read
// once, and the program prints the time and how far the peak resident memory
// rose above the memory before the read. One case per run, so that the peak
// is that case's:
//   hostile_input_bench settings   a settings file of 3.5 million nested elements
//   hostile_input_bench datalog    a datalog of 10 MB of line feeds
//   hostile_input_bench stashlog   a month run over two day files of 10 MB of
//                                  line feeds each
// Beside the time on the clock it prints the processor time of the read (all
// threads), which other work on a busy machine does not inflate.

#include "archiverun.h"
#include "datalog.h"
#include "settingsstore.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <QFile>

#include <ctime>

namespace {

// A line "Name:   1234 kB" of /proc/self/status, in MB.
double statusMB(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Lets the peak resident memory start again from the memory now resident,
// so that generating the input does not count.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

class QuietReport : public stashlog::ArchiveReport {
public:
    void clearProtocol() override {}
    void protocol(const QString &line) override { last = line; }
    void processEvents() override {}
    QString last;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString which = app.arguments().value(1, QStringLiteral("datalog"));
    QTemporaryDir dir;
    QByteArray feeds(10 * 1000 * 1000, '\n');
    QString outcome;
    std::function<void()> run;

    if (which == QLatin1String("settings")) {
        const QString path = dir.filePath(QStringLiteral(".Lumora"));
        suite::writeFileBytes(path, R"(<?xml version="1.0"?><settings>)" + QByteArray("<a>").repeated(3500000));
        run = [&, path] {
            suite::SettingsStore store({{QStringLiteral("Root"), QString()}});
            store.setFileName(path);
            outcome = store.load().value(0).left(160);
        };
    } else if (which == QLatin1String("datalog")) {
        const QString path = dir.filePath(QStringLiteral("datalog.csv"));
        suite::writeFileBytes(path, feeds);
        run = [&, path] {
            try {
                dlconv::LoadDatalog(path);
                outcome = QStringLiteral("loaded");
            } catch (const suite::Error &e) {
                outcome = QStringLiteral("refused: ") + e.message().left(140);
            }
        };
    } else if (which == QLatin1String("stashlog")) {
        suite::writeFileBytes(dir.filePath(QStringLiteral("plant-240501000000")), feeds);
        suite::writeFileBytes(dir.filePath(QStringLiteral("plant-240502000000")), feeds);
        run = [&] {
            QuietReport report;
            const stashlog::ArchiveRunResult r =
                stashlog::runArchive({dir.path(), QStringLiteral("plant-"), QDate(2024, 7, 15)}, report);
            outcome = QStringLiteral("%1 month files, %2 data lines").arg(r.monthFiles).arg(r.dataLines);
        };
    } else {
        QTextStream(stderr) << "unknown case " << which << "\n";
        return 2;
    }

    feeds = QByteArray();
    resetPeak();
    const double beforeMB = statusMB("VmRSS:");
    QElapsedTimer timer;
    const std::clock_t cpuStart = std::clock();
    timer.start();
    run();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    QTextStream(stdout) << which << ": " << outcome << "\n"
                        << "  time                     " << QString::number(seconds, 'f', 3) << " s\n"
                        << "  processor time           " << QString::number(cpuSeconds, 'f', 3) << " s\n"
                        << "  peak memory above before " << QString::number(statusMB("VmHWM:") - beforeMB, 'f', 1)
                        << " MB (before " << QString::number(beforeMB, 'f', 1) << " MB)\n";
    return 0;
}
