#pragma once

#include "colorpage.h"
#include "plantsettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QToolButton;
class RadioGroup;
class WindowServices;
namespace lumora {
struct DataModel;
}
namespace suite {
class SettingsStore;
}

// The settings page: the settings file and the settings controls with their
// change handlers. Every handler puts its control's value into the store at
// once; the rest of the program reads the controls through PlantSettings.
// Restoring the stored values puts them also into the controls of the views
// that keep a setting (the normalised views, the comparison's quantities,
// the statistics view, the day view's mode).
class SettingsPage : public PlantSettings {
public:
    struct Controls {
        QSlider *TrackBar1 = nullptr;
        QSlider *TrackBar2 = nullptr;
        QSpinBox *speArchPeriod = nullptr;
        QSpinBox *spePeriod = nullptr;
        QSpinBox *SpinEdit4 = nullptr;
        QSpinBox *edHTMLzeile = nullptr;
        QTableWidget *StringGrid1 = nullptr;
        QLineEdit *LabeledEdit17 = nullptr;
        QLineEdit *LabeledEdit18 = nullptr;
        QLineEdit *LabeledEdit19 = nullptr;
        QLineEdit *edPasw = nullptr;
        QLineEdit *edHTMLpasw = nullptr;
        QLineEdit *deLocal = nullptr;
        QLineEdit *deServer = nullptr;
        QLineEdit *edFilter = nullptr;
        QLineEdit *edPeak = nullptr;
        QLineEdit *edSpezJE = nullptr;
        QLineEdit *edVerg = nullptr;
        QLineEdit *edMinPower = nullptr;
        QLineEdit *edServerName = nullptr;
        QLineEdit *edUser = nullptr;
        QLineEdit *edFolder = nullptr;
        QLineEdit *edHTMLserver = nullptr;
        QLineEdit *edHTMLuser = nullptr;
        QLineEdit *edHTMLfolder = nullptr;
        QLineEdit *edHTMLfile = nullptr;
        QLineEdit *edEuro = nullptr;
        QLineEdit *edKorrFak = nullptr;
        QCheckBox *CheckBox1 = nullptr;
        QCheckBox *cbActFTP = nullptr;
        QCheckBox *cbActFTPhtml = nullptr;
        QCheckBox *cbSameAccount = nullptr;
        QCheckBox *cbPassShow = nullptr;
        QCheckBox *cbPassShowHTML = nullptr;
        QCheckBox *CheckBox7 = nullptr;
        QCheckBox *CheckBox8 = nullptr;
        QCheckBox *CheckBox10 = nullptr;
        QCheckBox *CheckBox12 = nullptr;
        QCheckBox *CheckBox13 = nullptr;
        QCheckBox *cbxSommerzeit = nullptr;
        QToolButton *deLocalButton = nullptr;
        QToolButton *deServerButton = nullptr;
        QCheckBox *cbPassivFTP = nullptr;
        RadioGroup *RadioGroup4 = nullptr;
        RadioGroup *RadioGroup5 = nullptr;
        RadioGroup *RadioGroup6 = nullptr;
        RadioGroup *rgAuswertung = nullptr;
        QPushButton *btnEinlesen = nullptr;
        QLabel *edVergLabel = nullptr;
        RadioGroup *RadioGroup2 = nullptr;
    };

    SettingsPage(WindowServices &window, suite::SettingsStore &store, const lumora::DataModel &model,
                 const Controls &controls, const ColorPage::Controls &colorControls);
    ~SettingsPage();

    // Connects the change handlers of the settings controls.
    void connectHandlers();

    // Reads the settings file into the store and restores the window's size
    // and state (before the set-up that the user sees runs).
    void readSettingsFile();
    // Puts the stored values from DatawarehouseRoot to FTPReadTimeout into
    // their controls (set-up step 7).
    void restoreStoredValues();
    // Puts the remaining stored values into their controls: target weights,
    // string peak powers, colours, histogram step, smoothing, statistics
    // view, and the enable states of the homepage account (set-up steps 13
    // and 15).
    void restoreRemainingValues();
    // Writes the store to the settings file (when the window closes).
    void writeSettingsFile();

