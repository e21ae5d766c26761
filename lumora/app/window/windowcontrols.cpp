/*
 * Hands each page or command of the window a struct of pointers to the widgets it works with,
 * taken from the one form. The widgets stay with the form, so setupUi must have run before one of
 * these functions is called, and a struct is usable only as long as the form's widgets live.
 * Several widgets go into more than one struct, and a change made through one is seen through the
 * others. The functions keep no state, so their order does not matter.
 */
#include "windowcontrols.h"

#include "ui_mainwindow.h"

namespace windowcontrols {

// Some of these widgets also belong to a view: RadioGroup2 to the day page, CheckBox10 to the
// month, CheckBox7 to the year, rgAuswertung to the statistics, RadioGroup4 and RadioGroup5 to the
// comparison. Restoring a setting here therefore changes what those pages read.
SettingsPage::Controls settingsPage(Ui::TForm1 *ui)
{
    SettingsPage::Controls c;
    c.TrackBar1 = ui->TrackBar1;
    c.TrackBar2 = ui->TrackBar2;
    c.speArchPeriod = ui->speArchPeriod;
    c.spePeriod = ui->spePeriod;
    c.SpinEdit4 = ui->SpinEdit4;
    c.edHTMLzeile = ui->edHTMLzeile;
    c.StringGrid1 = ui->StringGrid1;
    c.LabeledEdit17 = ui->LabeledEdit17;
    c.LabeledEdit18 = ui->LabeledEdit18;
    c.LabeledEdit19 = ui->LabeledEdit19;
    c.edPasw = ui->edPasw;
    c.edHTMLpasw = ui->edHTMLpasw;
    c.deLocal = ui->deLocal;
    c.deServer = ui->deServer;
    c.edFilter = ui->edFilter;
    c.edPeak = ui->edPeak;
    c.edSpezJE = ui->edSpezJE;
    c.edVerg = ui->edVerg;
    c.edMinPower = ui->edMinPower;
    c.edServerName = ui->edServerName;
    c.edUser = ui->edUser;
    c.edFolder = ui->edFolder;
    c.edHTMLserver = ui->edHTMLserver;
    c.edHTMLuser = ui->edHTMLuser;
    c.edHTMLfolder = ui->edHTMLfolder;
    c.edHTMLfile = ui->edHTMLfile;
    c.edEuro = ui->edEuro;
    c.edKorrFak = ui->edKorrFak;
    c.CheckBox1 = ui->CheckBox1;
    c.cbActFTP = ui->cbActFTP;
    c.cbActFTPhtml = ui->cbActFTPhtml;
    c.cbSameAccount = ui->cbSameAccount;
    c.cbPassShow = ui->cbPassShow;
    c.cbPassShowHTML = ui->cbPassShowHTML;
    c.CheckBox7 = ui->CheckBox7;
    c.CheckBox8 = ui->CheckBox8;
    c.CheckBox10 = ui->CheckBox10;
    c.CheckBox12 = ui->CheckBox12;
    c.CheckBox13 = ui->CheckBox13;
    c.cbxSommerzeit = ui->cbxSommerzeit;
    c.deLocalButton = ui->deLocalButton;
    c.deServerButton = ui->deServerButton;
    c.cbPassivFTP = ui->cbPassivFTP;
    c.RadioGroup4 = ui->RadioGroup4;
    c.RadioGroup5 = ui->RadioGroup5;
    c.RadioGroup6 = ui->RadioGroup6;
    c.rgAuswertung = ui->rgAuswertung;
    c.btnEinlesen = ui->btnEinlesen;
    c.edVergLabel = ui->edVergLabel;
    c.RadioGroup2 = ui->RadioGroup2;
    return c;
}

ColorPage::Controls colorPage(Ui::TForm1 *ui)
{
    ColorPage::Controls c;
    // The position in the list is the button's number less one: ColorButton1 is at 0,
    // ColorButton20 at 19. Keep the numeric order, as the list carries no other link to the
    // numbers.
    c.buttons = {ui->ColorButton1,  ui->ColorButton2,  ui->ColorButton3,  ui->ColorButton4,  ui->ColorButton5,
                 ui->ColorButton6,  ui->ColorButton7,  ui->ColorButton8,  ui->ColorButton9,  ui->ColorButton10,
                 ui->ColorButton11, ui->ColorButton12, ui->ColorButton13, ui->ColorButton14, ui->ColorButton15,
                 ui->ColorButton16, ui->ColorButton17, ui->ColorButton18, ui->ColorButton19, ui->ColorButton20};
    c.btnColorsReset = ui->btnColorsReset;
    c.btnColorsSave = ui->btnColorsSave;
    c.btnColorsLoad = ui->btnColorsLoad;
    return c;
}

FtpPage::Controls ftpPage(Ui::TForm1 *ui)
{
    // Filled by position, so the order must match the members of FtpPage::Controls. cbPassivFTP
    // and SpinEdit4 are the settings page's widgets too.
    return {ui->Shape4, ui->SynMemo1, ui->cbPassivFTP, ui->SpinEdit4};
}

DayPage::Controls dayPage(Ui::TForm1 *ui)
{
    DayPage::Controls c;
    c.chTag = ui->chTag;
    c.cbAuswerteTag = ui->cbAuswerteTag;
    c.RadioGroup2 = ui->RadioGroup2;
    c.Shape1 = ui->Shape1;
    c.Shape2 = ui->Shape2;
    c.Shape3 = ui->Shape3;
    c.Label3 = ui->Label3;
    c.Label5 = ui->Label5;
    c.Label20 = ui->Label20;
    c.Label7 = ui->Label7;
    c.SpeedButton1 = ui->SpeedButton1;
    c.SpeedButton2 = ui->SpeedButton2;
    c.DateEdit1 = ui->DateEdit1;
    return c;
}

MonthPage::PageControls monthPage(Ui::TForm1 *ui)
{
    MonthPage::PageControls c;
    // Also filled by position: two widgets of one class swapped here would still compile.
    // SpeedButton4 comes before SpeedButton3 on purpose of the member order, not by number. The
    // closing {} leaves the last member empty.
    c.view = {ui->chMonat, ui->cbMonat, ui->SpeedButton4, ui->SpeedButton3, ui->CheckBox10, {}};
    c.Label9 = ui->Label9;
    c.Label42 = ui->Label42;
    c.Label11 = ui->Label11;
    c.Label21 = ui->Label21;
    c.Label13 = ui->Label13;
    return c;
}

YearPage::PageControls yearPage(Ui::TForm1 *ui)
{
    YearPage::PageControls c;
    // The same layout as the month view, with SpeedButton6 before SpeedButton5.
    c.view = {ui->chJahr, ui->cbJahr, ui->SpeedButton6, ui->SpeedButton5, ui->CheckBox7, {}};
    c.Label15 = ui->Label15;
    c.Label17 = ui->Label17;
    c.Label22 = ui->Label22;
    c.Label19 = ui->Label19;
    c.Label23 = ui->Label23;
    c.Label24 = ui->Label24;
    return c;
}

StatisticsPage::Controls statisticsPage(Ui::TForm1 *ui)
{
    StatisticsPage::Controls c;
    c.chStat = ui->chStat;
    c.rgAuswertung = ui->rgAuswertung;
    return c;
}

ComparisonPage::Controls comparisonPage(Ui::TForm1 *ui)
{
    // By position again. RadioGroup3 is shared with the backup commands and stays disabled from
    // the set-up until a pass has read files.
    return {ui->chSplw, ui->RadioGroup3, ui->RadioGroup4, ui->RadioGroup5, ui->cbxTagrot, ui->cbxTagblau};
}

SimulationPage::Controls simulationPage(Ui::TForm1 *ui)
{
    SimulationPage::Controls c;
    c.RadioGroup7 = ui->RadioGroup7;
    return c;
}

EvaluationPage::Controls evaluationPage(Ui::TForm1 *ui)
{
    // These are the selectors, the date field and the shapes of the day, month, year and
    // comparison pages, given here a second time, so the evaluation and those pages act on the
    // same widgets.
    EvaluationPage::Controls c;
    c.cbAuswerteTag = ui->cbAuswerteTag;
    c.cbxTagrot = ui->cbxTagrot;
    c.cbxTagblau = ui->cbxTagblau;
    c.cbMonat = ui->cbMonat;
    c.cbJahr = ui->cbJahr;
    c.DateEdit1 = ui->DateEdit1;
    c.Shape1 = ui->Shape1;
    c.Shape2 = ui->Shape2;
    c.Shape3 = ui->Shape3;
    c.Label39 = ui->Label39;
    c.Label35 = ui->Label35;
    c.Label34 = ui->Label34;
    c.Label37 = ui->Label37;
    c.Label32 = ui->Label32;
    c.Label30 = ui->Label30;
    return c;
}

BackupCommands::Controls backupCommands(Ui::TForm1 *ui)
{
    // Apart from cbAuswerteTag, these are widgets that the set-up disables, because they need read
    // lists.
    BackupCommands::Controls c;
    c.cbAuswerteTag = ui->cbAuswerteTag;
    c.btnArch = ui->btnArch;
    c.btnBackup = ui->btnBackup;
    c.btnSimu = ui->btnSimu;
    c.btnStarten = ui->btnStarten;
    c.RadioGroup3 = ui->RadioGroup3;
    return c;
}

SmallCommands::Controls smallCommands(Ui::TForm1 *ui)
{
    SmallCommands::Controls c;
    c.Label51 = ui->Label51;
    c.Label52 = ui->Label52;
    c.Label53 = ui->Label53;
    c.GroupBox1 = ui->GroupBox1;
    c.btnEinlesen = ui->btnEinlesen;
    c.btnClose = ui->btnClose;
    c.btnSave = ui->btnSave;
    c.btnLoad = ui->btnLoad;
    // Listed as 1, 4, 6 and then 2, 3, 5: first the button that comes first in the day, month and
    // year structs, then its partner.
    c.SpeedButton1 = ui->SpeedButton1;
    c.SpeedButton4 = ui->SpeedButton4;
    c.SpeedButton6 = ui->SpeedButton6;
    c.SpeedButton2 = ui->SpeedButton2;
    c.SpeedButton3 = ui->SpeedButton3;
    c.SpeedButton5 = ui->SpeedButton5;
    c.btnStarten = ui->btnStarten;
    c.btnBackup = ui->btnBackup;
    c.btnTag = ui->btnTag;
    c.btnAbout = ui->btnAbout;
    c.btnSimu = ui->btnSimu;
    c.btnArch = ui->btnArch;
    c.btnColorsReset = ui->btnColorsReset;
    c.btnColorsLoad = ui->btnColorsLoad;
    c.btnColorsSave = ui->btnColorsSave;
    c.btnSaveProt = ui->btnSaveProt;
    c.imgStrings = ui->imgStrings;
    c.GroupBox2 = ui->GroupBox2;
    c.deLocal = ui->deLocal;
    c.deLocalButton = ui->deLocalButton;
    c.deServer = ui->deServer;
    c.deServerButton = ui->deServerButton;
    c.edFilter = ui->edFilter;
    c.edUser = ui->edUser;
    return c;
}

PageNavigator::Controls pageNavigator(Ui::TForm1 *ui)
{
    // statisticsShown stays empty here. ShowPageHint tests it before the call, so the navigator
    // works until setStatisticsShown supplies it.
    PageNavigator::Controls c;
    c.pcMain = ui->pcMain;
    c.pcSettings = ui->pcSettings;
    return c;
}

} // namespace windowcontrols
