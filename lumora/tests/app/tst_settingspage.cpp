/*
 * Drives the settings page through its own controls and checks where each value ends up: in the
 * store XMLPropStorage1, in the settings file and in the controls of the window opened next. An
 * edit reaches the store at once, closing the window writes the store to the file, and show()
 * reads the file back. A test that needs a certain stored state therefore writes the file after
 * the WindowFixture is built and before show() is called. Each test builds its own fixture, so no
 * settings pass from one test to another.
 */
#include "colorpage.h"
#include "fullfilesystem.h"
#include "schemecolor.h"
#include "settingspage.h"
#include "windowfixture.h"

#include <QtTest>

using lumora::test::WindowFixture;
namespace key = lumora::key;

namespace {

// The tests call this only once a WindowFixture exists, because they expect the path to lie in
// that fixture's home folder.
QString settingsFile()
{
    return suite::SettingsStore::defaultFileName();
}

// A file that cannot be opened gives the same empty result as an empty one, so a check that some
// text is absent proves nothing unless another check shows that the file had content.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure QVERIFY leaves only this helper: the test counts as failed, but the calling test
    // function runs on. The file is flushed and closed when f goes out of scope, so the bytes are
    // on disk once the helper returns.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Closes the window (which writes the settings file) and opens a new one
// on the same home folder, as a restart of the program does.
void restart(WindowFixture &f)
{
    // The close has to come first, since the new window can only read what the old one has
    // written. Assigning the new form destroys the old one, so references taken from f.ui() or
    // f.window() before this call must be fetched again afterwards.
    f.form->close();
    f.form = std::make_unique<TForm1>(QStringList{QStringLiteral("/opt/lumora/Lumora")});
    f.show();
}

// A settings file written under the given key string, with these values.
void writeStoredValues(const QString &keyString, const QList<std::pair<QString, QString>> &values)
{
    // The store is given no file name, so it writes the default file, the one that the window
    // reads in show(). Under "Test-Key-4711" the window can read encrypted values back; under a
    // different key string it cannot.
    suite::SettingsStore store(lumora::settingDefinitions());
    store.setKeyString(keyString);
    for (const auto &[k, v] : values)
        store.setValue(k, v);
    store.save();
}

// The weights stand in row 1. A cell without an item gives an empty string, so the list has 12
// entries in either case and a comparison shows which cell is missing.
QStringList gridWeights(WindowFixture &f)
{
    QStringList cells;
    for (int c = 0; c < 12; ++c) {
        const QTableWidgetItem *item = f.ui().StringGrid1->item(1, c);
        cells << (item ? item->text() : QString());
    }
    return cells;
}

QString protocolText(WindowFixture &f)
{
    return f.ui().SynMemo1->toPlainText();
}

} // namespace

// QtTest runs the private slots as separate tests. The slot ending in _data is not a test: it
// supplies the rows for the slot of the same name without that ending.
class TestSettingsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartShowsTheDefaults();
    void allKeysSurviveARestart();
    void passwordsNeverStandInTheFileInClear();
    void valuesUnderAnotherKeyStringReadAsEmpty();
    void damagedFileIsMovedAside();
    void sameAccountCopiesAndKeeps();
    void statisticsViewAtStart_data();
    void statisticsViewAtStart();
    void bothStringPeakFormsRestoreTheSameEdits();
    void targetWeightsWithElevenItemsKeepTheGrid();
    void htmlFileAndPortalFiles();
    void currencyRelabelsTheTariff();
    void reloadPeriodBeforeAnyData();
    void passwordsShownOnlyOnRequest();
    void fullDiskKeepsTheSettingsFileAndSaysSo();
    void screenshots();
};

