// One reader of an inverter export (FUZZ_INVERTER_TYPE) over the files of the
// input: whatever the files hold, each line the reader appends is a sample
// record of 16 fields, also when the reader ends with an error.

#include "errors.h"
#include "fuzzsupport.h"
#include "readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const lumora::ReaderFunction read = lumora::readerForType(FUZZ_INVERTER_TYPE);
    const QStringList files =
        fuzz::writeFiles(fuzz::freshFolder(), fuzz::splitFiles(data, size, QStringLiteral("day")));
    fuzz::QuietSink sink;
    // Both ways of the drop rule: samples kept and samples reduced.
    for (bool noReduction : {false, true}) {
        QStringList rawData;
        lumora::ReaderOptions options;
        options.noReduction = noReduction;
        try {
            read(files, rawData, sink, options);
        } catch (const suite::Error &) {
        }
        fuzz::requireSampleRecords(rawData, "reader");
    }
    return 0;
}
