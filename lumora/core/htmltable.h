#pragma once

#include "evaluation.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace lumora {

// The yield table fills a fixed block of this many lines of the owner's HTML
// file, starting at a line the owner chooses.
inline constexpr int kYieldTableLines = 31;
// At least this many lines must follow the block, so that the page's end is
// never overwritten.
inline constexpr int kLinesAfterYieldTable = 3;

// A text as HTML character data or attribute value: "&", "<", ">", '"' and
// "'" as entities, every character outside ASCII as a numeric character
// reference, control characters dropped. The result is plain ASCII, so it
// fits the page whatever character set the page declares.
QString HtmlText(QStringView text);

// What the table shows besides the evaluation's totals.
struct YieldTableInput {
    QString programName;       // the executable's file name, without folder
    QString inverterID;        // identification as the reader found it
    QString specificYieldText; // the planned specific annual yield as typed
    QString htmlPath;          // the owner's HTML file (its name gives the images' names)
    QString lastSampleLine;    // the last sample line: its date and time stamp the day row
    EvaluationTotals totals;
};

// The 31 lines of the yield table.
QStringList HTMLYieldTable(const YieldTableInput &input);

// The two chart images beside the HTML file: its path without extension and
// "1.png" (day chart) or "2.png" (month chart).
QString ChartImagePath(const QString &htmlPath, int number);

// Replaces the lines at positions first .. first + 30 of the page with the
// table, when the page has more than first + 33 lines; the other lines keep
// their bytes. Returns false and leaves the page alone when it is too short.
bool InsertYieldTable(QList<QByteArray> &page, int first, const QStringList &table);

// Why the table does not fit a page of pageLines lines from line first on
// (counted from 0): the line is beyond the page's end, or too few lines
// follow it. Empty when it fits.
QString YieldTableMisfit(qsizetype pageLines, int first);

// The protocol line of a page that is left without its table, naming the
// page and the reason.
QString YieldTableNotWritten(const QString &htmlPath, const QString &reason);

} // namespace lumora
