// The archive tool's month run over the day files of the input (names such
// as "plant-240517120000"; the mask is the first name up to its first "-"):
// - it merges or reports, and never crashes;
// - a month file holds the six header lines, then the data lines (longer
//   than 100 characters, without "INT") of the month's day files in the
//   run's order (names sorted without regard to case), each with its bytes,
//   then "[wr_ende]": no line is lost, added or changed;
// - a month comes from a run of day files that starts with day 01.

#include "archiverun.h"
#include "dayfilenames.h"
#include "fuzzsupport.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

class QuietReport : public stashlog::ArchiveReport {
public:
    void clearProtocol() override {}
    void protocol(const QString &) override {}
    void processEvents() override {}
};

QString printable(const QList<QByteArray> &lines, qsizetype at)
{
    return at < lines.size() ? QString::fromLatin1(lines[at].left(200).toPercentEncoding()) : QStringLiteral("(none)");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<fuzz::InputFile> files = fuzz::splitFiles(data, size, QStringLiteral("plant-240517120000"));
    const QString folder = fuzz::freshFolder();
    fuzz::writeFiles(folder, files);
    const qsizetype dash = files.first().name.indexOf(u'-');
    stashlog::ArchiveRunConfig config;
    config.dataDir = folder;
    config.mask = dash > 0 ? files.first().name.left(dash + 1) : QStringLiteral("plant-");
    config.today = QDate(2025, 7, 15);
    QuietReport report;
    const stashlog::ArchiveRunResult result = stashlog::runArchive(config, report);

    // The runs of day files of one month, in the order the tool reads them.
    QStringList paths = stashlog::findDayFiles(folder, config.mask);
    std::stable_sort(paths.begin(), paths.end(),
                     [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    struct Run {
        QString month;
        bool startsWithFirstDay = false;
        QList<QByteArray> dataLines;
    };
    QList<Run> runs;
    for (const QString &path : paths) {
        const QString month = stashlog::GetMonthKey(path, config.today);
        if (runs.isEmpty() || runs.last().month != month)
            runs.append(Run{month, stashlog::GetDayKey(path) == QLatin1String("01"), {}});
        for (const QByteArray &line : suite::splitByteLines(fuzz::readFile(path)))
            if (line.size() > 100 && !line.contains("INT"))
                runs.last().dataLines.append(line);
    }

    const QDir arc(folder + QStringLiteral("/arc"));
    qint64 dataLines = 0;
    for (const QString &name : arc.entryList(QDir::Files)) {
        fuzz::require(name.startsWith(QLatin1String("Stashlog_")) && name.endsWith(QLatin1String(".csv")),
                      "the archive folder holds another file", name);
        const QString month = name.mid(9, name.size() - 13);
        // A later run of the same month replaces the file of an earlier one.
        const Run *written = nullptr;
        for (const Run &run : runs)
            if (run.month == month && run.startsWithFirstDay)
                written = &run;
        fuzz::require(written != nullptr, "a month file of no month that starts with day 01", name);
        QList<QByteArray> expected;
        stashlog::AddArchiveHeader(expected, month);
        expected += written->dataLines;
        expected.append("[wr_ende]");
        const QList<QByteArray> lines = suite::splitByteLines(fuzz::readFile(arc.filePath(name)));
        for (qsizetype i = 0; i < std::max(lines.size(), expected.size()); ++i)
            fuzz::require(i < lines.size() && i < expected.size() && lines[i] == expected[i],
                          "a month file does not hold its month's data lines",
                          QStringLiteral("%1 line %2: %3 against %4")
                              .arg(name)
                              .arg(i + 1)
                              .arg(printable(lines, i), printable(expected, i)));
        dataLines += lines.size() - 7;
    }
    // A month written twice counts twice in the run, once on disk.
    if (!result.failed)
        fuzz::require(result.dataLines >= dataLines, "the run counts fewer data lines than it wrote",
                      QStringLiteral("%1 against %2").arg(result.dataLines).arg(dataLines));
    return 0;
}
