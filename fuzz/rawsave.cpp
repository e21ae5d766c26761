// The raw state and the backups written and read again, for a sample list
// and day summaries made of the input's lines (a file "hist" gives the day
// summaries, the rest the samples):
// - SaveRawData writes the pair (the summaries only when there are some);
//   when the files load, they load as the lists that were saved, and saving
//   what was loaded writes the very same bytes again;
// - SaveBackup writes the pair under yesterday's date; LoadBackup of it gives
//   the samples that were saved;
// - a load cut into parts gives what a load on one part gives.

#include "errors.h"
#include "fuzzsupport.h"
#include "rawstate.h"
#include "readingrun.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

QByteArray bytesOf(const QString &path)
{
    return QFileInfo(path).isFile() ? fuzz::readFile(path) : QByteArray("(no file)");
}

struct Loaded {
    bool loaded = false;
    QString error;
    QStringList rawData;
    QStringList daysHist;
};

// One load (the raw state's or a backup's) with the work cut as given.
Loaded load(const std::function<void(lumora::DataModel &)> &loader, const fuzz::Split &split)
{
    const fuzz::ScopedSplit cut(split);
    Loaded l;
    lumora::DataModel model;
    try {
        loader(model);
        l.loaded = true;
    } catch (const suite::Error &e) {
        l.error = e.message();
    }
    l.rawData = model.RawData.toStringList();
    l.daysHist = model.DaysHist;
    return l;
}

Loaded loadRawData(const QString &folder, const fuzz::Split &split)
{
    return load([&](lumora::DataModel &model) { lumora::LoadRawData(model, folder); }, split);
}

Loaded loadBackup(const QString &path, const fuzz::Split &split)
{
    return load([&](lumora::DataModel &model) { lumora::LoadBackup(model, path); }, split);
}

void requireSameLoad(const Loaded &one, const Loaded &parts, const fuzz::Split &split, const char *what)
{
    fuzz::require(one.loaded == parts.loaded && one.error == parts.error && one.rawData == parts.rawData
                      && one.daysHist == parts.daysHist,
                  what,
                  fuzz::describe(split) + QStringLiteral(": \"") + one.error + QStringLiteral("\" against \"")
                      + parts.error + QStringLiteral("\"\n") + fuzz::firstDifference(one.rawData, parts.rawData));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList samples;
    QStringList hist;
    for (const fuzz::InputFile &f : fuzz::splitFiles(data, size, QStringLiteral("samples"), 3))
        (f.name == QLatin1String("hist") ? hist : samples) += suite::splitLines(suite::decodeText(f.bytes));
    // Every sample the program holds begins with its date, never with a
    // byte order mark (which a file's first line gives up when it is read).
    if (!samples.isEmpty() && samples.first().startsWith(QChar(0xFEFF)))
        samples.first().remove(0, 1);
    // A backup needs more than a hundred samples.
    for (qsizetype n = samples.size(); n > 0 && samples.size() < lumora::kMinSamplesToSave;)
        samples += samples.mid(0, n);
    const fuzz::Split split = fuzz::splitOf(data, size);

    const QString root = fuzz::freshFolder();
    const QString first = root + QStringLiteral("/first");
    const QString second = root + QStringLiteral("/second");
    const QString dataDir = root + QStringLiteral("/data");
    for (const QString &dir : {first, second, dataDir})
        QDir().mkpath(dir);

    lumora::DataModel model;
    model.RawData = samples;
    model.DaysHist = hist;
    fuzz::QuietSink sink;
    fuzz::require(lumora::SaveRawData(model, first, sink), "the raw state could not be saved");
    const QString rawFile = QStringLiteral("/") + lumora::kRawDataFileName;
    const QString histFile = QStringLiteral("/") + lumora::kDaysHistFileName;
    fuzz::require(QFileInfo(first + histFile).isFile() == !hist.isEmpty(),
                  "the day summaries were saved without any, or not saved");

    const Loaded one = loadRawData(first, fuzz::kOnePart);
    requireSameLoad(one, loadRawData(first, split), split, "the saved raw state loads differently in parts");
    if (one.loaded) {
        fuzz::require(one.rawData == samples, "the saved samples load as other lines",
                      fuzz::firstDifference(samples, one.rawData));
        fuzz::require(one.daysHist == hist, "the saved day summaries load as other lines",
                      fuzz::firstDifference(hist, one.daysHist));
        lumora::DataModel again;
        again.RawData = one.rawData;
        again.DaysHist = one.daysHist;
        fuzz::require(lumora::SaveRawData(again, second, sink), "the loaded raw state could not be saved");
        fuzz::require(bytesOf(first + rawFile) == bytesOf(second + rawFile),
                      "the samples saved, loaded and saved again changed their bytes");
        fuzz::require(bytesOf(first + histFile) == bytesOf(second + histFile),
                      "the day summaries saved, loaded and saved again changed their bytes");
    }

    // Too few samples are no backup (and so none at all).
    if (samples.isEmpty())
        return 0;
    fuzz::require(lumora::SaveBackup(model, dataDir, sink), "the backup could not be saved");
    const QDate yesterday = sink.now().date().addDays(-1);
    const QString backup = lumora::BackupRawDataPath(dataDir, yesterday);
    fuzz::require(bytesOf(backup) == bytesOf(first + rawFile), "the backup's samples differ from the raw state's");
    const QString histBackup = lumora::BackupDaysHistPath(dataDir, yesterday);
    fuzz::require(QFileInfo(histBackup).isFile() == !hist.isEmpty()
                      && (hist.isEmpty() || bytesOf(histBackup) == bytesOf(first + histFile)),
                  "the backup's day summaries differ from the raw state's");
    const Loaded restored = loadBackup(backup, fuzz::kOnePart);
    requireSameLoad(restored, loadBackup(backup, split), split, "the backup loads differently in parts");
    // The raw state's load checks the summaries too, the backup's not.
    if (one.loaded)
        fuzz::require(restored.loaded, "the backup of samples that load as the raw state does not load",
                      restored.error);
    if (restored.loaded)
        fuzz::require(restored.rawData == samples, "the backup's samples load as other lines",
                      fuzz::firstDifference(samples, restored.rawData));
    return 0;
}