void TestSettingsPage::firstStartShowsTheDefaults()
{
    // No settings file is written before show(), so the values checked here come from the setting
    // definitions and from what the page derives from them, such as the currency sign in the
    // tariff label.
    WindowFixture f;
    f.show();
    Ui::TForm1 &ui = f.ui();
    QCOMPARE(ui.edPeak->text(), QStringLiteral("4231"));
    QCOMPARE(ui.edSpezJE->text(), QStringLiteral("850,000"));
    QCOMPARE(ui.edVerg->text(), QStringLiteral("0,1836"));
    QCOMPARE(ui.edMinPower->text(), QStringLiteral("100"));
    QCOMPARE(ui.edEuro->text(), QStringLiteral("\u20ac"));
    QCOMPARE(gridWeights(f), (QStringList{"2", "6", "9", "11", "11", "13", "13", "12", "10", "6", "4", "3"}));
    QCOMPARE(ui.RadioGroup2->itemIndex(), 1);
    QCOMPARE(ui.speArchPeriod->value(), 365);
    QCOMPARE(ui.SpinEdit4->value(), 3);
    QCOMPARE(ui.TrackBar1->value(), 2);
    QCOMPARE(ui.TrackBar2->value(), 1);
    QCOMPARE(ui.spePeriod->value(), 0);
    QCOMPARE(ui.edHTMLzeile->value(), 0);
    QCOMPARE(ui.LabeledEdit17->text(), QStringLiteral("0"));
    QCOMPARE(ui.LabeledEdit19->text(), QStringLiteral("0"));
    QCOMPARE(ui.rgAuswertung->itemIndex(), 0);
    QCOMPARE(ui.RadioGroup6->itemIndex(), 0);
    QVERIFY(!ui.cbSameAccount->isChecked());
    QVERIFY(ui.edHTMLpasw->isEnabled());
    QCOMPARE(ui.edVergLabel->text(), QStringLiteral("Einspeisevergütung [\u20ac/kWh]"));
    // The stored default scheme has one item: the buttons keep their own
    // colours, and the stored text stays as it was.
    QCOMPARE(lumora::buttonColor(ui.ColorButton7), QColor(0xA6, 0xCA, 0xF0));
    QCOMPARE(lumora::buttonColor(ui.ColorButton14), QColor(0xC0, 0xDC, 0xC0));
    QCOMPARE(f.window().XMLPropStorage1.value(key::clMatrix), QStringLiteral("clBlue;"));
    // Nothing was read, nothing to report.
    QVERIFY(!protocolText(f).contains(QStringLiteral("Setting")));
}

