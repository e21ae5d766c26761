/*
 * Drives the day view of the main window through its real widgets and checks what the chart,
 * labels, status bar and protocol show. Each test builds its own window, fills the model and the
 * input fields with known samples, then chooses a display mode, and that choice triggers the
 * drawing. From there the tests step, type or pick another day and compare the result with figures
 * worked out from the sample file. The day selector, the date field and the two comparison
 * selectors have to stay in step. Messages collected in the fixture's error list show whether an
 * action failed.
 */
#include "chartkit.h"
#include "charttools.h"
#include "daypage.h"
#include "testdata.h"
#include "textfile.h"
#include "windowfixture.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QtTest>

#include <cmath>

using namespace lumora;
using lumora::test::WindowFixture;

namespace {

const QString kFirst = QStringLiteral("2024-06-14");
const QString kMiddle = QStringLiteral("2024-06-15");
// The 16th is left out on purpose: the date picker test needs a day without samples between two
// days that have some.
const QString kLast = QStringLiteral("2024-06-17");

// Puts samples into the window as the evaluation leaves them: the day index,
// the day selector's items showing one day, the plant settings, and the
// markers of strings 1 and 2 coloured.
void loadDays(WindowFixture &f, const QStringList &rawData, const QStringList &dayIndex, const QString &shown)
{
    // Filling the widgets draws nothing by itself, so a test has to call setMode afterwards to get
    // a chart.
    TForm1 &w = f.window();
    Ui::TForm1 &ui = f.ui();
    w.Model.RawData = rawData;
    w.Model.DayIndex = dayIndex;
    ui.edPeak->setText(QStringLiteral("5000"));
    ui.edKorrFak->setText(QStringLiteral("5"));
    ui.edVerg->setText(QStringLiteral("0,2874"));
    ui.edEuro->setText(QStringLiteral("EUR"));
    ui.edMinPower->setText(QStringLiteral("100"));
    ui.LabeledEdit17->setText(QStringLiteral("1000"));
    ui.LabeledEdit18->setText(QStringLiteral("500"));
    ui.LabeledEdit19->setText(QStringLiteral("0"));
    ui.TrackBar2->setValue(1);
    DayPage::setStringMarker(ui.Shape1, Qt::black);
    DayPage::setStringMarker(ui.Shape2, Qt::black);
    DayPage::clearStringMarker(ui.Shape3);
    QStringList days;
    // An index entry is the ten-character ISO date followed by the row of that day's first sample,
    // so only the first ten characters go into the selector.
    for (const QString &entry : dayIndex)
        days.append(entry.left(10));
    ui.cbAuswerteTag->clear();
    ui.cbAuswerteTag->addItems(days);
    // The day to show must occur in the index. Otherwise indexOf gives -1 and the selector ends up
    // with no item selected.
    ui.cbAuswerteTag->setCurrentIndex(int(days.indexOf(shown)));
    ui.DateEdit1->setEnabled(true);
    ui.DateEdit1->setDate(QDate::fromString(shown, Qt::ISODate));
}

void loadThreeDays(WindowFixture &f)
{
    // The digits after each date are start rows: the 14th begins at row 0, the 15th at row 2 and
    // the 17th at row 12. The middle day therefore owns rows 2 to 11, which is where the ten
    // points expected in the tests come from.
    loadDays(f, suite::readTextLines(test::dataPath(QStringLiteral("dayview/three_days.csv"))),
             {QStringLiteral("2024-06-140"), QStringLiteral("2024-06-152"), QStringLiteral("2024-06-1712")}, kMiddle);
}

// Chooses a display mode and makes sure the window's handler runs, so the chart is drawn from the
// present field contents.
void setMode(WindowFixture &f, int mode)
{
    // Choosing the mode it already has runs no handler: go through another.
    if (f.ui().RadioGroup2->itemIndex() == mode)
        f.ui().RadioGroup2->setItemIndex(mode == 0 ? 1 : 0);
    // If the mode was already set, the other mode has just been drawn as well and has left its own
    // lines in the protocol, so count protocol lines only after this call.
    f.ui().RadioGroup2->setItemIndex(mode);
}

QString chartTitle(WindowFixture &f)
{
    return f.window().dayPage->chart()->title();
}
// In modes 3 and 4 graphs 0 and 1 belong to strings 1 and 2; graph 3 carries the day's curve in
// modes 0 and 1. The plot owns the graph.
QCPGraph *series(WindowFixture &f, int i)
{
    return f.ui().chTag->graph(i);
}

// A clear-sky day of 5-minute samples for the pictures: two strings, a short
// cloud at noon, one inverter code 115 in the afternoon.
QStringList sunnyDay(const QString &date)
{
    QStringList lines;
    double energy = 0;
    // From 5:00 to 21:30 is 990 minutes, so t runs from 0 to 1 and the sine gives one arch. Steps
    // of 5 minutes make 199 samples.
    for (int minute = 5 * 60; minute <= 21 * 60 + 30; minute += 5) {
        const double t = (minute - 5 * 60) / double(16.5 * 60);
        // The lower bound keeps a rounding error at the end of the arch from passing a negative
        // number to the square roots below.
        double sun = std::max(0.0, std::sin(t * M_PI));
        if (minute >= 12 * 60 + 30 && minute <= 13 * 60)
            sun *= 0.45;
        const int u1 = sun > 0 ? int(2800 + 900 * std::sqrt(sun)) : 0;
        const int u2 = sun > 0 ? int(2500 + 700 * std::sqrt(sun)) : 0;
        const int i1 = int(9000 * sun);
        const int i2 = int(7000 * sun);
        // The divisor turns tenths of a volt times milliamperes into watts. At 13:15 sun is 1:
        // 3700 * 9000 and 3200 * 7000 give 3330 W + 2240 W, and 0.96 of that is 5347 W after
        // truncation.
        const int pac = int((double(u1) * i1 + double(u2) * i2) / 10000.0 * 0.96);
        // Each sample stands for 300 seconds, so 5347 W adds about 445.6 Wh. The sum stays a
        // double and is cut to whole numbers only when written, so the truncation does not build
        // up.
        energy += pac * 300 / 3600.0;
        const QString code = minute == 15 * 60 ? QStringLiteral("115") : QStringLiteral("0");
        lines.append(QStringLiteral("%1;%2:%3;%4;%5;35;%6;%7;%8;%9;0;0;231;5000;300;3000;%10")
                         .arg(date)
                         .arg(minute / 60, 2, 10, QLatin1Char('0'))
                         .arg(minute % 60, 2, 10, QLatin1Char('0'))
                         .arg(pac)
                         .arg(qint64(energy))
                         .arg(u1)
                         .arg(i1)
                         .arg(u2)
                         .arg(i2)
                         .arg(code));
    }
    return lines;
}

} // namespace

