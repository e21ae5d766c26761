#pragma once

#include "reportsink.h"
#include "samplelist.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace lumora {

// The import files of the online yield portal: four JavaScript files, one
// statement per line, with the variable names the portal reads. They lie
// beside the owner's HTML file and are uploaded with it.
inline const QString kPortalBaseVarsFile = QStringLiteral("base_vars.js");
inline const QString kPortalMonthsFile = QStringLiteral("months.js");
inline const QString kPortalDaysFile = QStringLiteral("days_hist.js");
inline const QString kPortalMinutesFile = QStringLiteral("min_day.js");

// The portal shows at most this many days unless all are asked for.
inline constexpr int kPortalDayLimit = 31;

// A text as the inside of a JavaScript string literal in double quotes:
// backslash, quote, control characters and the two JavaScript line
// separators escaped, so that text from the inverter's files cannot end the
// string or the statement.
QString JsStringText(QStringView text);

// The folder of the HTML file: its path up to and including the last "/";
// empty when the path holds no folder.
QString PublishFolder(const QString &htmlPath);

// What the plant constants of "base_vars.js" are made of.
struct PortalPlant {
    QString peakText;          // the peak power text as typed, W
    int plantPeakPower = 0;    // the same as integer
    QStringList monthWeights;  // the twelve target weights, January first
    QString specificYieldText; // planned specific annual yield, kWh/kWp
    int inverterType = 0;      // 0 TLX Pro, 1 Kaco, 2 Sunny Boy, 3 SMA Spot, 4 DW Migration
    QString inverterTypeText;  // the input type's caption
    QString inverterID;        // identification as the reader found it
    QString inverterName;      // name as the reader found it
    int activeStringCount = 0; // 0 to 3
};

// The nineteen lines of "base_vars.js".
QStringList PortalBaseVars(const PortalPlant &plant);

// The minute line of one sample line; throws suite::Error when the line has
// too few fields, a time shorter than five characters or a number that does
// not convert.
QString PortalMinuteLine(QStringView sample, int activeStringCount);

// The minute lines of today's samples at 5-minute steps, newest first: the
// samples are walked from the last towards the first, up to the first one of
// another date. A bad line is reported ("(3) Eingabedatei defekt, Zeile " and
// its number from 1) and skipped.
QStringList PortalMinuteLines(const SampleList &rawData, int activeStringCount, const QDate &today, ReportSink &sink);

// The lines of "days_hist.js": the newest 31 day lines, or all of them with
// the option "sendall".
QStringList PortalDayFileLines(const QStringList &portalDayLines, bool sendAll);

// Where and whether the portal files are written.
struct PortalFilesConfig {
    QString htmlPath;        // the owner's HTML file; nothing is written when empty
    bool writeFiles = false; // the portal files are switched on
    bool sendAll = false;    // option "sendall"
};

// Writes "base_vars.js" unless it exists already. Returns the paths for the
// upload list: the file when it was written now, or when it exists and no
// upload of its present content is remembered (UploadPending). A file whose
// write failed is not returned.
QStringList WritePortalBaseVars(const PortalFilesConfig &config, const PortalPlant &plant, ReportSink &sink);

// Writes "months.js", "days_hist.js" and, when today has samples,
// "min_day.js". Returns the paths written, in that order.
QStringList WritePortalFiles(const PortalFilesConfig &config, const QStringList &portalMonthLines,
                             const QStringList &portalDayLines, const SampleList &rawData, int activeStringCount,
                             const QDate &today, ReportSink &sink);

// Writes one publishing file whole. A failure is reported through the sink as
// the file name, a blank and "Speichern nicht möglich!"; returns whether the
// file was written.
bool WritePublishedFile(const QString &path, const QStringList &lines, ReportSink &sink);

} // namespace lumora
