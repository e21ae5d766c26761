#pragma once

#include "samplelist.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

// What-if analysis of a power limit at the inverter: every sample is counted
// once as measured and once capped at the limit, and the energies are added
// per month. Archived days carry no samples and are not part of it.

// Number of limit choices (" 50%", " 60%", " 70%", " 80%").
constexpr int kSimulationLimitCount = 4;
// The analysis needs more samples than this.
constexpr int kSimulationMinimumSamples = 10;

// What the analysis reads of the window.
struct SimulationInput {
    QString peakText;   // plant peak power in W, must be an integer
    int limitIndex = 2; // chosen limit item, 0..3 for 50..80 %
    QString limitItem;  // the chosen item's text, e.g. " 70%"
    QString directory;  // the data directory the result file goes to
    QDate today;
};

// The limit in W for a plant peak power text and a limit item; throws
// suite::ConversionError when the text is no integer or no item is chosen.
double SimulationLimit(const QString &peakText, int limitIndex);

// The energies of one month in Wh, in the order of the samples.
struct SimulationMonth {
    QString key; // "YYYY-MM"
    double measured = 0;
    double capped = 0;
};

// The pass over the samples. When a sample line stops it (a P_AC or
// INTERVAL that is no integer, a line with too few fields), `error` holds
// the message, `complete` is false and only the months closed before that
// line are valid.
struct SimulationPass {
    QList<SimulationMonth> months;
    double measured = 0;     // Wh, all samples
    double capped = 0;       // Wh, all samples capped at the limit
    double maxDailyLoss = 0; // Wh, the largest loss of a single day
    bool complete = false;
    QString error;
};

// One pass over RawData lines in list order, capping every sample's power
// at limit (W).
SimulationPass RunSimulationPass(const SampleList &rawData, double limit);

// Texts of the analysis. Energies are written in kWh with 3 decimals,
// percentages with 2.
struct SimulationTexts {
    QString title;      // chart title: "Begrenzung 70% - Leistung begrenzt auf 3.500kW"
    QString protocol;   // the protocol line announcing the run
    QStringList header; // the result file's first three lines
};
SimulationTexts SimulationHeading(const QString &limitItem, double limit, const QDate &today);

// The protocol line when the limit cannot be set up: "InitError! Limit: 0W".
QString SimulationInitError(double limit);

// A result line of a month: "Jun 2023;612.345;598.001;2.34".
QString SimulationMonthLine(const SimulationMonth &month);
// The result text shown in the status bar: "Ertrag bei 70%-Regel: ...".
QString SimulationResultText(const QString &limitItem, const SimulationPass &pass);
// The file's last three lines: the "Total;" line, an empty line and the
// largest daily loss.
QStringList SimulationClosingLines(const SimulationPass &pass);
// All lines of the result file of a complete pass.
QStringList SimulationFileLines(const SimulationTexts &heading, const SimulationPass &pass);

// The result file: <directory>/<YYYYMMDD>_Analyse<limit digits>.csv; empty
// when there is no data directory (nothing is to be written then).
QString SimulationFileName(const QString &directory, const QString &limitItem, const QDate &today);

// A whole analysis, for the window to show step by step.
struct SimulationRun {
    // The limit could not be set up (the peak power is no integer): only
    // initError is set and nothing else is to be done.
    QString initError;
    double limit = 0; // W
    SimulationTexts heading;
    SimulationPass pass;
    // Set when the pass is complete.
    QString resultText;
    QStringList fileLines;
    QString fileName;
};
SimulationRun RunSimulation(const SampleList &rawData, const SimulationInput &input);

} // namespace lumora
