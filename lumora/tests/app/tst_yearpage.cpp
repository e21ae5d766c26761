/*
 * Checks the year chart, its figures and its navigation through a real main window rather than
 * through the page alone. Three of the tests run a reading pass over the fixture plant, then
 * compare titles, bars, lines and labels; the fourth fills the model with generated days and
 * checks that the charts drawn are not blank. Each test builds its own window fixture, so no
 * settings, model or recorded errors carry over. Error messages land in the fixture's list, which
 * must be empty before drawn values mean anything.
 */
#include "chartkit.h"
#include "monthpage.h"
#include "schemecolor.h"
#include "viewfixture.h"
#include "windowfixture.h"
#include "yearpage.h"

#include <QtTest>

using namespace lumora;
using lumora::test::WindowFixture;

// The fixture folder evaluation/window (see tst_monthpage.cpp): April 2024
// archived with 43000 Wh on two days, May 31 with 20500 Wh, June 1 and 2
// with 36345 Wh; 4231 W, 900 kWh/kWp, 0.1836 per kWh.
class TestYearPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passDrawsTheNewestYear()
    {
        WindowFixture f;
        test::readPlant(f);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        Ui::TForm1 &ui = f.ui();
        YearPage &page = *f.window().yearPage;

        QCOMPARE(page.chart()->title(), QStringLiteral("Jahresertrag 2024:  99.845kWh"));
        QCOMPARE(ui.chJahr->yAxis->label(), QStringLiteral("Ertrag [kWh]"));
        ColoredBars *months = page.monthBars();
        QCOMPARE(months->barCount(), 3);
        const double values[] = {43, 20.5, 36.345};
        const char *labels[] = {"Apr", "May", "Jun"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(months->bar(i).value, values[i]);
            QCOMPARE(months->bar(i).label, QString::fromLatin1(labels[i]));
            QCOMPARE(months->bar(i).color, buttonColor(ui.ColorButton13));
        }
        QVERIFY(months->marksVisible());
        // 900 kWh/kWp x 4.231 kW: April's 11 of 100.
        QCOMPARE(page.targetBars()->barCount(), 3);
        // April is the fourth weight, 11, and the twelve weights add up to 100, so its target is
        // 900 x 4.231 x 0.11 = 418.869 kWh.
        QCOMPARE(page.targetBars()->bar(0).value, 900.0 * 4231 * 11 / 100 / 1000);
        QCOMPARE(page.targetBars()->bar(0).color, buttonColor(ui.ColorButton14));

        // The figures follow from 99.845 kWh: divided by 4.231 kW it gives 23.598 kWh/kWp, and
        // times 0.1836 it gives 18.33.
        QCOMPARE(ui.Label15->text(), QStringLiteral("4.2kW"));
        QCOMPARE(ui.Label17->text(), QStringLiteral("99.845kWh"));
        QCOMPARE(ui.Label22->text(), QStringLiteral("23.598kWh/kWp"));
        QCOMPARE(ui.Label19->text(), QStringLiteral("18.33\u20AC"));
        // Projected to a whole year: 23.598 / 5 x 366 = 1727.4.
        QCOMPARE(ui.Label24->text(), QStringLiteral("1727.406kWh/kWp")); // 5 days of 2024 (366)
        QVERIFY(ui.SynMemo1->toPlainText().contains(QStringLiteral("Durchschnittlicher Ertrag pro Monat:  33.282kWh")));

        // 33.3 kWh a month stays below 900 x 4.231 / 12.
        QVERIFY(page.averageLine()->isActive());
        QVERIFY(page.targetLine()->isActive());
        QCOMPARE(page.averageLine()->color(), buttonColor(ui.ColorButton10));
        QCOMPARE(page.targetLine()->value(), 900.0 * 4231 / 12000);
        // Only 2024 has data, so there is no other year to step to.
        QVERIFY(!ui.SpeedButton5->isEnabled());
        QVERIFY(!ui.SpeedButton6->isEnabled());

        // Toggling the box redraws at once, without another pass, into the same bar series: April
        // becomes 43000 / 4231 = 10.16 kWh/kWp and the monthly target 900 / 12 = 75.
        ui.CheckBox7->setChecked(true);
        QCOMPARE(ui.chJahr->yAxis->label(), QStringLiteral("Ertrag normiert [kWh/kWp]"));
        QCOMPARE(months->bar(0).value, 43000.0 / 4231);
        QCOMPARE(page.targetLine()->value(), 900.0 / 12);
    }

    void barClickOpensTheMonth()
    {
        WindowFixture f;
        test::readPlant(f);
        Ui::TForm1 &ui = f.ui();
        TForm1 &w = f.window();
        // The year page has to be the one shown, because the click is sent to a pixel position on
        // its chart.
        ui.pcMain->setCurrentIndex(2);
        // Bar 1 is May, the second month with data, not the second month of the calendar.
        QVERIFY(test::clickBar(ui.chJahr, w.yearPage->monthBars(), 1));
        QCOMPARE(ui.pcMain->currentIndex(), 1);
        QCOMPARE(w.pageNavigator->lastMainPage(), 1);
        QCOMPARE(ui.cbMonat->currentText(), QStringLiteral("2024-05"));
        QCOMPARE(w.monthPage->chart()->title(), QStringLiteral("Ertrag May 2024     [20.5kWh]"));

        // The target bar beside April's opens April.
        w.ChartToolset3DataPointClickTool1PointClick(w.yearPage->targetBars(), 0);
        QCOMPARE(ui.cbMonat->currentText(), QStringLiteral("2024-04"));
        QCOMPARE(w.monthPage->dayBars()->bar(0).label, QStringLiteral("29"));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    }

    void typedYearAndBadPeakPower()
    {
        WindowFixture f;
        test::readPlant(f);
        Ui::TForm1 &ui = f.ui();
        YearPage &page = *f.window().yearPage;
        // A year without data draws empty; the figures it cannot divide
        // show "-".
        QLineEdit *edit = ui.cbJahr->lineEdit();
        edit->selectAll();
        // The digits replace the selected year, and no Enter follows: the page has to react to the
        // edited text itself.
        QTest::keyClicks(edit, QStringLiteral("2019"));
        QCOMPARE(page.chart()->title(), QStringLiteral("Jahresertrag 2019:  0kWh"));
        QCOMPARE(page.monthBars()->barCount(), 0);
        QCOMPARE(ui.Label24->text(), QStringLiteral("-"));
        QVERIFY(!page.averageLine()->isActive());
        // Stepping from a year that is not in the data still lands on 2024.
        f.window().SpeedButton5Click();
        QCOMPARE(ui.cbJahr->currentText(), QStringLiteral("2024"));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));

        // With an empty peak power the redraw reports exactly one error, yet title and bars stay
        // drawn and the wait cursor is not left behind.
        ui.edPeak->setText(QString());
        f.window().cbJahrChange();
        QCOMPARE(f.errors.size(), 1);
        QCOMPARE(page.chart()->title(), QStringLiteral("Jahresertrag 2024:  99.845kWh"));
        QCOMPARE(page.monthBars()->barCount(), 3);
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // The value marks are on after a pass, so one double click turns them off.
        f.window().chJahrDblClick();
        QVERIFY(!page.monthBars()->marksVisible());
    }

    void screenshotOfTheYearPage()
    {
        WindowFixture f;
        test::loadSunnyYears(f);
        f.ui().pcMain->setCurrentIndex(2);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        QCoreApplication::processEvents(); // the page's layout, before the picture
        f.saveScreenshot(QStringLiteral("year_page_first_half"));
        QVERIFY(f.chartShowsData(f.ui().chJahr));
        // Goes from 2024, which ends on 20 June, to the complete 2023.
        f.window().SpeedButton6Click();
        QCoreApplication::processEvents();
        f.saveScreenshot(QStringLiteral("year_page_full_year"));
        QVERIFY(f.chartShowsData(f.ui().chJahr));
    }
};

// Supplies main() with an application object and runs the private slots as tests. The class is
// declared in a source file, so its moc output has to be included below it.
QTEST_MAIN(TestYearPage)
#include "tst_yearpage.moc"