void TestSettingsPage::allKeysSurviveARestart()
{
    // The test fills the store partly through controls and partly directly, takes a snapshot of
    // each defined key, restarts, and compares key by key. After that it looks at the controls,
    // because a value can be right in the store and still not reach its control.
    WindowFixture f;
    f.show();
    Ui::TForm1 &ui = f.ui();
    suite::SettingsStore &store = f.window().XMLPropStorage1;

    // Through the controls, as the user sets them.
    ui.deLocal->setText(f.dataDir());
    ui.edFilter->setText(QStringLiteral("plant-*"));
    ui.edPeak->setText(QStringLiteral("5100"));
    ui.edSpezJE->setText(QStringLiteral("910"));
    ui.edVerg->setText(QStringLiteral("0,0812"));
    ui.edMinPower->setText(QStringLiteral("80"));
    ui.deServer->setText(QStringLiteral("/home/u/pv/index.html"));
    ui.edHTMLzeile->setValue(42);
    ui.TrackBar1->setValue(5);
    ui.TrackBar2->setValue(7);
    ui.CheckBox1->setChecked(true);
    ui.cbActFTP->setChecked(true);
    ui.cbActFTPhtml->setChecked(true);
    ui.edServerName->setText(QStringLiteral("dw.example.net"));
    ui.edUser->setText(QStringLiteral("plant"));
    ui.edPasw->setText(QStringLiteral("dw-Secret;1"));
    ui.edFolder->setText(QStringLiteral("/logs"));
    ui.edHTMLserver->setText(QStringLiteral("www.example.net"));
    ui.edHTMLuser->setText(QStringLiteral("webuser"));
    ui.edHTMLpasw->setText(QStringLiteral("hp-Secret&2"));
    ui.edHTMLfolder->setText(QStringLiteral("/htdocs"));
    ui.CheckBox7->setChecked(true);
    ui.CheckBox10->setChecked(true);
    ui.CheckBox8->setChecked(true);
    ui.edEuro->setText(QStringLiteral("CHF"));
    ui.speArchPeriod->setValue(400);
    ui.spePeriod->setValue(15);
    ui.edKorrFak->setText(QStringLiteral("-1,5"));
    ui.CheckBox12->setChecked(true);
    ui.CheckBox13->setChecked(true);
    ui.cbxSommerzeit->setChecked(true);
    ui.LabeledEdit17->setText(QStringLiteral("2400"));
    ui.LabeledEdit18->setText(QStringLiteral("1800"));
    ui.LabeledEdit19->setText(QStringLiteral("0"));
    ui.StringGrid1->item(1, 0)->setText(QStringLiteral("3"));
    // The stored text puts blue first and red last: red 0x56, green 0x34 and blue 0x12 become
    // $00123456. Role 6 is the seventh item of the list and belongs to ColorButton7. Changing this
    // one colour stores the whole list, where the default had the single item "clBlue;".
    f.window().settingsPage->colors().setColor(lumora::ColorRole(6), lumora::toLclColor(QColor(0x56, 0x34, 0x12)));

    // The values other pages write, put into the store as they would.
    const QList<std::pair<QString, QString>> others{
        {key::InverterID, QStringLiteral("TLX 123456")},
        {key::InverterName, QStringLiteral("TLX Pro 8k")},
        {key::LastEval, QStringLiteral("4")},
        {key::LastTabSheet, QStringLiteral("1")},
        {key::NumStrings, QStringLiteral("2")},
        {key::Tagesanzeige, QStringLiteral("3")},
        {key::FTPpasv, QStringLiteral("-1")},
        {key::FTPReadTimeout, QStringLiteral("12")},
        {key::PGlY, QStringLiteral("5")},
        {key::PGrY, QStringLiteral("6")},
        {key::LastOptSheet, QStringLiteral("2")},
        {key::InverterType, QStringLiteral("0")},
        {key::SizeX, QStringLiteral("750")},
        {key::SizeY, QStringLiteral("570")},
    };
    // These values bypass the controls, which take them over only after the restart: 12 for
    // FTPReadTimeout then shows in SpinEdit4, and -1 for FTPpasv shows as a checked cbPassivFTP.
    for (const auto &[k, v] : others)
        store.setValue(k, v);

    const QList<suite::SettingDef> defs = lumora::settingDefinitions();
    QHash<QString, QString> before;
    for (const suite::SettingDef &d : defs)
        before.insert(d.key, store.value(d.key));
    // The test never sets this key itself. It follows from the path put into deServer, of which
    // the part after the last slash is kept.
    QCOMPARE(before.value(key::FTP_HTMLfile), QStringLiteral("index.html"));
    QCOMPARE(before.value(key::Sollertrag), QStringLiteral("3;6;9;11;11;13;13;12;10;6;4;3;"));
    QCOMPARE(before.value(key::PeakString), QStringLiteral("2400;1800;0"));
    QVERIFY(before.value(key::clMatrix)
                .startsWith(QStringLiteral("clRed;clBlue;clBlue;clLime;clFuchsia;clRed;$00123456;")));
    // Every value but these differs from its default (FTP_single survives a
    // restart in sameAccountCopiesAndKeeps).
    const QStringList keptDefault{key::SizeX, key::SizeY, key::InverterType, key::FTP_single};
    // A key that got lost on the way to the file would come back with its default. The comparison
    // after the restart can only notice this if the value differed from the default beforehand, so
    // a newly defined setting must be given such a value above or be listed in keptDefault.
    for (const suite::SettingDef &d : defs)
        if (!keptDefault.contains(d.key))
            QVERIFY2(before.value(d.key) != d.defaultValue, qPrintable(d.key));

    // The window size travels apart from the keys SizeX and SizeY: after the restart those still
    // read 750 and 570, while the window comes back at 1000 by 700.
    f.window().resize(1000, 700);
    restart(f);
    QFileInfo info(settingsFile());
    QVERIFY(info.exists());
    // The mask keeps just the read and write bits of group and others. The result must be 0, so
    // that other accounts on the machine can neither read nor change a file that holds logins.
    QCOMPARE(int(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)),
             0);

    suite::SettingsStore &again = f.window().XMLPropStorage1;
    // QVERIFY2 is used in place of QCOMPARE so that a failure names the key and the value that
    // came back.
    for (const suite::SettingDef &d : defs)
        QVERIFY2(again.value(d.key) == before.value(d.key),
                 qPrintable(d.key + QStringLiteral(": ") + again.value(d.key)));
    QCOMPARE(f.window().size(), QSize(1000, 700));

    Ui::TForm1 &ui2 = f.ui();
    QCOMPARE(ui2.deLocal->text(), f.dataDir());
    QCOMPARE(ui2.edPasw->text(), QStringLiteral("dw-Secret;1"));
    QCOMPARE(ui2.edHTMLpasw->text(), QStringLiteral("hp-Secret&2"));
    QCOMPARE(ui2.edHTMLfile->text(), QStringLiteral("index.html"));
    QCOMPARE(ui2.TrackBar1->value(), 5);
    QCOMPARE(ui2.spePeriod->value(), 15);
    QCOMPARE(ui2.SpinEdit4->value(), 12);
    QVERIFY(ui2.cbPassivFTP->isChecked());
    QCOMPARE(ui2.rgAuswertung->itemIndex(), 4);
    QCOMPARE(ui2.RadioGroup4->itemIndex(), 5);
    QCOMPARE(ui2.RadioGroup2->itemIndex(), 3);
    QCOMPARE(gridWeights(f).first(), QStringLiteral("3"));
    QCOMPARE(ui2.LabeledEdit18->text(), QStringLiteral("1800"));
    QCOMPARE(lumora::buttonColor(ui2.ColorButton7), QColor(0x56, 0x34, 0x12));
    QCOMPARE(lumora::buttonColor(ui2.ColorButton6), QColor(Qt::red));
    QCOMPARE(ui2.edVergLabel->text(), QStringLiteral("Einspeisevergütung [CHF/kWh]"));
    QCOMPARE(f.window().statusText(0), QStringLiteral("TLX Pro 8k"));
}

