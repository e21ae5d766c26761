#pragma once

#include "reportsink.h"
#include "samplelist.h"

#include <QStringList>

namespace lumora {

// What a reading pass hands every reader besides the files.
struct ReaderOptions {
    bool noReduction = false; // "Keine Datenreduktion": keep samples otherwise dropped
};

// A reader of one inverter export format: reads the given files (full paths,
// sorted, only the new ones of this pass) and appends one RawDataRecord line
// per measurement to rawData, in file order. It shows the inverter's type and
// identification in status panels 0 and 1 when the format carries them, sets
// the progress position to the index of each file read and lets pending
// events run after each file. An error that must end the pass is thrown
// (suite::Error); the lines appended before it stay.
using ReaderFunction = void (*)(const QStringList &files, QStringList &rawData, ReportSink &sink,
                                const ReaderOptions &options);

// The same reader appending to the program's compact sample list; the
// reading pass uses these.
using SampleReaderFunction = void (*)(const QStringList &files, SampleList &rawData, ReportSink &sink,
                                      const ReaderOptions &options);

// Input types, the item index of the inverter-type choice.
enum InverterType {
    TypeTLXPro = 0,
    TypeKaco = 1,
    TypeSunnyBoy = 2,
    TypeSMASpot = 3,
    TypeDWMigration = 4,
    InverterTypeCount = 5
};

// The reader of an inverter type; nullptr for a type without one.
ReaderFunction readerForType(int inverterType);
SampleReaderFunction sampleReaderForType(int inverterType);

// The readers, one source file each.
void ReadTLXProFiles(const QStringList &files, QStringList &rawData, ReportSink &sink, const ReaderOptions &options);
void ReadTLXProFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options);
// Kaco Powador: year, month and day files told apart by the length of their
// names; day energy integrated from power and interval, held to the month
// file's figure of the day.
void ReadKacoFiles(const QStringList &files, QStringList &rawData, ReportSink &sink, const ReaderOptions &options);
void ReadKacoFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options);
// SMA Sunny Boy and SMA Spot CSV exports.
void ReadSunnyBoyFiles(const QStringList &files, QStringList &rawData, ReportSink &sink, const ReaderOptions &options);
void ReadSunnyBoyFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options);
void ReadSMASpotFiles(const QStringList &files, QStringList &rawData, ReportSink &sink, const ReaderOptions &options);
void ReadSMASpotFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options);
// The datawarehouse's tab-separated export.
void ReadDWMigrationFiles(const QStringList &files, QStringList &rawData, ReportSink &sink,
                          const ReaderOptions &options);
void ReadDWMigrationFiles(const QStringList &files, SampleList &rawData, ReportSink &sink,
                          const ReaderOptions &options);

// The text with every double quote turned into a blank and without leading
// and trailing blanks and control characters: "\"SN 123\"" gives "SN 123".
QString StripQuotes(QStringView text);

} // namespace lumora
