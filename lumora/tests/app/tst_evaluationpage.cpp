/*
 * Runs a whole reading pass over a small set of day files and compares what the evaluation leaves
 * in the window with figures that can be checked by hand. Each test copies the fixture folder,
 * names the data directory, fills in the plant settings and then starts the pass; the settings
 * have to stand before the pass, because the evaluation works with them. The two tests differ in
 * the peak power they enter: 4231 leads to a full evaluation, a text that is no integer ends it
 * early.
 */
#include "windowfixture.h"

#include "daypage.h"
#include "settingskeys.h"

#include <QtTest>

using lumora::test::WindowFixture;

// The fixture folder evaluation/window: two archived days of April and three
// day files from 31 May to 2 June. Expected values worked out by hand:
// 21000 + 22000 + 20500 + 24000 + 12345 Wh = 99845 Wh on 5 days, highest
// power 4200 W, the newest sample above 100 W (2 June 17:45) with string 1
// only.
class TestEvaluationPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passShowsSelectorsAndSummary();
    void peakPowerThatIsNoNumberEndsTheEvaluation();

private:
    static void setPlant(WindowFixture &f, const QString &peak);
    static QStringList items(const QComboBox *box);
};

// Enters the plant through the window's own fields, as text. The peak power is a parameter so that
// a caller can also pass something that does not convert.
void TestEvaluationPage::setPlant(WindowFixture &f, const QString &peak)
{
    Ui::TForm1 &ui = f.ui();
    ui.edPeak->setText(peak);
    ui.edSpezJE->setText(QStringLiteral("900"));
    ui.edVerg->setText(QStringLiteral("0,1836"));
    ui.edEuro->setText(QStringLiteral("\u20AC"));
    ui.edKorrFak->setText(QStringLiteral("0"));
    // Shares of the months in percent, January first, adding up to 100. May has 11, which gives
    // the target looked up in the protocol later: 4.231 * 900 * 11 / 100 = 418.869 kWh.
    const QStringList weights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');
    for (int c = 0; c < 12; ++c) {
        // item() returns null for a cell that was never filled, so the cell gets an item before
        // its text is set; the table then owns it.
        if (!ui.StringGrid1->item(1, c))
            ui.StringGrid1->setItem(1, c, new QTableWidgetItem);
        ui.StringGrid1->item(1, c)->setText(weights[c]);
    }
    // With 3000 in all three fields, a 0 found later must come from the evaluation, and a 3000
    // left in the last field shows that it did not get that far.
    for (QLineEdit *e : {ui.LabeledEdit17, ui.LabeledEdit18, ui.LabeledEdit19})
        e->setText(QStringLiteral("3000"));
}

QStringList TestEvaluationPage::items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