// QtTest runs each private slot as a test of its own. As no window is shared, the tests do not
// depend on their order.
class TestDayPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void redrawShowsTheDayAndItsFigures()
    {
        WindowFixture f;
        f.show();
        loadThreeDays(f);
        setMode(f, 1);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        Ui::TForm1 &ui = f.ui();
        QCOMPARE(chartTitle(f), QStringLiteral("Tagesauswertung Saturday, 15. June 2024    [4.725kWh]"));
        QCOMPARE(ui.chTag->yAxis->label(), QStringLiteral("Leistung [kW]"));
        QCOMPARE(series(f, 3)->dataCount(), 10);
        // Time keys are seconds since midnight, so the first sample of the day is at 10:00.
        QCOMPARE(series(f, 3)->data()->at(0)->key, 10 * 3600.0);
        QCOMPARE(ui.Label3->text(), QStringLiteral("9kW"));
        QCOMPARE(ui.Label5->text(), QStringLiteral("4.725kWh"));
        // The figures follow from the fields set in loadDays: 4.725 kWh over a peak of 5000 W is
        // 0.945 kWh/kWp, and 4.725 times 0.2874 is 1.358, shown as 1.36.
        QCOMPARE(ui.Label20->text(), QStringLiteral("0.945kWh/kWp"));
        QCOMPARE(ui.Label7->text(), QStringLiteral("1.36EUR"));
        QCOMPARE(f.window().statusText(2), QStringLiteral("Maximale Leistung am 2024-06-15:  9kW"));
        QVERIFY(ui.SynMemo1->toPlainText().endsWith(QStringLiteral("Maximale Leistung am 2024-06-15:  9kW")));
        // The middle day has a neighbour on either side, so both step buttons must be usable.
        QVERIFY(ui.SpeedButton1->isEnabled());
        QVERIFY(ui.SpeedButton2->isEnabled());
        // One error mark at 10:15, in every mode.
        auto *marks = qobject_cast<QCPBars *>(ui.chTag->plottable(4));
        // The marks are bars, not a graph, so they are reached by plottable index. The cast gives
        // null for another type, and this check ends the test before the pointer is used.
        QVERIFY(marks);
        QCOMPARE(marks->dataCount(), 1);
        QCOMPARE(marks->data()->at(0)->value, 0.5);

        // The mode is stored, and the yield correction only fits the energy curve.
        QVERIFY(!f.window().MenuItem3->isEnabled());
        setMode(f, 0);
        QVERIFY(f.window().MenuItem3->isEnabled());
        QCOMPARE(f.window().XMLPropStorage1.value(key::Tagesanzeige), QStringLiteral("0"));
        QCOMPARE(ui.chTag->yAxis->label(), QStringLiteral("Ertrag [kWh]"));
        QCOMPARE(series(f, 3)->dataCount(), 9);
    }

    void modesThreeAndFourDrawOnlyMarkedStrings()
    {
        WindowFixture f;
        f.show();
        loadThreeDays(f);
        // The marker has to go before the mode is chosen, because the drawing decides by the
        // markers which strings get points. Marker 3 is already cleared by loadDays.
        DayPage::clearStringMarker(f.ui().Shape2);
        setMode(f, 3);
        QCOMPARE(series(f, 0)->dataCount(), 10);
        QCOMPARE(series(f, 1)->dataCount(), 0);
        QCOMPARE(series(f, 2)->dataCount(), 0);
        setMode(f, 4);
        QCOMPARE(series(f, 0)->dataCount(), 10);
        QCOMPARE(series(f, 1)->dataCount(), 0);
    }

    void sweepShowsVoltsInItsScannedRange()
    {
        WindowFixture f;
        f.show();
        loadThreeDays(f);
        setMode(f, 5);
        Ui::TForm1 &ui = f.ui();
        QCOMPARE(ui.chTag->xAxis->label(), QStringLiteral("Spannung [V]"));
        QCOMPARE(ui.chTag->yAxis->label(), QStringLiteral("Leistung [W]"));
        QCOMPARE(ui.chTag->xAxis->range().lower, 240.0);
        QCOMPARE(ui.chTag->xAxis->range().upper, 310.0);
        QCOMPARE(series(f, 0)->dataCount(), 10);
        QCOMPARE(series(f, 0)->data()->at(0)->key, 299.0);
        QCOMPARE(ui.ProgressBar1->maximum(), 11);
        // The bar must finish full. Its 11 equals the row of the day's last sample, as the next
        // day starts at row 12.
        QCOMPARE(ui.ProgressBar1->value(), 11);
        // Back on a time axis: no axis title, hh:mm labels.
        setMode(f, 1);
        QCOMPARE(ui.chTag->xAxis->label(), QString());
        QVERIFY(ui.chTag->xAxis->ticker().dynamicCast<QCPAxisTickerDateTime>());
    }

    void navigationButtonsAndComparisonDays()
    {
        WindowFixture f;
        f.show();
        loadThreeDays(f);
        setMode(f, 1);
        Ui::TForm1 &ui = f.ui();
        // With the comparison period set to single days, a step on the day page also moves both
        // comparison selectors, checked below.
        ui.RadioGroup3->setItemIndex(0);
        QTest::mouseClick(ui.SpeedButton1, Qt::LeftButton);
        QCOMPARE(ui.cbAuswerteTag->currentText(), kFirst);
        QCOMPARE(ui.DateEdit1->date(), QDate(2024, 6, 14));
        QVERIFY(!ui.SpeedButton1->isEnabled());
        QVERIFY(ui.SpeedButton2->isEnabled());
        QCOMPARE(ui.cbxTagrot->currentText(), kFirst);
        QCOMPARE(ui.cbxTagblau->currentText(), kFirst);
        QCOMPARE(chartTitle(f), QStringLiteral("Tagesauswertung Friday, 14. June 2024    [5.355kWh]"));

        f.window().SpeedButton2Click();
        f.window().SpeedButton2Click();
        QCOMPARE(ui.cbAuswerteTag->currentText(), kLast);
        QVERIFY(ui.SpeedButton1->isEnabled());
        QVERIFY(!ui.SpeedButton2->isEnabled());
        // The handler is called directly because a disabled button ignores mouse clicks; this way
        // its own limit at the last day is tested.
        f.window().SpeedButton2Click(); // at the end: stays
        QCOMPARE(ui.cbAuswerteTag->currentText(), kLast);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    }

    void typingRedrawsFillingFromCodeDoesNot()
    {
        WindowFixture f;
        f.show();
        loadThreeDays(f);
        setMode(f, 1);
        Ui::TForm1 &ui = f.ui();
        const QString shown = chartTitle(f);
        // Set from code: no redraw.
        ui.cbAuswerteTag->setCurrentIndex(0);
        ui.cbAuswerteTag->setEditText(kLast);
        QCOMPARE(chartTitle(f), shown);

        // Typed: every change redraws; a partial key shows an empty day.
        QLineEdit *edit = ui.cbAuswerteTag->lineEdit();
        // Selecting the old text first lets the first key replace it. Key events count as user
        // edits, unlike setEditText above.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("2024-0"));
        // An unfinished date counts as day zero of the serial date, which is 30 December 1899. No
        // sample matches it, so all figures are zero and no error is reported.
        QCOMPARE(chartTitle(f), QStringLiteral("Tagesauswertung Saturday, 30. December 1899    [0kWh]"));
        QCOMPARE(ui.Label3->text(), QStringLiteral("0kW"));
        QCOMPARE(series(f, 3)->dataCount(), 0);
        QTest::keyClicks(edit, QStringLiteral("6-15"));
        QCOMPARE(chartTitle(f), QStringLiteral("Tagesauswertung Saturday, 15. June 2024    [4.725kWh]"));
        QCOMPARE(ui.DateEdit1->date(), QDate(2024, 6, 15));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    }

    // A partly typed day selects no item: forward opens the first day, back
    // stays, as on the month and year pages.
    void steppingFromAPartlyTypedDay()
    {
        WindowFixture f;
        f.show();
        loadThreeDays(f);
        setMode(f, 1);
        Ui::TForm1 &ui = f.ui();
        QLineEdit *edit = ui.cbAuswerteTag->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("2024-06-1"));
        QVERIFY(ui.SpeedButton2->isEnabled());
        QTest::mouseClick(ui.SpeedButton1, Qt::LeftButton);
        QCOMPARE(ui.cbAuswerteTag->currentText(), QStringLiteral("2024-06-1"));
        // The middle day was selected before typing. Stepping from there would give the 17th, so
        // landing on the 14th proves that the old selection no longer counts.
        QTest::mouseClick(ui.SpeedButton2, Qt::LeftButton);
        QCOMPARE(ui.cbAuswerteTag->currentText(), kFirst);
        QCOMPARE(chartTitle(f), QStringLiteral("Tagesauswertung Friday, 14. June 2024    [5.355kWh]"));
        QVERIFY(!ui.SpeedButton1->isEnabled());
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    }

    void datePickerBeforeAfterAndInAGap()
    {
        WindowFixture f;
        f.show();
        loadThreeDays(f);
        setMode(f, 1);
        Ui::TForm1 &ui = f.ui();
        // A date set by code is no pick.
        ui.DateEdit1->setDate(QDate(2024, 6, 17));
        QCOMPARE(ui.cbAuswerteTag->currentText(), kMiddle);

        // The cases run in one window, and each starts from the day the one before left. The 16th
        // expects the last day only because the 30th was picked just before, so the order matters.
        struct Case {
            QDate picked;
            bool accepted;
            QString shown;
        } cases[] = {
            {QDate(2024, 6, 30), true, kLast},   {QDate(2024, 6, 16), true, kLast},   // gap: unchanged, still redrawn
            {QDate(2023, 1, 1), true, kFirst},   {QDate(2024, 6, 15), false, kFirst}, // not accepted: nothing
            {QDate(2024, 6, 15), true, kMiddle},
        };
        for (const Case &c : cases) {
            const int lines = ui.SynMemo1->blockCount();
            f.window().DateEdit1AcceptDate(c.picked, c.accepted);
            QCOMPARE(ui.cbAuswerteTag->currentText(), c.shown);
            // Every redraw writes to the protocol, so a growing line count reveals a redraw even
            // where the selected day stays the same.
            QCOMPARE(ui.SynMemo1->blockCount() > lines, c.accepted);
        }
        // The calendar's own pick goes the same way.
        Q_EMIT ui.DateEdit1->calendarWidget()->clicked(QDate(2024, 6, 14));
        QCOMPARE(ui.cbAuswerteTag->currentText(), kFirst);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    }

    void badPlantPeakPowerChangesNothing()
    {
        WindowFixture f;
        f.show();
        loadThreeDays(f);
        setMode(f, 1);
        Ui::TForm1 &ui = f.ui();
        ui.edPeak->setText(QStringLiteral("5 kWp"));
        f.window().SpeedButton1Click();
        QCOMPARE(f.errors, QStringList{QStringLiteral("\"5 kWp\" is an invalid integer")});
        // The 9 kW and the ten points are those of the middle day: the bad number must stop the
        // step before the chart or the labels change.
        QCOMPARE(ui.Label3->text(), QStringLiteral("9kW"));
        QCOMPARE(series(f, 3)->dataCount(), 10);
        // The wait cursor must also be taken back when the drawing ends with an error.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void saveAndZoomOfTheDayChart()
    {
        WindowFixture f;
        f.show();
        TForm1 &w = f.window();
        QStringList asked;
        // The file chooser below captures this by reference, so each later assignment sets the
        // path that the next save receives.
        QString answer;
        w.chartTools->setProcessEvents({});
        w.chartTools->setFileChooser([&](const QString &, const QString &proposed) {
            asked << proposed;
            return answer;
        });
        // Before any data are read: no dialog.
        w.MenuItem1Click();
        QVERIFY(asked.isEmpty());

        loadThreeDays(f);
        setMode(f, 1);
        QTemporaryDir dir;
        answer = dir.filePath(QStringLiteral("day.png"));
        // The proposed name ends in the page index plus one: 0 gives _1 here, and the comparison
        // page at index 4 gives _5.
        w.ui->pcMain->setCurrentIndex(0);
        w.MenuItem2->trigger();
        QCOMPARE(asked, QStringList{QStringLiteral("chart_20240615_1.png")});
        QImage image(answer);
        QCOMPARE(image.size(), w.ui->chTag->size());
        QVERIFY(f.errors.isEmpty());

        // This path treats the picture just saved as a folder, so writing must fail, and the
        // message has to name the path.
        answer = dir.filePath(QStringLiteral("day.png/day.png"));
        w.MenuItem1Click();
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].contains(answer), qPrintable(f.errors[0]));

        // Ctrl held on release resets the zoom; a plain release keeps it.
        ChartKit *kit = w.dayPage->chart();
        const QPoint inside = w.ui->chTag->axisRect()->rect().center();
        // The chart must be zoomed first, or the two releases below could not show any difference.
        kit->zoomSteps(2);
        QTest::mouseRelease(w.ui->chTag, Qt::LeftButton, Qt::NoModifier, inside);
        QVERIFY(kit->isZoomed());
        QTest::mouseRelease(w.ui->chTag, Qt::LeftButton, Qt::ControlModifier, inside);
        QVERIFY(!kit->isZoomed());
    }

    // Pictures of the six modes for a person to look at (LUMORA_SHOTS).
    void screenshotsOfTheSixModes()
    {
        WindowFixture f;
        f.window().resize(1100, 800);
        f.show();
        const QString day = QStringLiteral("2024-06-21");
        loadDays(f, sunnyDay(day), {day + QStringLiteral("0")}, day);
        // These values replace the ones loadDays has just put in, so they have to be set after it
        // and before the first setMode.
        f.ui().edPeak->setText(QStringLiteral("9800"));
        f.ui().LabeledEdit17->setText(QStringLiteral("5200"));
        f.ui().LabeledEdit18->setText(QStringLiteral("4600"));
        f.ui().LabeledEdit19->setText(QStringLiteral("0"));
        f.ui().CheckBox8->setChecked(true);
        f.ui().TrackBar2->setValue(3);
        f.ui().pcMain->setCurrentIndex(0);
        for (int mode = 0; mode < 6; ++mode) {
            setMode(f, mode);
            QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
            f.saveScreenshot(QStringLiteral("day_mode_%1").arg(mode));
            // A mode that draws an empty chart fails here, and the message gives its number.
            QVERIFY2(f.chartShowsData(f.ui().chTag), qPrintable(QString::number(mode)));
        }
    }
};

// Supplies main with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestDayPage)
#include "tst_daypage.moc"