    ColorPage &colors() { return *m_colors; }

    // PlantSettings: the controls' values now.
    QString dataDirectory() const override;
    QString fileFilter() const override;
    int inverterType() const override;
    QString inverterTypeText() const override;
    bool noReduction() const override;
    bool noFileList() const override;
    int reloadPeriod() const override;
    int archivePeriodDays() const override;
    QString peakText() const override;
    QString specificYieldText() const override;
    QString tariffText() const override;
    QString currencyText() const override;
    QString correctionText() const override;
    QString minPowerText() const override;
    QStringList monthWeightCells() const override;
    std::array<QString, 3> stringPeakTexts() const override;
    void setStringPeakText(int string, const QString &text) override;
    bool showStrings() const override;
    int smoothing() const override;
    int histogramStep() const override;
    bool noDaylightSaving() const override;
    bool writePortalFiles() const override;
    QString htmlPath() const override;
    int htmlTableLine() const override;
    QString htmlFileOnServer() const override;
    bool datawarehouseFtpActive() const override;
    bool homepageFtpActive() const override;
    lumora::FtpAccount datawarehouseAccount() const override;
    lumora::FtpAccount homepageAccount() const override;

    // Change handlers that do more than store one value.
    void deLocalChange();
    void deServerChange();
    void CheckBox1Change();
    void spePeriodChange();
    void StringGrid1Click();
    void LabeledEdit17Change();
    void cbSameAccountChange();
    void cbPassShowChange();
    void cbPassShowHTMLChange();
    void edEuroChange();
    void CheckBox7Change();
    void CheckBox8Change();
    void CheckBox10Change();

    // Change handlers that store one value under one key.
    void TrackBar1Change();
    void TrackBar2Change();
    void edFilterChange();
    void edPeakChange();
    void edSpezJEChange();
    void edVergChange();
    void edMinPowerChange();
    void edServerNameChange();
    void edUserChange();
    void edPaswChange();
    void edFolderChange();
    void edHTMLserverChange();
    void edHTMLuserChange();
    void edHTMLpaswChange();
    void edHTMLfolderChange();
    void edHTMLfileChange();
    void edKorrFakChange();
    void edHTMLzeileChange();
    void speArchPeriodChange();
    void cbActFTPChange();
    void cbActFTPhtmlChange();
    void cbxSommerzeitChange();
    void CheckBox12Change();
    void CheckBox13Change();

    // The buttons of the directory and HTML-file edits.
    void deLocalButtonClick();
    void deServerButtonClick();

    // Redraws of views that other pages build; empty until those pages
    // connect them.
    std::function<void()> drawDayChartHook;
    std::function<void()> drawMonthChartHook;
    std::function<void()> drawYearChartHook;
    // Arms the automatic reload with a new period (minutes).
    std::function<void(int minutes)> armReloadPeriod;

    // Where the file dialog of the HTML-file edit starts.
    QString deServerInitialDir;

    // The directory and file dialogs; replaceable so that tests need no person.
    std::function<QString(const QString &title, const QString &start)> chooseDirectory;
    std::function<QString(const QString &title, const QString &start)> chooseHtmlFile;

private:
    void storeText(const QString &key, const QString &text);
    void storeBool(const QString &key, bool on);
    void storeInt(const QString &key, int value);

    WindowServices &m_window;
    suite::SettingsStore &m_store;
    const lumora::DataModel &m_model;
    Controls m_c;
    std::unique_ptr<ColorPage> m_colors;
    // Lines of reading the settings file, put into the protocol once the
    // set-up has written the protocol's header.
    QStringList m_pendingProtocol;
};
