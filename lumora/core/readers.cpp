#include "readers.h"

#include <array>
#include <utility>

namespace lumora {

namespace {

// Each reader's form for a plain list of strings: the samples read, also
// those before an error, are appended to it.
template <SampleReaderFunction read>
void intoPlainList(const QStringList &files, QStringList &rawData, ReportSink &sink, const ReaderOptions &options)
{
    SampleList samples;
    try {
        read(files, samples, sink, options);
    } catch (...) {
        rawData.append(samples.toStringList());
        throw;
    }
    rawData.append(samples.toStringList());
}

} // namespace

#define LUMORA_PLAIN_LIST_READER(name)                                                                                 \
    void name(const QStringList &files, QStringList &rawData, ReportSink &sink, const ReaderOptions &options)          \
    {                                                                                                                  \
        intoPlainList<static_cast<SampleReaderFunction>(&name)>(files, rawData, sink, options);                        \
    }
LUMORA_PLAIN_LIST_READER(ReadTLXProFiles)
LUMORA_PLAIN_LIST_READER(ReadKacoFiles)
LUMORA_PLAIN_LIST_READER(ReadSunnyBoyFiles)
LUMORA_PLAIN_LIST_READER(ReadSMASpotFiles)
LUMORA_PLAIN_LIST_READER(ReadDWMigrationFiles)
#undef LUMORA_PLAIN_LIST_READER

SampleReaderFunction sampleReaderForType(int inverterType)
{
    static const std::array<SampleReaderFunction, InverterTypeCount> table = {
        &ReadTLXProFiles, &ReadKacoFiles, &ReadSunnyBoyFiles, &ReadSMASpotFiles, &ReadDWMigrationFiles,
    };
    if (inverterType < 0 || inverterType >= InverterTypeCount)
        return nullptr;
    return table[size_t(inverterType)];
}

ReaderFunction readerForType(int inverterType)
{
    // Indexed by the inverter type; a format whose reader is not there yet
    // has no entry.
    static const std::array<ReaderFunction, InverterTypeCount> table = {
        &ReadTLXProFiles,      // Danfoss TLX Pro
        &ReadKacoFiles,        // Kaco Powador
        &ReadSunnyBoyFiles,    // SMA Sunny Boy
        &ReadSMASpotFiles,     // SMA Spot
        &ReadDWMigrationFiles, // Danfoss DW Migration
    };
    if (inverterType < 0 || inverterType >= InverterTypeCount)
        return nullptr;
    return table[size_t(inverterType)];
}

} // namespace lumora
