#pragma once

#include "backupcommands.h"
#include "comparisonpage.h"
#include "daypage.h"
#include "evaluationpage.h"
#include "ftppage.h"
#include "monthpage.h"
#include "pagenavigator.h"
#include "settingspage.h"
#include "simulationpage.h"
#include "smallcommands.h"
#include "statisticspage.h"
#include "yearpage.h"

namespace Ui {
class TForm1;
}

// Each page's and command's own controls out of the one form. The callbacks
// of the structs are left to the wiring.
namespace windowcontrols {
SettingsPage::Controls settingsPage(Ui::TForm1 *ui);
ColorPage::Controls colorPage(Ui::TForm1 *ui);
FtpPage::Controls ftpPage(Ui::TForm1 *ui);
DayPage::Controls dayPage(Ui::TForm1 *ui);
MonthPage::PageControls monthPage(Ui::TForm1 *ui);
YearPage::PageControls yearPage(Ui::TForm1 *ui);
StatisticsPage::Controls statisticsPage(Ui::TForm1 *ui);
ComparisonPage::Controls comparisonPage(Ui::TForm1 *ui);
SimulationPage::Controls simulationPage(Ui::TForm1 *ui);
EvaluationPage::Controls evaluationPage(Ui::TForm1 *ui);
BackupCommands::Controls backupCommands(Ui::TForm1 *ui);
SmallCommands::Controls smallCommands(Ui::TForm1 *ui);
PageNavigator::Controls pageNavigator(Ui::TForm1 *ui);
} // namespace windowcontrols
