#pragma once

#include "model.h"
#include "reportsink.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace lumora {

// The yield correction "KorrE" in percent as typed (a "," counts as the
// decimal point); nullopt when the text is no number, which means no
// correction.
std::optional<double> ReadYieldCorrection(const QString &text);

// A day's yield y corrected by KorrE: y + Round(y * k / 100), the rounding
// to the nearest integer with halves to the even neighbour. Without a
// correction the yield stays as it is. Every view that shows yields uses it.
// Throws ConversionError when the corrected yield cannot be held in 64 bits.
qint64 CorrectedDayYield(qint64 yield, std::optional<double> korrE);
qint64 CorrectedDayYield(qint64 yield, const QString &korrEText);
// The same, or nothing when the corrected yield cannot be held in 64 bits.
std::optional<qint64> TryCorrectedDayYield(qint64 yield, std::optional<double> korrE);

// What the evaluation reads of the settings and controls.
struct EvaluationSettings {
    QString peakText;          // plant peak power in W, must be an integer
    QStringList monthWeights;  // the twelve monthly target weights, January first
    QString specificYieldText; // planned specific annual yield, kWh/kWp
    QString korrEText;         // yield correction in percent
    QString tariffText;        // feed-in tariff per kWh
    QString currencyText;      // currency symbol shown behind money values
    QString inverterName;      // as the reader found it (status panel 0)
    QString inverterID;        // as the reader found it (status panel 1)
    int downloadRunCount = 0;  // the month targets are logged only on the first runs
};

// Results of the passes over the day summaries and the samples, read by the
// portal files and the HTML table. Wh sums are 64-bit.
struct EvaluationTotals {
    int PlantPeakPower = 0;            // W
    qint64 TotalYield = 0;             // Wh, corrected, archived days and samples
    int DayCount = 0;                  // archived lines plus dates of the samples
    int PeakPowerMax = 0;              // W
    qint64 BestDayYield = 0;           // Wh
    qint64 LastDayYield = 0;           // Wh, corrected, last date of the samples
    int LastDayPeak = 0;               // W
    qint64 CurrentMonthYield = 0;      // Wh, month of the last date
    qint64 LastFullMonthYield = 0;     // Wh, latest finished month with a sample on every day
    double MonthTarget = 0;            // kWh, target of the month of the last date
    int DaysInLastYear = 365;          // length of the year of the last date
    double ProjectedSpecificYield = 0; // kWh/kWp
    double SpecificYieldTarget = 0;    // kWh/kWp as typed, 0 when it is no number
};

// The strings found producing in the newest sample above 100 W.
struct ActiveStrings {
    int count = 0;
    bool productiveSampleFound = false;
    // Per string: its marker takes the string's colour (true) or the default.
    std::array<bool, 3> active{false, false, false};
    // Per string: its peak-power edit is set to "0" (an inactive string of
    // the productive sample); edits of strings not touched keep their text.
    std::array<bool, 3> zeroPeak{false, false, false};
};

// The summary labels of the statistics page.
struct YieldLabels {
    QString strings;          // Label39 on the day page
    QString energy;           // Label35
    QString normalisedEnergy; // Label34
    QString peakPower;        // Label37
    QString money;            // Label32
    QString specificYield;    // Label30
};

struct EvaluationResult {
    // False when there were fewer than two samples: nothing else is set and
    // nothing of the window must change.
    bool ran = false;
    ActiveStrings strings;
    QStringList dayKeys;                     // sorted distinct dates of the samples
    QStringList monthKeys;                   // sorted distinct months of the summaries and the samples
    QStringList yearKeys;                    // sorted distinct years of the same
    QString shownDay, shownMonth, shownYear; // the newest of each, empty when none
    QString lastDate;                        // date of the last day closed by the sample pass
    QString lastSampleTime;                  // hh:mm of the last sample line
    EvaluationTotals totals;
    QStringList portalDayLines;   // newest first, every day of 2 Wh or more and the last day
    QStringList portalMonthLines; // newest first
    YieldLabels labels;
    // Protocol lines that follow the views' redraw.
    QStringList closingProtocol;
    // Settings the window stores.
    QString storedNumStrings, storedInverterName, storedInverterID;
};

// Points inside the evaluation where the window does its part, so that the
// order of the steps holds: the markers and the "base_vars.js" portal file
// come before the passes, the other portal files right after them.
struct EvaluationHooks {
    std::function<void(const EvaluationResult &)> afterActiveStrings;
    std::function<void(const EvaluationResult &)> afterPasses;
};

// The evaluation after a read: finds the active strings, rebuilds
// model.DayIndex, adds up the yields of the day summaries and the samples,
// and returns everything the window shows of it. RawData and DaysHist are
// only read. Bad lines are reported through the sink and skipped; a peak
// power that is no integer, or a first line whose month is no number, ends
// the evaluation with suite::ConversionError.
EvaluationResult EvaluateAndPublish(DataModel &model, const EvaluationSettings &settings, ReportSink &sink,
                                    const EvaluationHooks &hooks = {});

// Parts of the evaluation that other routines reuse.
ActiveStrings FindActiveStrings(const SampleList &rawData, ReportSink &sink);
// Target of month 1..12 in kWh; 0 when the weights add up to 0.
double MonthTargetKWh(double specificYieldTarget, int plantPeakPower, const QStringList &monthWeights, int month);
// "dd.mm.yy" of a date "YYYY-MM-DD".
QString PortalDate(QStringView date);
QString PortalDayLine(QStringView date, qint64 yield, int peak);
QString PortalMonthLine(QStringView date, qint64 yield);

} // namespace lumora
