#pragma once

class TForm1;

// The settings page: the settings file and the settings controls with their
// change handlers.
class SettingsPage {
public:
    explicit SettingsPage(TForm1 &form) : m_form(form) {}

    // Reads the settings file into the store (before the set-up that the
    // user sees runs).
    void readSettingsFile();
    // Puts the stored values from DatawarehouseRoot to FTPReadTimeout into
    // their controls (set-up step 7).
    void restoreStoredValues();
    // Puts the remaining stored values into their controls: target weights,
    // string peak powers, colours, histogram step, smoothing, statistics
    // view (set-up step 13).
    void restoreRemainingValues();
    // Writes the store to the settings file (when the window closes).
    void writeSettingsFile();

private:
    TForm1 &m_form;
};
