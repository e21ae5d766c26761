/*
 * Drives the month page of a whole window over a small fixture plant and compares what it draws
 * with worked-out numbers. A test builds its own WindowFixture, loads data into it, and then acts
 * through widgets or by calling the window's slots. The results are read back from MonthPage's
 * bars, lines and title and from the labels of the form. After readPlant the page stands on June
 * 2024, the newest month, so the steps back to May and April count from there. Messages the window
 * reports collect in f.errors, which the tests compare with what they expect.
 */
#include "chartkit.h"
#include "charttools.h"
#include "daypage.h"
#include "monthpage.h"
#include "schemecolor.h"
#include "viewfixture.h"
#include "windowfixture.h"

#include <QtTest>

using namespace lumora;
using lumora::test::WindowFixture;

// The fixture folder evaluation/window: April 29 and 30 archived (21000 and
// 22000 Wh), day files of May 31 (20500 Wh), June 1 (24000 Wh, 4200 W) and
// June 2 (12345 Wh). The plant: 4231 W, 900 kWh/kWp, June's weight 13 of
// 100, no correction, 0.1836 per kWh.
class TestMonthPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The totals follow from June's two days: 24000 + 12345 Wh = 36.345 kWh, and half of that,
    // 18.1725 kWh, is the daily average.
    void passDrawsTheNewestMonth()
    {
        WindowFixture f;
        test::readPlant(f);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        Ui::TForm1 &ui = f.ui();
        MonthPage &page = *f.window().monthPage;

        QCOMPARE(page.chart()->title(), QStringLiteral("Ertrag June 2024     [36.345kWh]"));
        QCOMPARE(ui.chMonat->yAxis->label(), QStringLiteral("Ertrag [kWh]"));
        // Two days, then four empty bars.
        ColoredBars *bars = page.dayBars();
        // The empty bars only pad the chart: they have no label and the value 0, so code that
        // walks the bars must not take them for days.
        QCOMPARE(bars->barCount(), 6);
        QCOMPARE(bars->bar(0).value, 24.0);
        QCOMPARE(bars->bar(1).value, 12.345);
        QCOMPARE(bars->bar(0).label, QStringLiteral("01"));
        QCOMPARE(bars->bar(1).label, QStringLiteral("02"));
        QCOMPARE(bars->bar(0).color, buttonColor(ui.ColorButton7));
        QVERIFY(bars->bar(2).label.isEmpty());
        QCOMPARE(bars->bar(5).value, 0.0);
        // The error marks have one entry for each day that was read and no padding, hence 2
        // against the 6 day bars.
        QCOMPARE(page.errorMarks()->barCount(), 2);
        QCOMPARE(page.errorMarks()->bar(0).value, 0.0);
        QVERIFY(!bars->marksVisible());

        QCOMPARE(ui.Label9->text(), QStringLiteral("4.2kW"));
        // The month's target: 4.231 kWp x 900 kWh/kWp = 3807.9 kWh a year, of which June's weight
        // of 13 in 100 gives 495.027 kWh.
        QCOMPARE(ui.Label42->text(), QStringLiteral("495.027kWh"));
        QCOMPARE(ui.Label11->text(), QStringLiteral("36.345kWh"));
        // Yield over peak power: 36.345 / 4.231 = 8.590. The next label is the yield times the
        // price, 36.345 x 0.1836 = 6.67.
        QCOMPARE(ui.Label21->text(), QStringLiteral("8.590kWh/kWp"));
        QCOMPARE(ui.Label13->text(), QStringLiteral("6.67\u20AC"));
        const QString average = QStringLiteral("Durchschnittlicher Tagesertrag für Jun:  18.172kWh");
        QVERIFY(ui.SynMemo1->toPlainText().contains(average));

        // 18.17 kWh a day is above 495.027 / 30.
        QVERIFY(page.averageLine()->isActive());
        QVERIFY(page.targetLine()->isActive());
        QCOMPARE(page.averageLine()->color(), buttonColor(ui.ColorButton9));
        QCOMPARE(page.targetLine()->color(), buttonColor(ui.ColorButton8));
        QCOMPARE(page.averageLine()->value(), 18.1725);

        // SpeedButton4 steps to older months and SpeedButton3 to newer ones. On the newest month
        // only the way back is open.
        QVERIFY(ui.SpeedButton4->isEnabled());
        QVERIFY(!ui.SpeedButton3->isEnabled());
        QCOMPARE(f.window().statisticsPage->monthComparisonStale(), 1);

        // The normalised view redraws at once.
        ui.CheckBox10->setChecked(true);
        QCOMPARE(ui.chMonat->yAxis->label(), QStringLiteral("Ertrag normiert [kWh/kWp]"));
        // Watt-hours over watts equal kWh over kWp, so the raw numbers divide directly: 24000 /
        // 4231 is about 5.67.
        QCOMPARE(bars->bar(0).value, 24000.0 / 4231);
    }

    // Walks from June to the oldest month, where the back button must be disabled, and then leaves
    // the list by typing a month of its own.
    void stepsThroughTheMonths()
    {
        WindowFixture f;
        test::readPlant(f);
        Ui::TForm1 &ui = f.ui();
        MonthPage &page = *f.window().monthPage;
        QTest::mouseClick(ui.SpeedButton4, Qt::LeftButton);
        QCOMPARE(ui.cbMonat->currentText(), QStringLiteral("2024-05"));
        QCOMPARE(page.chart()->title(), QStringLiteral("Ertrag May 2024     [20.5kWh]"));
        // One day: its bar and four empty ones, no lines.
        QCOMPARE(page.dayBars()->barCount(), 5);
        QVERIFY(!page.averageLine()->isActive());
        QVERIFY(ui.SpeedButton3->isEnabled());

        f.window().SpeedButton4Click();
        QCOMPARE(ui.cbMonat->currentText(), QStringLiteral("2024-04"));
        QCOMPARE(page.dayBars()->bar(1).label, QStringLiteral("30"));
        QVERIFY(!ui.SpeedButton4->isEnabled());
        // The slot is called directly because a mouse click on a disabled button would not reach
        // it. The slot itself has to stop at the end of the list.
        f.window().SpeedButton4Click(); // at the first month: only the buttons' states
        QCOMPARE(ui.cbMonat->currentText(), QStringLiteral("2024-04"));

        // A typed month that is no item: the next step goes to the oldest.
        QLineEdit *edit = ui.cbMonat->lineEdit();
        // Selecting the old text first makes the typed keys replace it instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("2023-01"));
        // A typed month without data is still drawn, with a total of 0.
        QCOMPARE(page.chart()->title(), QStringLiteral("Ertrag January 2023     [0kWh]"));
        f.window().SpeedButton3Click();
        QCOMPARE(ui.cbMonat->currentText(), QStringLiteral("2024-04"));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    }

    // A click on a day's bar has to move several controls together: the page, the day boxes and
    // the choice in RadioGroup2.
    void barClickOpensTheDay()
    {
        WindowFixture f;
        test::readPlant(f);
        Ui::TForm1 &ui = f.ui();
        TForm1 &w = f.window();
        ui.pcMain->setCurrentIndex(1);
        // Starts at 5 so that the 1 expected after the click shows that the click changed it.
        ui.RadioGroup2->setItemIndex(5);
        ui.cbAuswerteTag->setCurrentIndex(0);

        // A left click on the bar of June 1st.
        QVERIFY(test::clickBar(ui.chMonat, w.monthPage->dayBars(), 0));
        QCOMPARE(ui.pcMain->currentIndex(), 0);
        QCOMPARE(w.pageNavigator->lastMainPage(), 0);
        QCOMPARE(ui.cbAuswerteTag->currentText(), QStringLiteral("2024-06-01"));
        QCOMPARE(ui.cbxTagrot->currentText(), QStringLiteral("2024-06-01"));
        QCOMPARE(ui.cbxTagblau->currentText(), QStringLiteral("2024-06-01"));
        QCOMPARE(ui.RadioGroup2->itemIndex(), 1);
        QVERIFY(w.dayPage->chart()->title().contains(QStringLiteral("01. June 2024")));

        // An archived day stays on the month page with a note.
        ui.pcMain->setCurrentIndex(1);
        w.pageNavigator->setLastMainPage(1);
        w.SpeedButton4Click();
        w.SpeedButton4Click();
        // After two steps back the page shows April, so bar 1 is April 30. Only its daily total is
        // archived, without a day file to open, and the day box must keep June 1.
        w.ChartToolset2DataPointClickTool1PointClick(w.monthPage->dayBars(), 1);
        QCOMPARE(ui.pcMain->currentIndex(), 1);
        QCOMPARE(w.statusText(2), QStringLiteral("Tag bereits archiviert!"));
        QCOMPARE(ui.cbAuswerteTag->currentText(), QStringLiteral("2024-06-01"));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    }

    // A peak power that is no integer must stop the redraw with one message and leave no
    // half-changed page behind.
    void badPeakPowerEndsTheRedrawCleanly()
    {
        WindowFixture f;
        test::readPlant(f);
        Ui::TForm1 &ui = f.ui();
        MonthPage &page = *f.window().monthPage;
        ui.edPeak->setText(QStringLiteral("4,2 kWp"));
        // The step back would draw May with 20.5 kWh. The title and the total checked below are
        // still June's, so the failure came before either was replaced.
        f.window().SpeedButton4Click();
        QCOMPARE(f.errors, QStringList{QStringLiteral("\"4,2 kWp\" is an invalid integer")});
        // The page keeps June's bars and texts; its lines are hidden.
        QCOMPARE(page.chart()->title(), QStringLiteral("Ertrag June 2024     [36.345kWh]"));
        QCOMPARE(ui.Label11->text(), QStringLiteral("36.345kWh"));
        QVERIFY(!page.averageLine()->isActive());
        // A busy cursor left set by the failed redraw would stay over the whole application.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void marksToggleAndSaveProposal()
    {
        WindowFixture f;
        test::readPlant(f);
        TForm1 &w = f.window();
        ColoredBars *bars = w.monthPage->dayBars();
        // A point 5 pixels inside the plot area's top left corner, so that the double click lands
        // on the plot and not on an axis or the title.
        const QPoint inside = w.ui->chMonat->axisRect()->rect().topLeft() + QPoint(5, 5);
        QTest::mouseDClick(w.ui->chMonat, Qt::LeftButton, Qt::NoModifier, inside);
        QVERIFY(bars->marksVisible());
        // A redraw must keep the user's choice of marks and not reset it to hidden.
        w.DrawMonthChart();
        QVERIFY(bars->marksVisible());
        w.chMonatDblClick();
        QVERIFY(!bars->marksVisible());

        QStringList asked;
        w.chartTools->setProcessEvents({});
        // Takes the place of the file dialog, which would wait for a user, and records the name
        // proposed to it.
        w.chartTools->setFileChooser([&](const QString &, const QString &proposed) {
            asked << proposed;
            return QString();
        });
        w.ui->pcMain->setCurrentIndex(1);
        w.MenuItem1Click();
        // The date is not one of the data, which end on June 2. The 2 at the end is the page index
        // 1 counted from one.
        QCOMPARE(asked, QStringList{QStringLiteral("chart_20240615_2.png")});
        QCOMPARE(w.chartTools->chart(1), w.monthPage->chart());
    }

    void screenshotOfTheMonthPage()
    {
        WindowFixture f;
        test::loadSunnyYears(f);
        f.ui().pcMain->setCurrentIndex(1);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        QCoreApplication::processEvents(); // the page's layout, before the picture
        f.saveScreenshot(QStringLiteral("month_page"));
        QVERIFY(f.chartShowsData(f.ui().chMonat));
        // Turns the marks on, so the second picture shows them together with the normalised axis.
        f.window().chMonatDblClick();
        f.ui().CheckBox10->setChecked(true);
        QCoreApplication::processEvents();
        f.saveScreenshot(QStringLiteral("month_page_normalised_marks"));
        QVERIFY(f.chartShowsData(f.ui().chMonat));
    }
};

QTEST_MAIN(TestMonthPage)
#include "tst_monthpage.moc"
