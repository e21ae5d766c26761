/*
 * Four SettingsPage steps with empty bodies: calling them leaves the form unchanged.
 */
#include "settingspage.h"

#include "mainwindow.h"

void SettingsPage::readSettingsFile()
{
}

void SettingsPage::restoreStoredValues()
{
}

void SettingsPage::restoreRemainingValues()
{
}

void SettingsPage::writeSettingsFile()
{
}
