// The archive of day files on a data directory made of the input's files
// (without FTP; the filter is the first file's name up to its first "-" and
// "*", as "plant-*"; days older than ten days before 2024-06-15 are old):
// - every file keeps its bytes, under its own name or, archived, under
//   "arch_" and its name, never both; the archived names are the files
//   renamed;
// - the summary file "arch_days_hist.csv" holds the lines it held before and
//   then the new summaries, each of 5 fields, and the day summaries in memory
//   are its lines;
// - no other file is made or changed.

#include "archive.h"
#include "fuzzsupport.h"
#include "readingrun.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

QHash<QString, QByteArray> filesOf(const QString &folder)
{
    QHash<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, fuzz::readFile(dir.filePath(name)));
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<fuzz::InputFile> input = fuzz::splitFiles(data, size, QStringLiteral("plant-240517235500"));
    const QString folder = fuzz::freshFolder();
    fuzz::writeFiles(folder, input);
    const QString summaryPath = folder + u'/' + lumora::kDaysHistFileName;
    const QStringList oldSummaries =
        QFileInfo(summaryPath).isFile() ? suite::readTextLines(summaryPath) : QStringList();
    const QHash<QString, QByteArray> before = filesOf(folder);

    const qsizetype dash = input.first().name.indexOf(u'-');
    lumora::ArchiveConfig config;
    config.dataDirectory = folder;
    config.fileFilter = (dash > 0 ? input.first().name.left(dash + 1) : QStringLiteral("plant-")) + u'*';
    config.archivePeriodDays = 10;
    config.minPowerText = QStringLiteral("100");
    config.inverterType = 0;
    config.ftpAllowed = false;
    lumora::DataModel model;
    lumora::FtpClient client;
    fuzz::QuietSink sink;
    const lumora::ArchiveResult result = lumora::ArchiveDayFiles(config, model, client, sink, {});

    const QHash<QString, QByteArray> after = filesOf(folder);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() == lumora::kDaysHistFileName)
            continue;
        const QString archived = QStringLiteral("arch_") + it.key();
        const bool kept = after.contains(it.key());
        const bool moved = !before.contains(archived) && after.contains(archived);
        fuzz::require(kept != moved, "a day file is gone, or there twice", it.key());
        fuzz::require(after.value(kept ? it.key() : archived) == it.value(), "a day file changed its bytes", it.key());
        fuzz::require(result.archived.contains(it.key()) == moved, "the archived names are not the files renamed",
                      it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const bool renamed = it.key().startsWith(QLatin1String("arch_")) && result.archived.contains(it.key().mid(5));
        fuzz::require(before.contains(it.key()) || renamed || it.key() == lumora::kDaysHistFileName,
                      "the archive made a file", it.key());
    }
    for (const QString &line : result.summaries)
        fuzz::require(line.count(u';') + 1 == lumora::record::HistFieldCount, "a day summary without 5 fields", line);
    if (!result.failed && result.started) {
        const QStringList summaries = oldSummaries + result.summaries;
        const QStringList saved =
            QFileInfo(summaryPath).isFile() ? suite::readTextLines(summaryPath) : QStringList();
        fuzz::require(saved == summaries, "the summary file is not its old lines and the new summaries",
                      fuzz::firstDifference(summaries, saved));
        fuzz::require(model.DaysHist == summaries, "the day summaries in memory are not the summary file's",
                      fuzz::firstDifference(summaries, model.DaysHist));
    }
    return 0;
}
