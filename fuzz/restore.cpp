// The restore writer: a day of the sample list written back as a day file
// whose name is built from the file-name filter. Input: the filter on the
// first line, the day on the second, sample lines after them.
// - The file lands directly in the data directory under the name
//   RestoredDayFileName gives, or the writer fails and writes nothing, or
//   the day has a day file there (DayFileOfDay) and nothing is written;
// - nothing else changes, in the data directory or beside it;
// - the file holds the lines BuildRestoredDayFile gives.

#include "dayrestore.h"
#include "errors.h"
#include "fuzzsupport.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Every file below a folder with its bytes, by path relative to it.
QStringList tree(const QString &folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                   QDir::Name)) {
        if (info.isDir() && !info.isSymLink()) {
            for (const QString &inner : tree(info.filePath()))
                out.append(info.fileName() + u'/' + inner);
        } else {
            out.append(info.fileName() + QStringLiteral(" ")
                       + QString::fromLatin1(fuzz::readFile(info.filePath()).toPercentEncoding()));
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines =
        suite::splitLines(suite::decodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
    if (lines.size() < 2)
        return 0;
    const QString root = fuzz::freshFolder();
    const QString dataDir = root + QStringLiteral("/data");
    QDir().mkpath(dataDir);
    QDir().mkpath(root + QStringLiteral("/beside"));
    fuzz::writeFile(dataDir + QStringLiteral("/plant-240517235500"), "[wr]\n");
    fuzz::writeFile(root + QStringLiteral("/beside/plant-240517000000"), "[wr]\n");

    lumora::RestoredDayConfig config;
    config.dataDirectory = dataDir;
    config.fileFilter = lines[0];
    config.account = QStringLiteral("plant");
    config.inverterType = QStringLiteral("TLX Pro 10k");
    config.inverterSerial = QStringLiteral("139F1234AB");
    const QString day = lines[1];
    const lumora::SampleList rawData = lines.mid(2);

    const QStringList before = tree(root);
    fuzz::QuietSink sink;
    QString written;
    try {
        written = lumora::WriteRestoredDay(rawData, day, config, sink);
    } catch (const suite::Error &) {
        fuzz::require(tree(root) == before, "a restore that failed changed files",
                      fuzz::firstDifference(before, tree(root)));
        return 0;
    }
    if (written.isEmpty()) {
        fuzz::require(!lumora::DayFileOfDay(config, day).isEmpty(), "a day without a day file was not restored");
        fuzz::require(tree(root) == before, "a restore refused for a present day file changed files",
                      fuzz::firstDifference(before, tree(root)));
        return 0;
    }
    fuzz::require(written == lumora::RestoredDayFileName(config, day), "the restored day has another name", written);
    fuzz::require(lumora::DayFileOfDay(config, day).isEmpty(), "a day was restored beside its own day file", written);
    const QFileInfo file(written);
    fuzz::require(file.isFile() && !file.isSymLink() && file.absolutePath() == QDir(dataDir).absolutePath(),
                  "the restored day is not a file of the data directory", written);
    fuzz::require(suite::readTextLines(written) == lumora::BuildRestoredDayFile(rawData, day, config),
                  "the restored day file holds other lines", written);
    QStringList expected = before;
    const QString relative = QStringLiteral("data/") + file.fileName() + QStringLiteral(" ");
    expected.removeIf([&](const QString &entry) { return entry.startsWith(relative); });
    expected.append(relative + QString::fromLatin1(fuzz::readFile(written).toPercentEncoding()));
    expected.sort();
    QStringList after = tree(root);
    after.sort();
    fuzz::require(after == expected, "the restore changed another file", fuzz::firstDifference(expected, after));
    return 0;
}
