#pragma once

#include "ftpsession.h"

#include <QString>
#include <QStringList>

#include <array>
#include <climits>

// The longest automatic reload period in minutes: its milliseconds still
// fit the timer.
inline constexpr int kLongestReloadPeriod = INT_MAX / 60000;

// The plant's settings as the settings page's controls hold them at the
// moment of the call. Texts come as typed, so that a value that does not
// convert fails where it is used, as it always has.
class PlantSettings {
public:
    virtual ~PlantSettings() = default;

    virtual QString dataDirectory() const = 0; // deLocal
    virtual QString fileFilter() const = 0;    // edFilter
    virtual int inverterType() const = 0;      // RadioGroup6
    virtual QString inverterTypeText() const = 0;
    virtual bool noReduction() const = 0; // CheckBox13
    virtual bool noFileList() const = 0;  // CheckBox12
    virtual int reloadPeriod() const = 0; // spePeriod, minutes
    virtual int archivePeriodDays() const = 0;

    virtual QString peakText() const = 0;          // edPeak
    virtual QString specificYieldText() const = 0; // edSpezJE
    virtual QString tariffText() const = 0;        // edVerg
    virtual QString currencyText() const = 0;      // edEuro
    virtual QString correctionText() const = 0;    // edKorrFak
    virtual QString minPowerText() const = 0;      // edMinPower
    // The twelve monthly target weights as the grid's cells hold them.
    virtual QStringList monthWeightCells() const = 0;
    virtual std::array<QString, 3> stringPeakTexts() const = 0;
    // Setting a string's peak power runs the edit's change handler, which
    // stores the three.
    virtual void setStringPeakText(int string, const QString &text) = 0;
    virtual bool showStrings() const = 0;      // CheckBox8
    virtual int smoothing() const = 0;         // TrackBar2
    virtual int histogramStep() const = 0;     // TrackBar1
    virtual bool noDaylightSaving() const = 0; // cbxSommerzeit

    virtual bool writePortalFiles() const = 0; // CheckBox1
    virtual QString htmlPath() const = 0;      // deServer
    virtual int htmlTableLine() const = 0;     // edHTMLzeile
    virtual QString htmlFileOnServer() const = 0;
    virtual bool datawarehouseFtpActive() const = 0; // cbActFTP
    virtual bool homepageFtpActive() const = 0;      // cbActFTPhtml
    virtual lumora::FtpAccount datawarehouseAccount() const = 0;
    virtual lumora::FtpAccount homepageAccount() const = 0;
};
