#pragma once

#include "reportsink.h"
#include "samplelist.h"

#include <QString>
#include <QStringList>

namespace lumora {

// Writing a day of the sample list back as a datawarehouse day file, so that
// a day missing on the inverter's server can be put back from a backup.
struct RestoredDayConfig {
    QString dataDirectory;
    QString fileFilter;     // the file-name filter; without its last character it
                            // is the start of the file name ("user-*" gives "user-")
    QString account;        // datawarehouse FTP account, for the identification line
    QString inverterType;   // status panel 0
    QString inverterSerial; // status panel 1
};

// Full path of the restored file of a day (YYYY-MM-DD): the filter without its
// last character, the day as YYMMDD and "000000". Throws suite::FileError when
// the name would not be a plain file name of the data directory.
QString RestoredDayFileName(const RestoredDayConfig &config, const QString &day);

// The lines of the restored day file: the head of a datawarehouse day file,
// one data line per sample of the day in list order, the closing marker.
// Throws ConversionError when a sample field cannot be written.
QStringList BuildRestoredDayFile(const SampleList &rawData, const QString &day, const RestoredDayConfig &config);

// A day file of the day (YYYY-MM-DD) in the data directory other than the
// day's restored file: one the reading pass reads, or an archived one
// ("arch_" + a name of the filter), whose name gives the day. Its full path,
// or empty text when there is none.
QString DayFileOfDay(const RestoredDayConfig &config, const QString &day);

// Writes the restored day file (replacing one of the same name) and reports
// "<name> wiederhergestellt" in status panel 2 and the protocol. Returns the
// full path. Throws on failure; an older file of that name then stays.
// A day that has a day file in the data directory (DayFileOfDay) is not
// written: status panel 2 and the protocol read "Tag <day> nicht
// wiederhergestellt, Tagesdatei vorhanden: <file name>", and the result is
// empty text.
QString WriteRestoredDay(const SampleList &rawData, const QString &day, const RestoredDayConfig &config,
                         ReportSink &sink);

// The yield correction of one day: in every read day file whose path holds
// the filter (its first "*" removed) followed by the day as YYMMDD, E_DAY of
// the day's data lines is recomputed from P_AC and INTERVAL as a running sum
// over the files in list order, and the file is rewritten; every other line
// keeps its bytes. Nothing is done unless more than one file was read, and
// nothing but a message in status panel 2 and the protocol unless the day is
// a complete key YYYY-MM-DD of a real date.
// Throws ConversionError on a P_AC or INTERVAL that is not an integer: files
// finished before stay rewritten, the current one is not written.
struct YieldCorrectionResult {
    QStringList correctedFiles;
};
YieldCorrectionResult CorrectDayYield(const QStringList &readFileList, const QString &fileFilter, const QString &day,
                                      ReportSink &sink);

} // namespace lumora
