/*
 * Brings the window from a freshly built form to its start state in one pass through run(). The
 * order carries the data: the stored values go into the controls first, and the later steps read
 * them back from there, such as the data directory in deLocal, which decides the status text, the
 * read button and the start page. The lists are emptied on the way, so the commands that need them
 * start disabled. The hint comes last because it depends on the pages chosen.
 */
#include "windowsetup.h"

#include "appinfo.h"
#include "backupcommands.h"
#include "commandline.h"
#include "convert.h"
#include "datetime.h"
#include "ftppage.h"
#include "model.h"
#include "pagenavigator.h"
#include "protocolhighlighter.h"
#include "readers.h"
#include "readingcontroller.h"
#include "settingskeys.h"
#include "settingspage.h"
#include "settingsstore.h"
#include "statisticspage.h"
#include "texts.h"
#include "ui_mainwindow.h"
#include "windowservices.h"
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
    m_p.pageNavigator->ShowPageHint();
}

void WindowSetup::writeProtocolHeader()
{
    const Parts &f = m_p;
    f.ui->SynMemo1->clear();
    f.window->protocol(f.window->options().programPath + QStringLiteral("  ") + lumora::kVersionText);
    for (const QString &parameter : f.window->options().parameters)
        f.window->protocol(parameter);
    f.window->protocol(QStringLiteral("Start  : ")
                       + suite::formatDateTime(u"yyyy-mm-dd hh:nn:ss", suite::fromQDateTime(f.window->now())));
    f.window->protocol(QString());
}

void WindowSetup::resetViews()
{
    Ui::TForm1 *ui = m_p.ui;
    // 3. Selector placeholders.
    {
        // The placeholders are only text in the edit fields, not entries. The signals are blocked
        // so that no handler takes "Day" or "Month" for a selection.
        const QSignalBlocker b1(ui->cbAuswerteTag), b2(ui->cbMonat), b3(ui->cbJahr);
        ui->cbAuswerteTag->setEditText(QStringLiteral("Day"));
        ui->cbMonat->setEditText(QStringLiteral("Month"));
        ui->cbJahr->setEditText(QStringLiteral("Year"));
    }
    ui->DateEdit1->setEnabled(false);
    m_p.ftpPage->setDownloadRunCount(0);
    // 4. Texts; the simulation limit 70 %.
    ApplyWindowTexts(*ui, m_p.correctionItem);
    ui->RadioGroup7->setItemIndex(2);
    // 5. Fresh lists.
    m_p.model->clear();
    // 6.
    m_p.backupCommands->setRestoreMode(false);
    ui->cbxTagblau->setVisible(false);
}

void WindowSetup::restoreControls()
{
    const Parts &f = m_p;
    Ui::TForm1 *ui = f.ui;
    // 7. Stored values from DatawarehouseRoot to FTPReadTimeout.
    f.settingsPage->restoreStoredValues();
    // The controller puts this index back into RadioGroup6 when it refuses a click during a pass,
    // so it must match the restored type and not the initial 0.
    f.readingController->setInverterType(ui->RadioGroup6->itemIndex());
    // 8. Restoring a day file exists for the datawarehouse format only.
    ui->btnTag->setVisible(ui->RadioGroup6->itemIndex() == lumora::TypeTLXPro);
    // 9. FTP client.
    const int timeoutMs = ui->SpinEdit4->value() * 1000;
    // The one value serves for both timeouts: 30 in SpinEdit4 gives 30000 twice. It is read after
    // step 7, which restores the stored values.
    f.ftpPage->setClientOptions(ui->cbPassivFTP->isChecked(), timeoutMs, timeoutMs);
    // 10. Money labels; the day-view mode.
    ApplyMoneyLabels(*ui);
    ui->RadioGroup2->setItemIndex(suite::toInt(f.store->value(lumora::key::Tagesanzeige)));
    // 11. Month names as grid titles and protocol keywords.
    for (int month = 1; month <= 12; ++month) {
        // Months count from 1 and columns from 0, so month 12 titles column 11. The grid takes
        // ownership of each item, so nothing is deleted here.
        const QString name = suite::shortMonthName(month);
        ui->StringGrid1->setHorizontalHeaderItem(month - 1, new QTableWidgetItem(name));
        f.highlighter->addKeyword(name.toUpper());
    }
    // 12.
    f.statisticsPage->setSimulationShown(0);
    // 13. The remaining stored values.
    f.settingsPage->restoreRemainingValues();
}

void WindowSetup::showIdentity()
{
    const Parts &f = m_p;
    f.window->setStatusText(0, f.store->value(lumora::key::InverterName));
    f.window->setStatusText(1, f.store->value(lumora::key::InverterID));
    // A first text only: ShowPageHint replaces it at the end of run() unless the start page has no
    // hint, as with the comparison page.
    f.window->setStatusText(2, f.ui->deLocal->text());
    // Reads panel 1 back, so it must follow the line that sets it.
    f.mainWindow->setWindowTitle(lumora::res::capform + f.window->statusText(1));
}

void WindowSetup::setEnableStates()
{
    Ui::TForm1 *ui = m_p.ui;
    const QString dataDir = ui->deLocal->text();
    ui->btnEinlesen->setEnabled(!dataDir.isEmpty() && QFileInfo(dataDir).isDir());
    // The casts give the list one element type, which the loop needs to deduce it. showPassResult
    // enables the list commands again once a pass has read files.
    for (QWidget *w : {static_cast<QWidget *>(ui->btnSave), static_cast<QWidget *>(ui->btnBackup),
                       static_cast<QWidget *>(ui->btnSimu), static_cast<QWidget *>(ui->btnArch),
                       static_cast<QWidget *>(ui->btnStarten), static_cast<QWidget *>(ui->RadioGroup3)})
        w->setEnabled(false);
    // Looked for beside the program file, not in the data directory.
    ui->btnLoad->setEnabled(
        QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rawdata.csv"))).isFile());
}

void WindowSetup::choosePages()
{
    const Parts &f = m_p;
    Ui::TForm1 *ui = f.ui;
    // 17. The settings page shown last.
    ui->pcSettings->setCurrentIndex(suite::toInt(f.store->value(lumora::key::LastOptSheet)));
    // 18. Start page.
    int page = suite::toInt(f.store->value(lumora::key::LastTabSheet));
    // The later test wins: with both options set, the month page is opened, whatever page was
    // stored.
    if (f.window->options().options)
        page = PageNavigator::SettingsPage;
    if (f.window->options().month)
        page = PageNavigator::MonthPage;
    // Set before the check for an empty directory, so that forced detour is not remembered. With
    // page 3 stored and no directory, the settings page (5) is shown while 3 remains the page to
    // come back to.
    f.pageNavigator->setLastMainPage(page);
    const QString dataDir = ui->deLocal->text();
    if (dataDir.isEmpty()) {
        page = PageNavigator::SettingsPage;
        ui->pcSettings->setCurrentIndex(0);
    } else {
        *f.saveDialogDirectory = dataDir;
    }
    // Blocked so that no handler runs on this switch; run() calls ShowPageHint itself right
    // afterwards.
    const QSignalBlocker blocker(ui->pcMain);
    ui->pcMain->setCurrentIndex(page);
}