void TestSettingsPage::passwordsNeverStandInTheFileInClear()
{
    WindowFixture f;
    f.show();
    f.ui().edUser->setText(QStringLiteral("plantowner"));
    f.ui().edPasw->setText(QStringLiteral("Sonnenschein2026"));
    // Closing does not destroy the form, so its protocol can still be read below.
    f.form->close();
    const QByteArray bytes = fileBytes(settingsFile());
    // The key name stands in clear and shows that the file was written and read. Without this
    // check an empty file would pass the two that follow. The user name is kept out of clear text
    // as well as the password.
    QVERIFY(bytes.contains("FTP_DWpsw"));
    QVERIFY(!bytes.contains("Sonnenschein"));
    QVERIFY(!bytes.contains("plantowner"));
    QVERIFY(!protocolText(f).contains(QStringLiteral("Sonnenschein")));
}

void TestSettingsPage::valuesUnderAnotherKeyStringReadAsEmpty()
{
    WindowFixture f;
    // Only the password depends on the key string here: it reads as empty, while the server name
    // comes through unchanged. The protocol must name the affected key without giving its value.
    writeStoredValues(QStringLiteral("Other-Key-123"), {{key::FTP_DWpsw, QStringLiteral("geheim")},
                                                        {key::FTP_DWserver, QStringLiteral("dw.example.net")}});
    f.show();
    QCOMPARE(f.ui().edPasw->text(), QString());
    QCOMPARE(f.ui().edServerName->text(), QStringLiteral("dw.example.net"));
    QVERIFY2(protocolText(f).contains(QStringLiteral(
                 "Setting FTP_DWpsw could not be decrypted with this installation's key; it reads as empty.")),
             qPrintable(protocolText(f)));
    QVERIFY(!protocolText(f).contains(QStringLiteral("geheim")));
}

