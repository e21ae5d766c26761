#pragma once

#include <QString>
#include <QStringList>

namespace lumora {

// What the about box tells: the program and its version, the author lines
// of the deployment, and the plant's inverter, peak power and tariff.
struct AboutInputs {
    QString programFileName; // without its directory
    QString versionText;     // "V4.6  04/2024"
    QStringList authorLines; // three lines: name, web address, e-mail
    QString inverterId;      // stored InverterID
    QString inverterName;    // stored InverterName
    QString peakPower;       // text of the peak-power edit (W)
    QString tariff;          // text of the feed-in tariff edit
    QString currency;        // text of the currency edit
};

// The about box's text, lines separated by a line feed.
QString AboutText(const AboutInputs &in);

} // namespace lumora
