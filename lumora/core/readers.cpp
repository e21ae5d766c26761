#include "readers.h"

#include <array>

namespace lumora {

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