void TestSettingsPage::damagedFileIsMovedAside()
{
    WindowFixture f;
    // The value element is complete, but the closing tags of values and settings are missing. The
    // peak must still read 4231 and not 5100, which shows that nothing is taken from a file that
    // breaks off later on.
    writeFile(settingsFile(), "<settings><values><value key=\"edPeak\">5100</values>");
    f.show();
    QCOMPARE(f.ui().edPeak->text(), QStringLiteral("4231"));
    QVERIFY2(protocolText(f).contains(QStringLiteral("could not be read")), qPrintable(protocolText(f)));
    // QDir::Hidden is needed for a file name that begins with a dot, which entryList leaves out
    // otherwise. The wildcard covers the ending added when the file is moved, and the size check
    // below ends the test before aside[0] is used on an empty list.
    const QStringList aside =
        QDir(f.homeDir()).entryList({QFileInfo(settingsFile()).fileName() + ".damaged-*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(fileBytes(QDir(f.homeDir()).filePath(aside[0])),
             QByteArray("<settings><values><value key=\"edPeak\">5100</values>"));
}

void TestSettingsPage::sameAccountCopiesAndKeeps()
{
    WindowFixture f;
    f.show();
    Ui::TForm1 &ui = f.ui();
    suite::SettingsStore &store = f.window().XMLPropStorage1;
    ui.edServerName->setText(QStringLiteral("dw.example.net"));
    ui.edUser->setText(QStringLiteral("plant"));
    ui.edPasw->setText(QStringLiteral("pw1"));
    // Checked beforehand so that the test can see the box below clear it and hide the password
    // again. Otherwise the copied password would be readable in a field that the user can no
    // longer switch back.
    ui.cbPassShowHTML->setChecked(true);

    ui.cbSameAccount->setChecked(true);
    QCOMPARE(ui.edHTMLserver->text(), QStringLiteral("dw.example.net"));
    QCOMPARE(ui.edHTMLuser->text(), QStringLiteral("plant"));
    QCOMPARE(ui.edHTMLpasw->text(), QStringLiteral("pw1"));
    QCOMPARE(store.value(key::FTP_HPserver), QStringLiteral("dw.example.net"));
    QCOMPARE(store.value(key::FTP_HPaccount), QStringLiteral("plant"));
    QCOMPARE(store.value(key::FTP_HPpsw), QStringLiteral("pw1"));
    // Check boxes are stored as "-1" for checked and "0" for unchecked, as the end of this test
    // shows for the same key.
    QCOMPARE(store.value(key::FTP_single), QStringLiteral("-1"));
    QVERIFY(!ui.cbPassShowHTML->isChecked());
    QCOMPARE(ui.edHTMLpasw->echoMode(), QLineEdit::Password);
    // The widgets have different classes, and the casts give the braced list the one element type
    // that the loop needs.
    for (QWidget *w :
         {(QWidget *)ui.cbPassShowHTML, (QWidget *)ui.edHTMLserver, (QWidget *)ui.edHTMLuser, (QWidget *)ui.edHTMLpasw})
        QVERIFY(!w->isEnabled());

    // Not copied while the box stays checked; copied again at the next start.
    ui.edServerName->setText(QStringLiteral("dw2.example.net"));
    QCOMPARE(ui.edHTMLserver->text(), QStringLiteral("dw.example.net"));
    restart(f);
    QCOMPARE(f.ui().edHTMLserver->text(), QStringLiteral("dw2.example.net"));
    QVERIFY(!f.ui().edHTMLserver->isEnabled());

    // Clearing the box only gives the fields back for editing. The copied server and password stay
    // as a starting point, and the values from before the copy do not return.
    f.ui().cbSameAccount->setChecked(false);
    QCOMPARE(f.ui().edHTMLserver->text(), QStringLiteral("dw2.example.net"));
    QCOMPARE(f.ui().edHTMLpasw->text(), QStringLiteral("pw1"));
    QCOMPARE(f.window().XMLPropStorage1.value(key::FTP_single), QStringLiteral("0"));
    for (QWidget *w : {(QWidget *)f.ui().cbPassShowHTML, (QWidget *)f.ui().edHTMLserver, (QWidget *)f.ui().edHTMLuser,
                       (QWidget *)f.ui().edHTMLpasw})
        QVERIFY(w->isEnabled());
}

void TestSettingsPage::statisticsViewAtStart_data()
{
    // The columns are the stored view, the stored step and the view expected on screen. View 8
    // stays with step 4 but gives way to view 3 with step 2, while view 5 is shown as stored.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("shown");
    QTest::newRow("histogram over every 2nd sample") << "8"
                                                     << "2" << 3;
    QTest::newRow("histogram over every 4th sample") << "8"
                                                     << "4" << 8;
    QTest::newRow("not a histogram") << "5"
                                     << "1" << 5;
}

void TestSettingsPage::statisticsViewAtStart()
{
    QFETCH(QString, stored);
    QFETCH(QString, step);
    QFETCH(int, shown);
    WindowFixture f;
    // Both values must be in the file before show(), because the view to be shown depends on the
    // step stored beside it.
    writeStoredValues(QStringLiteral("Test-Key-4711"), {{key::LastEval, stored}, {key::Histogrammerzeugung, step}});
    f.show();
    QCOMPARE(f.ui().TrackBar1->value(), step.toInt());
    QCOMPARE(f.ui().rgAuswertung->itemIndex(), shown);
}

void TestSettingsPage::bothStringPeakFormsRestoreTheSameEdits()
{
    // Each round has a fixture of its own, so the second form is not read from a file left by the
    // first. The closing ";" must not count as a further item or shift the three edits.
    for (const QString &stored : {QStringLiteral("2400;1800;600"), QStringLiteral("2400;1800;600;")}) {
        WindowFixture f;
        writeStoredValues(QStringLiteral("Test-Key-4711"), {{key::PeakString, stored}});
        f.show();
        QCOMPARE(f.ui().LabeledEdit17->text(), QStringLiteral("2400"));
        QCOMPARE(f.ui().LabeledEdit18->text(), QStringLiteral("1800"));
        QCOMPARE(f.ui().LabeledEdit19->text(), QStringLiteral("600"));
        // The handler stores the program's own form.
        QCOMPARE(f.window().XMLPropStorage1.value(key::PeakString), QStringLiteral("2400;1800;600"));
    }
}

void TestSettingsPage::targetWeightsWithElevenItemsKeepTheGrid()
{
    WindowFixture f;
    // Eleven items are one short of the grid's 12. The list is dropped as a whole: the cells keep
    // their defaults, and the first eleven are not overwritten with 1.
    writeStoredValues(QStringLiteral("Test-Key-4711"), {{key::Sollertrag, QStringLiteral("1;1;1;1;1;1;1;1;1;1;1")}});
    f.show();
    QCOMPARE(gridWeights(f), (QStringList{"2", "6", "9", "11", "11", "13", "13", "12", "10", "6", "4", "3"}));

    // Editing a cell stores all 12, each followed by ";".
    f.ui().StringGrid1->item(1, 11)->setText(QStringLiteral("5"));
    QCOMPARE(f.window().XMLPropStorage1.value(key::Sollertrag), QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;5;"));
}

void TestSettingsPage::htmlFileAndPortalFiles()
{
    WindowFixture f;
    f.show();
    Ui::TForm1 &ui = f.ui();
    suite::SettingsStore &store = f.window().XMLPropStorage1;

    // Portal files without an HTML file: the data directory stands in.
    const QString dataDir = QStringLiteral("/srv/pv/daten");
    // This directory is expected not to exist, which keeps the read button disabled. Its last part
    // has no file extension, yet edHTMLfile takes it over as "daten", because the name is simply
    // what follows the last slash.
    ui.deLocal->setText(dataDir);
    QVERIFY(!ui.btnEinlesen->isEnabled());
    ui.CheckBox1->setChecked(true);
    QCOMPARE(ui.deServer->text(), dataDir);
    QCOMPARE(ui.edHTMLfile->text(), QStringLiteral("daten"));
    QCOMPARE(f.window().settingsPage->deServerInitialDir, dataDir);

    ui.deServer->setText(QStringLiteral("/home/u/pv/index.html"));
    QCOMPARE(ui.edHTMLfile->text(), QStringLiteral("index.html"));
    QCOMPARE(store.value(key::FTP_HTMLfile), QStringLiteral("index.html"));
    QCOMPARE(store.value(key::ProtHTMDat), QStringLiteral("/home/u/pv/index.html"));

    // The HTML file's dialog starts in the data directory from now on.
    QString start;
    // Stands in for the file dialog: it records the folder that the page asks for and answers with
    // a path, as if the user had picked that file.
    f.window().settingsPage->chooseHtmlFile = [&](const QString &, const QString &folder) {
        start = folder;
        return QStringLiteral("/srv/pv/daten/ertrag.htm");
    };
    ui.deServerButton->click();
    QCOMPARE(start, dataDir);
    QCOMPARE(ui.edHTMLfile->text(), QStringLiteral("ertrag.htm"));
    // Puts a known HTML file back, so that the next step can tell whether checking the box
    // replaces it with the data directory.
    ui.deServer->setText(QStringLiteral("/home/u/pv/index.html"));

    // With an HTML file chosen, checking again leaves it.
    ui.CheckBox1->setChecked(false);
    ui.CheckBox1->setChecked(true);
    QCOMPARE(ui.deServer->text(), QStringLiteral("/home/u/pv/index.html"));

    // The directory button; an existing directory enables the read button.
    f.window().settingsPage->chooseDirectory = [&](const QString &, const QString &) { return f.dataDir(); };
    ui.deLocalButton->click();
    QCOMPARE(ui.deLocal->text(), f.dataDir());
    QVERIFY(ui.btnEinlesen->isEnabled());
    QCOMPARE(store.value(key::DatawarehouseRoot), f.dataDir());
}

void TestSettingsPage::currencyRelabelsTheTariff()
{
    WindowFixture f;
    f.show();
    // Taken before the change, so the test does not depend on the wording of the label, only on
    // its staying the same.
    const QString moneyLabel = f.ui().Label6->text();
    f.ui().edEuro->setText(QStringLiteral("CHF"));
    QCOMPARE(f.ui().edVergLabel->text(), QStringLiteral("Einspeisevergütung [CHF/kWh]"));
    QCOMPARE(f.window().XMLPropStorage1.value(key::CurrStr), QStringLiteral("CHF"));
    // The money labels of the chart pages change at the next start only.
    QCOMPARE(f.ui().Label6->text(), moneyLabel);
}

void TestSettingsPage::reloadPeriodBeforeAnyData()
{
    WindowFixture f;
    f.show();
    // With no samples loaded the period is stored, but the timer stays off.
    f.ui().spePeriod->setValue(10);
    QCOMPARE(f.window().XMLPropStorage1.value(key::AutoReload), QStringLiteral("10"));
    QVERIFY(!f.window().tmrStart->isActive());

    f.window().Model.RawData << QStringLiteral(
        "2024-06-01;08:00;500;250;30;3000;1000;3000;1000;0;0;230;5000;300;1800;0");
    // The value has to differ from the 10 set before, since a spin box sends no signal when its
    // value stays the same. With one sample loaded the timer now starts, at 20 * 60000 = 1200000
    // ms.
    f.ui().spePeriod->setValue(20);
    QVERIFY(f.window().tmrStart->isActive());
    QCOMPARE(f.window().tmrStart->interval(), 20 * 60000);
    // 0 does not stop a running timer.
    f.ui().spePeriod->setValue(0);
    QVERIFY(f.window().tmrStart->isActive());
    // The longest period whose milliseconds the timer takes: 2147460000 ms.
    QCOMPARE(f.ui().spePeriod->maximum(), 35791);
    QCOMPARE(f.ui().SpinEdit4->minimum(), 1);
    QCOMPARE(f.ui().SpinEdit4->maximum(), 30);
}

void TestSettingsPage::passwordsShownOnlyOnRequest()
{
    WindowFixture f;
    f.show();
    QCOMPARE(f.ui().edPasw->echoMode(), QLineEdit::Password);
    f.ui().cbPassShow->setChecked(true);
    QCOMPARE(f.ui().edPasw->echoMode(), QLineEdit::Normal);
    f.ui().cbPassShow->setChecked(false);
    QCOMPARE(f.ui().edPasw->echoMode(), QLineEdit::Password);
    // The box is still checked when the window closes, so finding it clear after the restart shows
    // that a password is not left visible from one session to the next.
    f.ui().cbPassShowHTML->setChecked(true);
    QCOMPARE(f.ui().edHTMLpasw->echoMode(), QLineEdit::Normal);
    // Not stored.
    restart(f);
    QVERIFY(!f.ui().cbPassShowHTML->isChecked());
}

// Closing on a full disk: the error is shown, and the file of the last
// session, with the stored passwords, stays for the next start.
void TestSettingsPage::fullDiskKeepsTheSettingsFileAndSaysSo()
{
    // Declared before the fixture and so destroyed after it: the window's settings file lies on
    // this disk.
    suite::test::FullFileSystem disk;
    if (!disk.available())
        QSKIP(qPrintable(disk.whyUnavailable()));
    const QString file = disk.filePath(QStringLiteral(".Lumora"));
    WindowFixture f;
    // Used in place of restart(), which would read the default file. The file name must be set
    // between building the form and show(), because show() reads the settings.
    const auto start = [&] {
        f.form = std::make_unique<TForm1>(QStringList{QStringLiteral("/opt/lumora/Lumora")});
        f.form->XMLPropStorage1.setFileName(file);
        f.show();
    };
    start();
    f.ui().edPasw->setText(QStringLiteral("Sonnenschein2026"));
    f.ui().edHTMLpasw->setText(QStringLiteral("Regenbogen1"));
    f.form->close();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    // The first session saves while there is still room. These bytes are the reference for the
    // failed save.
    const QByteArray saved = fileBytes(file);

    start();
    // Filled only after the window has read its settings. The changed peak then gives the closing
    // window something new to write.
    disk.fill();
    f.ui().edPeak->setText(QStringLiteral("5100"));
    f.form->close();
    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors[0].contains(file), qPrintable(f.errors[0]));
    // The old file must be the same byte for byte, which rules out emptying it before the new
    // content is complete.
    QCOMPARE(fileBytes(file), saved);

    disk.release();
    start();
    QCOMPARE(f.ui().edPasw->text(), QStringLiteral("Sonnenschein2026"));
    QCOMPARE(f.ui().edHTMLpasw->text(), QStringLiteral("Regenbogen1"));
    // The peak of 5100 was lost with the failed save, so the default is back, while both passwords
    // from the first session are still there.
    QCOMPARE(f.ui().edPeak->text(), QStringLiteral("4231"));
}

void TestSettingsPage::screenshots()
{
    WindowFixture f;
    f.show();
    Ui::TForm1 &ui = f.ui();
    ui.deLocal->setText(f.dataDir());
    ui.edFilter->setText(QStringLiteral("plant-*"));
    ui.deServer->setText(QStringLiteral("/home/u/pv/index.html"));
    ui.edServerName->setText(QStringLiteral("dw.example.net"));
    ui.edUser->setText(QStringLiteral("plant"));
    ui.edPasw->setText(QStringLiteral("geheim"));
    // With this box checked, the picture of the FTP page shows the second account filled in and
    // disabled.
    ui.cbSameAccount->setChecked(true);
    f.window().resize(1000, 760);
    ui.pcMain->setCurrentIndex(5);
    const char *names[] = {"settings_basics", "settings_options", "settings_ftp", "settings_colors"};
    // The names follow the order of the tabs in pcSettings. A new tab needs a name at its own
    // position and a higher bound here.
    for (int page = 0; page < 4; ++page) {
        ui.pcSettings->setCurrentIndex(page);
        f.saveScreenshot(QString::fromLatin1(names[page]));
        // Checked while the page is the current one, since a tab page that has not been shown may
        // not have its final layout yet.
        QVERIFY2(f.laidOut(ui.pcSettings->currentWidget()), names[page]);
    }
}

// The test class is declared in this source file, so the code that moc generates for it has to be
// included here as well.
QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
