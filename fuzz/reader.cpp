// One reader of an inverter export (FUZZ_INVERTER_TYPE) over the files of the
// input, samples dropped and kept alike:
// - each line the reader appends is a sample record of 16 fields, also when
//   the reader ends with an error;
// - it reads the same on one part as cut into parts (the TLX Pro reader
//   reads runs of files on all cores), messages and errors included;
// - the TLX Pro reader reads an ASCII file as its bytes: it reads the same
//   with every file decoded first;
// - its samples, saved as the raw state, load back as the same samples.

#include "errors.h"
#include "fuzzsupport.h"
#include "rawstate.h"
#include "readers.h"
#include "readtlxpro.h"

#include <QDir>

namespace {

struct Read {
    QStringList rawData;
    QStringList reported;
    QString error;
};

constexpr int kTlxPro = 0;

Read read(const QStringList &files, bool noReduction, const fuzz::Split &split, bool decoded = false)
{
    const fuzz::ScopedSplit cut(split);
    Read r;
    lumora::SampleList rawData;
    fuzz::RecordingSink sink;
    lumora::ReaderOptions options;
    options.noReduction = noReduction;
    try {
        if (decoded)
            lumora::ReadTLXProFilesInParts(files, rawData, sink, options, 1, lumora::TlxText::Decoded);
        else
            lumora::sampleReaderForType(FUZZ_INVERTER_TYPE)(files, rawData, sink, options);
    } catch (const suite::Error &e) {
        r.error = e.message();
    }
    r.rawData = rawData.toStringList();
    r.reported = sink.lines;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = fuzz::freshFolder();
    const QString input = folder + QStringLiteral("/input");
    QDir().mkpath(input);
    const QStringList files = fuzz::writeFiles(input, fuzz::splitFiles(data, size, QStringLiteral("day")));
    const fuzz::Split split = fuzz::splitOf(data, size);
    for (bool noReduction : {false, true}) {
        const Read one = read(files, noReduction, fuzz::kOnePart);
        fuzz::requireSampleRecords(one.rawData, "reader");
        const Read parts = read(files, noReduction, split);
        fuzz::require(one.error == parts.error, "the reader ends differently in parts",
                      fuzz::describe(split) + QStringLiteral(": \"") + one.error + QStringLiteral("\" against \"")
                          + parts.error + u'"');
        fuzz::require(one.rawData == parts.rawData, "the reader reads other samples in parts",
                      fuzz::describe(split) + u'\n' + fuzz::firstDifference(one.rawData, parts.rawData));
        fuzz::require(one.reported == parts.reported, "the reader reports otherwise in parts",
                      fuzz::describe(split) + u'\n' + fuzz::firstDifference(one.reported, parts.reported));

        if (FUZZ_INVERTER_TYPE == kTlxPro) {
            const Read decoded = read(files, noReduction, fuzz::kOnePart, true);
            fuzz::require(one.error == decoded.error, "the reader ends differently on the decoded text",
                          QStringLiteral("\"") + one.error + QStringLiteral("\" against \"") + decoded.error + u'"');
            fuzz::require(one.rawData == decoded.rawData, "the reader reads other samples from the decoded text",
                          fuzz::firstDifference(one.rawData, decoded.rawData));
            fuzz::require(one.reported == decoded.reported, "the reader reports otherwise from the decoded text",
                          fuzz::firstDifference(one.reported, decoded.reported));
        }

        // What the reader read is what the program saves as its raw state.
        const QString state = folder + (noReduction ? QStringLiteral("/kept") : QStringLiteral("/reduced"));
        QDir().mkpath(state);
        lumora::DataModel saved;
        saved.RawData = one.rawData;
        fuzz::QuietSink sink;
        fuzz::require(lumora::SaveRawData(saved, state, sink), "the raw state could not be saved");
        lumora::DataModel loaded;
        try {
            lumora::LoadRawData(loaded, state);
        } catch (const suite::Error &e) {
            fuzz::fail("a reader's samples saved as the raw state do not load", e.message());
        }
        fuzz::require(loaded.RawData == one.rawData, "a reader's samples load back as other samples",
                      fuzz::firstDifference(one.rawData, loaded.RawData.toStringList()));
    }
    return 0;
}
