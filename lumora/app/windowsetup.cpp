/*
 * Brings the window from its designed state to the one the user left, in numbered steps that build
 * on each other. Texts and neutral values come first, then the stored settings are put into the
 * controls, and the later steps read those controls instead of the settings: inverter type, FTP
 * timeout, data directory. Moving a step ahead of restoreControls would make it work with the
 * design's values.
 */
#include "windowsetup.h"

#include "appinfo.h"
#include "backupcommands.h"
#include "convert.h"
#include "datetime.h"
#include "ftppage.h"
#include "mainwindow.h"
#include "pagenavigator.h"
#include "protocolhighlighter.h"
#include "readingcontroller.h"
#include "settingspage.h"
#include "statisticspage.h"
#include "texts.h"
#include "ui_mainwindow.h"
#include "windowtexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

void WindowSetup::run()
{
    // 1. Qt's widgets are double-buffered already.
    writeProtocolHeader(); // 2.
    resetViews();          // 3. to 6.
    restoreControls();     // 7. to 13.
    showIdentity();        // 14.
    // 15. The homepage account fields follow cbSameAccount with the stored
    // values (settings page, step 13).
    setEnableStates(); // 16.
    choosePages();     // 17. and 18.
    // 19.
    m_form.ShowPageHint();
}

void WindowSetup::writeProtocolHeader()
{
    TForm1 &f = m_form;
    f.ui->SynMemo1->clear();
    f.protocol(f.Options.programPath + QStringLiteral("  ") + lumora::kVersionText);
    for (const QString &parameter : f.Options.parameters)
        f.protocol(parameter);
    // The time comes from the sink, so a replaced clock shows up here too. In this pattern mm is
    // the month and nn the minutes.
    f.protocol(QStringLiteral("Start  : ")
               + suite::formatDateTime(u"yyyy-mm-dd hh:nn:ss", suite::fromQDateTime(f.Sink.now())));
    f.protocol(QString());
}

void WindowSetup::resetViews()
{
    Ui::TForm1 *ui = m_form.ui;
    // 3. Selector placeholders.
    {
        // Setting the edit text would otherwise signal a change of selection and pass the
        // placeholder off as a chosen date. The blockers end with this scope.
        const QSignalBlocker b1(ui->cbAuswerteTag), b2(ui->cbMonat), b3(ui->cbJahr);
        ui->cbAuswerteTag->setEditText(QStringLiteral("Day"));
        ui->cbMonat->setEditText(QStringLiteral("Month"));
        ui->cbJahr->setEditText(QStringLiteral("Year"));
    }
    ui->DateEdit1->setEnabled(false);
    m_form.ftpPage->setDownloadRunCount(0);
    // 4. Texts; the simulation limit 70 %.
    ApplyWindowTexts(*ui, m_form.MenuItem3);
    // Follows the texts, and picks the third entry since the index counts from 0.
    ui->RadioGroup7->setItemIndex(2);
    // 5. Fresh lists.
    m_form.Model.clear();
    // 6.
    m_form.backupCommands->setRestoreMode(false);
    ui->cbxTagblau->setVisible(false);
}

void WindowSetup::restoreControls()
{
    TForm1 &f = m_form;
    Ui::TForm1 *ui = f.ui;
    // 7. Stored values from DatawarehouseRoot to FTPReadTimeout.
    f.settingsPage->restoreStoredValues();
    // Reads the group that step 7 has just restored, so it cannot move above it.
    f.readingController->setInverterType(ui->RadioGroup6->itemIndex());
    // 8. Restoring a day file exists for the datawarehouse format only.
    ui->btnTag->setVisible(ui->RadioGroup6->itemIndex() == lumora::TypeTLXPro);
    // 9. FTP client.
    const int timeoutMs = ui->SpinEdit4->value() * 1000;
    f.ftpPage->setClientOptions(ui->cbPassivFTP->isChecked(), timeoutMs, timeoutMs);
    // 10. Money labels; the day-view mode.
    ApplyMoneyLabels(*ui);
    ui->RadioGroup2->setItemIndex(suite::toInt(f.XMLPropStorage1.value(lumora::key::Tagesanzeige)));
    // 11. Month names as grid titles and protocol keywords.
    for (int month = 1; month <= 12; ++month) {
        const QString name = suite::shortMonthName(month);
        // Month 1 goes into column 0. The table takes ownership of the item, so it is not deleted
        // here.
        ui->StringGrid1->setHorizontalHeaderItem(month - 1, new QTableWidgetItem(name));
        f.SynAnySyn1->addKeyword(name.toUpper());
    }
    // 12.
    f.statisticsPage->setSimulationShown(0);
    // 13. The remaining stored values.
    f.settingsPage->restoreRemainingValues();
}

void WindowSetup::showIdentity()
{
    TForm1 &f = m_form;
    f.setStatusText(0, f.XMLPropStorage1.value(lumora::key::InverterName));
    f.setStatusText(1, f.XMLPropStorage1.value(lumora::key::InverterID));
    f.setStatusText(2, f.ui->deLocal->text());
    // Reads panel 1 back, so the inverter's ID must have been set above.
    f.setWindowTitle(lumora::res::capform + f.statusText(1));
}

void WindowSetup::setEnableStates()
{
    Ui::TForm1 *ui = m_form.ui;
    const QString dataDir = ui->deLocal->text();
    // Reading needs a directory that exists now; a stored path that has vanished or names a plain
    // file leaves the button disabled.
    ui->btnEinlesen->setEnabled(!dataDir.isEmpty() && QFileInfo(dataDir).isDir());
    // The casts give the list one element type, without which the loop would not compile.
    for (QWidget *w : {static_cast<QWidget *>(ui->btnSave), static_cast<QWidget *>(ui->btnBackup),
                       static_cast<QWidget *>(ui->btnSimu), static_cast<QWidget *>(ui->btnArch),
                       static_cast<QWidget *>(ui->btnStarten), static_cast<QWidget *>(ui->RadioGroup3)})
        w->setEnabled(false);
    // The raw state is looked for beside the executable, not in the data directory.
    ui->btnLoad->setEnabled(
        QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rawdata.csv"))).isFile());
}

void WindowSetup::choosePages()
{
    TForm1 &f = m_form;
    Ui::TForm1 *ui = f.ui;
    // 17. The settings page shown last.
    ui->pcSettings->setCurrentIndex(suite::toInt(f.XMLPropStorage1.value(lumora::key::LastOptSheet)));
    // 18. Start page.
    int page = suite::toInt(f.XMLPropStorage1.value(lumora::key::LastTabSheet));
    if (f.Options.options)
        page = PageNavigator::SettingsPage;
    // Tested last, so the month option wins when both are given.
    if (f.Options.month)
        page = PageNavigator::MonthPage;
    // Remembers the page before the check below, so a forced settings page is not recorded as the
    // last main page.
    f.pageNavigator->setLastMainPage(page);
    const QString dataDir = ui->deLocal->text();
    // Without a data directory the start page is overridden, even one chosen by option, and the
    // first settings tab replaces the one restored above.
    if (dataDir.isEmpty()) {
        page = PageNavigator::SettingsPage;
        ui->pcSettings->setCurrentIndex(0);
    } else {
        f.SaveDialog1Directory = dataDir;
    }
    // Keeps the tab widget's change signal from running its handlers during set-up.
    const QSignalBlocker blocker(ui->pcMain);
    ui->pcMain->setCurrentIndex(page);
}