void TestEvaluationPage::passShowsSelectorsAndSummary()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("evaluation/window"));
    f.useDataDirectory(QStringLiteral("plant-*"));
    setPlant(f, QStringLiteral("4231"));
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    Ui::TForm1 &ui = f.ui();

    const QStringList days{"2024-05-31", "2024-06-01", "2024-06-02"};
    QCOMPARE(items(ui.cbAuswerteTag), days);
    QCOMPARE(ui.cbAuswerteTag->currentText(), QStringLiteral("2024-06-02"));
    QCOMPARE(items(ui.cbxTagrot), days);
    QCOMPARE(ui.cbxTagrot->currentText(), QStringLiteral("2024-06-02"));
    QCOMPARE(ui.cbxTagblau->currentText(), QStringLiteral("2024-06-02"));
    // The archived days of April add a month here although they have no entry in the day lists
    // above.
    QCOMPARE(items(ui.cbMonat), (QStringList{"2024-04", "2024-05", "2024-06"}));
    QCOMPARE(ui.cbMonat->currentText(), QStringLiteral("2024-06"));
    QCOMPARE(items(ui.cbJahr), QStringList{"2024"});
    QCOMPARE(ui.cbJahr->currentText(), QStringLiteral("2024"));
    QVERIFY(ui.DateEdit1->isEnabled());
    QCOMPARE(ui.DateEdit1->date(), QDate(2024, 6, 2));
    QCOMPARE(ui.RadioGroup3->itemIndex(), 0);
    // Each entry is a date with a number joined on without a separator: 2024-06-01 and 2 make
    // 2024-06-012.
    QCOMPARE(f.window().Model.DayIndex, (QStringList{"2024-05-310", "2024-06-012", "2024-06-024"}));

    QCOMPARE(ui.Label35->text(), QStringLiteral("99.845kWh"));
    // 99.845 kWh / 4.231 kWp = 23.598.
    QCOMPARE(ui.Label34->text(), QStringLiteral("23.598kWh/kWp"));
    QCOMPARE(ui.Label37->text(), QStringLiteral("4.2 kWp"));
    // 99.845 kWh * 0.1836 = 18.33; the rate was entered with a decimal comma.
    QCOMPARE(ui.Label32->text(), QStringLiteral("18.33\u20AC"));
    // The yield of 5 days scaled to the leap year 2024: 23.5984 * 366 / 5 = 1727.406. With 365
    // days it would be 1722.686.
    QCOMPARE(ui.Label30->text(), QStringLiteral("1727.406kWh/kWp"));

    // One active string: its marker coloured, the peaks of the others 0.
    QCOMPARE(f.window().evaluationPage->activeStringCount(), 1);
    QCOMPARE(ui.Label39->text(), QStringLiteral("Strings: 1"));
    QVERIFY(DayPage::isStringMarkerActive(ui.Shape1));
    QVERIFY(!DayPage::isStringMarkerActive(ui.Shape2));
    QVERIFY(!DayPage::isStringMarkerActive(ui.Shape3));
    QCOMPARE(ui.LabeledEdit17->text(), QStringLiteral("3000"));
    QCOMPARE(ui.LabeledEdit18->text(), QStringLiteral("0"));
    QCOMPARE(ui.LabeledEdit19->text(), QStringLiteral("0"));

    const suite::SettingsStore &store = f.window().XMLPropStorage1;
    QCOMPARE(store.value(lumora::key::NumStrings), QStringLiteral("1"));
    QCOMPARE(store.value(lumora::key::InverterName), QStringLiteral("TLXPro10k"));
    QCOMPARE(store.value(lumora::key::InverterID), QStringLiteral("139F0042AB"));

    const QStringList protocol = ui.SynMemo1->toPlainText().split(u'\n');
    QVERIFY2(protocol.contains(QStringLiteral("Soll 2024-05: 418.869kWh")), qPrintable(protocol.join(u'\n')));
    QVERIFY2(protocol.contains(QStringLiteral("5 Tage aufgezeichnet durch TLXPro10k")),
             qPrintable(protocol.join(u'\n')));

    // The side panel widens for the longer values instead of cutting them off.
    ui.pcMain->setCurrentIndex(3);
    // The page just shown is laid out while events are processed; the label's geometry means
    // nothing before that.
    QCoreApplication::processEvents();
    QVERIFY(ui.Label30->geometry().right() < ui.tsStatistikSide->viewport()->width());
    f.saveScreenshot(QStringLiteral("evaluation_statistics_page"));
    ui.pcMain->setCurrentIndex(0);
    f.saveScreenshot(QStringLiteral("evaluation_day_page"));
}

void TestEvaluationPage::peakPowerThatIsNoNumberEndsTheEvaluation()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("evaluation/window"));
    f.useDataDirectory(QStringLiteral("plant-*"));
    // Neither the comma nor the unit belongs in an integer, and the message has to quote the text
    // as it was entered.
    setPlant(f, QStringLiteral("4,2 kW"));
    f.readPass();
    QCOMPARE(f.errors, QStringList{QStringLiteral("\"4,2 kW\" is an invalid integer")});
    // The samples were read; the evaluation changed nothing of the window.
    QCOMPARE(f.window().Model.RawData.size(), 6);
    QCOMPARE(f.ui().cbAuswerteTag->count(), 0);
    QVERIFY(f.window().Model.DayIndex.isEmpty());
    QCOMPARE(f.ui().Label39->text(), QStringLiteral("Strings: "));
    QCOMPARE(f.ui().LabeledEdit19->text(), QStringLiteral("3000"));
}

QTEST_MAIN(TestEvaluationPage)
#include "tst_evaluationpage.moc"
