// The archive's scan of day files: every summary it makes is a day-summary
// record of 5 fields, and only files it was given are complete.

#include "archive.h"
#include "errors.h"
#include "fuzzsupport.h"
#include "model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList files =
        fuzz::writeFiles(fuzz::freshFolder(), fuzz::splitFiles(data, size, QStringLiteral("plant-240517235500")));
    fuzz::QuietSink sink;
    lumora::ArchiveScan scan;
    try {
        // Every day counts as old (2099).
        scan = lumora::ScanDayFiles(
            files, QStringLiteral("100"), [] { return 73000.0; }, sink);
    } catch (const suite::Error &) {
        return 0;
    }
    for (const QString &line : scan.summaries)
        fuzz::require(line.count(u';') + 1 == lumora::record::HistFieldCount, "a day summary without 5 fields", line);
    for (const QString &path : scan.complete)
        fuzz::require(files.contains(path), "a complete file that was not scanned", path);
    return 0;
}
