#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ColorPage;
class TForm1;

// The settings page: the settings file and the settings controls with their
// change handlers. Every handler puts its control's value into the store at
// once; the rest of the program reads the controls.
class SettingsPage {
public:
    explicit SettingsPage(TForm1 &form);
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

    // Where the file dialog of the HTML-file edit starts.
    QString deServerInitialDir;

    // The directory and file dialogs; replaceable so that tests need no person.
    std::function<QString(const QString &title, const QString &start)> chooseDirectory;
    std::function<QString(const QString &title, const QString &start)> chooseHtmlFile;

private:
    void storeText(const QString &key, const QString &text);
    void storeBool(const QString &key, bool on);
    void storeInt(const QString &key, int value);

    TForm1 &m_form;
    std::unique_ptr<ColorPage> m_colors;
    // Lines of reading the settings file, put into the protocol once the
    // set-up has written the protocol's header.
    QStringList m_pendingProtocol;
};
