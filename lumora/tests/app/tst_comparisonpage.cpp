#include "chartkit.h"
#include "charttools.h"
#include "comparisonpage.h"
#include "schemecolor.h"
#include "settingskeys.h"
#include "windowfixture.h"

#include <QtTest>

#include <cmath>

using namespace lumora;
using lumora::test::WindowFixture;

namespace {

constexpr double kHour = 3600.0;

// The user's choice of an item in a selector.
void choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    }
    Q_EMIT box->textActivated(text);
}

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QCPGraph *leftLine(WindowFixture &f)
{
    return f.ui().chSplw->graph(0);
}
QCPGraph *rightLine(WindowFixture &f)
{
    return f.ui().chSplw->graph(1);
}

QList<double> keys(const QCPGraph *g)
{
    QList<double> out;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
        out << it->key;
    return out;
}

QList<double> values(const QCPGraph *g)
{
    QList<double> out;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
        out << it->value;
    return out;
}

// A reading pass over the fixture folder comparison/window (see the README
// beside it), P_AC on the left and U_AC on the right.
void readPlant(WindowFixture &f)
{
    f.copyFixture(QStringLiteral("comparison/window"));
    f.useDataDirectory(QStringLiteral("plant-*"));
    Ui::TForm1 &ui = f.ui();
    ui.edMinPower->setText(QStringLiteral("100"));
    ui.RadioGroup4->setItemIndex(int(CompareQuantity::P_AC));
    ui.RadioGroup5->setItemIndex(int(CompareQuantity::U_AC));
    f.readPass();
    ui.pcMain->setCurrentIndex(4);
}

// Samples for the pictures: two years of 15-minute samples of a 5 kW plant,
// with the day index the evaluation would build.
void loadTwoYears(WindowFixture &f)
{
    QStringList raw, index;
    const QDate first(2023, 1, 1);
    for (QDate d = first; d < QDate(2025, 1, 1); d = d.addDays(1)) {
        const QString date = d.toString(Qt::ISODate);
        index << date + QString::number(raw.size());
        const double season = 0.55 + 0.45 * std::sin((d.dayOfYear() - 80) * 2 * M_PI / 365.0);
        const double cloud = 0.6 + 0.4 * std::abs(std::sin(d.toJulianDay() * 1.7));
        const double length = 8 + 8 * season; // hours of daylight
        double energy = 0;
        for (int minute = 4 * 60; minute <= 22 * 60; minute += 15) {
            const double t = (minute / 60.0 - (13 - length / 2)) / length;
            const double sun = t > 0 && t < 1 ? std::sin(t * M_PI) * season * cloud : 0;
            const int pac = int(5000 * sun);
            energy += pac / 4.0;
            const int temp = int(8 + 25 * season * sun + 10 * season);
            const int udc = sun > 0 ? int(3000 + 1200 * std::sqrt(sun)) : 0;
            const int idc = sun > 0 ? int(pac * 10000.0 / std::max(udc, 1) * 1.04) : 0;
            raw << QStringLiteral("%1;%2:%3;%4;%5;%6;%7;%8;0;0;0;0;%9;5000;900;%10;0")
                       .arg(date)
                       .arg(minute / 60, 2, 10, QLatin1Char('0'))
                       .arg(minute % 60, 2, 10, QLatin1Char('0'))
                       .arg(pac)
                       .arg(qint64(energy))
                       .arg(temp)
                       .arg(udc)
                       .arg(idc)
                       .arg(sun > 0 ? 228 + int(6 * sun) : 0)
                       .arg(3000 - int(800 * sun));
        }
    }
    TForm1 &w = f.window();
    w.Model.RawData = raw;
    w.Model.DayIndex = index;
    f.ui().edMinPower->setText(QStringLiteral("100"));
    f.ui().RadioGroup3->setEnabled(true);
    f.ui().btnStarten->setEnabled(true);
}

} // namespace

class TestComparisonPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachPeriodDrawsItsTwoLines()
    {
        WindowFixture f;
        readPlant(f);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        TForm1 &w = f.window();
        Ui::TForm1 &ui = f.ui();
        QCOMPARE(w.Model.RawData.size(), 8);

        // After the pass: two days, the newest in both selectors, nothing drawn.
        QCOMPARE(ui.RadioGroup3->itemIndex(), 0);
        QVERIFY(!ui.cbxTagblau->isHidden());
        QCOMPARE(ui.cbxTagrot->currentText(), QStringLiteral("2024-06-15"));
        QCOMPARE(ui.cbxTagrot->palette().color(QPalette::Text), buttonColor(ui.ColorButton1));
        QCOMPARE(ui.cbxTagblau->palette().color(QPalette::Text), buttonColor(ui.ColorButton2));
        QCOMPARE(leftLine(f)->dataCount(), 0);
        QVERIFY(!ui.chSplw->xAxis->tickLabels()); // no time to label yet

        // Day: choosing the first day sets both and draws nothing; the
        // second day's choice draws.
        choose(ui.cbxTagrot, QStringLiteral("2024-06-14"));
        QCOMPARE(ui.cbxTagblau->currentText(), QStringLiteral("2024-06-14"));
        QCOMPARE(leftLine(f)->dataCount(), 0);
        choose(ui.cbxTagblau, QStringLiteral("2024-06-15"));
        QCOMPARE(keys(leftLine(f)), (QList<double>{12 * kHour, 13 * kHour}));
        QCOMPARE(values(leftLine(f)), (QList<double>{4.0, 4.1}));
        QCOMPARE(keys(rightLine(f)), (QList<double>{11 * kHour, 12 * kHour})); // 0 V at night is not drawn
        QCOMPARE(values(rightLine(f)), (QList<double>{235, 236}));
        QVERIFY(ui.chSplw->xAxis->tickLabels());
        QCOMPARE(w.statusText(2),
                 QString::fromUtf8("AC Leistung [kW] für 2024-06-14 / Netzspannung [V] für 2024-06-15"));
        QCOMPARE(ui.chSplw->yAxis->label(), QStringLiteral("AC Leistung [kW]"));
        QCOMPARE(ui.chSplw->yAxis2->label(), QStringLiteral("Netzspannung [V]"));
        QCOMPARE(ui.chSplw->yAxis->labelColor(), buttonColor(ui.ColorButton1));
        QCOMPARE(ui.chSplw->yAxis2->labelColor(), buttonColor(ui.ColorButton2));
        // Each line fills the chart's height on its own axis.
        QCOMPARE(ui.chSplw->yAxis->range(), QCPRange(4.0, 4.1));
        QCOMPARE(ui.chSplw->yAxis2->range(), QCPRange(235, 236));
        QCOMPARE(w.XMLPropStorage1.value(key::PGlY), QStringLiteral("0"));
        QCOMPARE(w.XMLPropStorage1.value(key::PGrY), QStringLiteral("4"));

        // Month: the months ascending, the newest shown; choosing one draws it.
        ui.RadioGroup3->setItemIndex(1);
        QCOMPARE(items(ui.cbxTagrot), (QStringList{"2023-06", "2024-01", "2024-06"}));
        QCOMPARE(ui.cbxTagblau->currentText(), QStringLiteral("2024-06"));
        QVERIFY(ui.cbxTagblau->isHidden());
        QCOMPARE(leftLine(f)->dataCount(), 2); // the day's lines stay until a drawing
        choose(ui.cbxTagrot, QStringLiteral("2024-06"));
        QCOMPARE(values(leftLine(f)), (QList<double>{4.0, 4.1, 3.5, 4.2}));
        QCOMPARE(values(rightLine(f)), (QList<double>{233, 234, 235, 236}));
        QCOMPARE(leftLine(f)->data()->at(0)->key, ChartKit::dateTimeKey(suite::encodeDate(2024, 6, 14) + 0.5));
        QCOMPARE(w.statusText(2), QString::fromUtf8("AC Leistung [kW] / Netzspannung [V] für 2024-06"));

        // Year: filled, drawn by the start button.
        ui.RadioGroup3->setItemIndex(2);
        QCOMPARE(items(ui.cbxTagrot), (QStringList{"2023", "2024"}));
        QTest::mouseClick(ui.btnStarten, Qt::LeftButton);
        QCOMPARE(values(leftLine(f)), (QList<double>{1.2, 4.0, 4.1, 3.5, 4.2}));
        QCOMPARE(values(rightLine(f)), (QList<double>{229, 233, 234, 235, 236}));

        // All samples: no selection.
        ui.RadioGroup3->setItemIndex(3);
        QVERIFY(!ui.cbxTagrot->isEnabled());
        w.btnStartenClick();
        QCOMPARE(values(leftLine(f)), (QList<double>{3.0, 1.2, 4.0, 4.1, 3.5, 4.2}));
        QCOMPARE(values(rightLine(f)), (QList<double>{231, 232, 229, 233, 234, 235, 236}));
        QCOMPARE(w.statusText(2), QStringLiteral("AC Leistung [kW] / Netzspannung [V]"));

        // One quantity on both sides: one scale for both lines.
        ui.RadioGroup5->setItemIndex(int(CompareQuantity::P_AC));
        w.btnStartenClick();
        QCOMPARE(ui.chSplw->yAxis->range(), QCPRange(1.2, 4.2));
        QCOMPARE(ui.chSplw->yAxis2->range(), ui.chSplw->yAxis->range());
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void errorsEndCleanly()
    {
        WindowFixture f;
        readPlant(f);
        TForm1 &w = f.window();
        Ui::TForm1 &ui = f.ui();
        ui.RadioGroup3->setItemIndex(3);

        // A sample that does not convert: reported, the others drawn.
        w.Model.RawData[4].replace(QStringLiteral(";234;"), QStringLiteral(";2x4;"));
        const int protocolLines = ui.SynMemo1->blockCount();
        w.btnStartenClick();
        const QString message = QStringLiteral("Fehler in SpezAnalysis: \"2x4\" is an invalid integer");
        QCOMPARE(w.statusText(2), message);
        QCOMPARE(ui.SynMemo1->blockCount(), protocolLines + 1);
        QVERIFY(ui.SynMemo1->toPlainText().endsWith(message));
        QCOMPARE(leftLine(f)->dataCount(), 6);
        QCOMPARE(rightLine(f)->dataCount(), 6);
        QVERIFY(f.errors.isEmpty());

        // A threshold that is no number ends the drawing with an empty chart.
        ui.edMinPower->setText(QStringLiteral("1OO"));
        w.btnStartenClick();
        QCOMPARE(f.errors, QStringList{QStringLiteral("\"1OO\" is an invalid integer")});
        QCOMPARE(leftLine(f)->dataCount(), 0);
        QCOMPARE(rightLine(f)->dataCount(), 0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Without a power it is not read.
        ui.RadioGroup4->setItemIndex(int(CompareQuantity::E_DAY));
        w.btnStartenClick();
        QCOMPARE(f.errors.size(), 1);
        QCOMPARE(leftLine(f)->dataCount(), 8);
    }

    void beforeAnyReadThePeriodChoiceChangesNothing()
    {
        WindowFixture f;
        f.show();
        Ui::TForm1 &ui = f.ui();
        QVERIFY(!ui.btnStarten->isEnabled());
        QVERIFY(!ui.RadioGroup3->isEnabled());
        ui.RadioGroup3->setItemIndex(2);
        QCOMPARE(ui.cbxTagrot->count(), 0);
        QVERIFY(ui.cbxTagblau->isHidden());
        QVERIFY(f.errors.isEmpty());
    }

    void chartToolsOfTheComparisonChart()
    {
        WindowFixture f;
        readPlant(f);
        TForm1 &w = f.window();
        Ui::TForm1 &ui = f.ui();
        QCOMPARE(w.chartTools->chart(4), w.comparisonPage->chart());
        QStringList asked;
        w.chartTools->setProcessEvents({});
        w.chartTools->setFileChooser([&](const QString &, const QString &proposed) {
            asked << proposed;
            return QString();
        });
        w.MenuItem4->trigger();
        QCOMPARE(asked, QStringList{QStringLiteral("chart_20240615_5.png")});

        // Zoom never shows more than 20 days; Ctrl on release shows all again.
        ui.RadioGroup3->setItemIndex(3);
        w.btnStartenClick();
        ChartKit *kit = w.comparisonPage->chart();
        const double day = 86400;
        kit->zoomSteps(-1); // the full extent (a year) stays
        QVERIFY(!kit->isZoomed());
        kit->zoomSteps(60);
        QVERIFY(ui.chSplw->xAxis->range().size() < 20 * day);
        kit->zoomSteps(-60);
        QCOMPARE(ui.chSplw->xAxis->range().size(), 20 * day);
        const QPoint inside = ui.chSplw->axisRect()->rect().center();
        QTest::mouseRelease(ui.chSplw, Qt::LeftButton, Qt::NoModifier, inside);
        QVERIFY(kit->isZoomed());
        QTest::mouseRelease(ui.chSplw, Qt::LeftButton, Qt::ControlModifier, inside);
        QVERIFY(!kit->isZoomed());
    }

    // A drawing of all of many samples keeps each day's first, lowest,
    // highest and last point: the extent of the whole drawing with far fewer
    // points. Zoomed in on a few days, the chart holds their points as the
    // whole drawing has them; back at the extent, the overview again.
    void manySamplesKeepAnOverviewAndAZoomReadsTheDaysAgain()
    {
        WindowFixture f;
        f.show();
        loadTwoYears(f);
        TForm1 &w = f.window();
        Ui::TForm1 &ui = f.ui();
        ui.pcMain->setCurrentIndex(4);
        ui.RadioGroup4->setItemIndex(int(CompareQuantity::P_AC));
        ui.RadioGroup5->setItemIndex(int(CompareQuantity::T_WR));
        ui.RadioGroup3->setItemIndex(3);
        ChartKit *kit = w.comparisonPage->chart();
        w.btnStartenClick();
        const QList<double> wholeKeys[2] = {keys(leftLine(f)), keys(rightLine(f))};
        const QList<double> wholeValues[2] = {values(leftLine(f)), values(rightLine(f))};
        const QCPRange extent = kit->fullKeyRange();
        const QCPRange valueExtent = kit->fullValueRange();
        const QCPRange rightExtent = ui.chSplw->yAxis2->range();
        const QString status = w.statusText(2);
        QVERIFY(wholeKeys[0].size() > 20000);

        w.comparisonPage->setOverviewFrom(1000);
        w.btnStartenClick();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        const int overviewPoints = leftLine(f)->dataCount();
        QVERIFY(overviewPoints <= 4 * 731);
        QVERIFY(overviewPoints * 5 < wholeKeys[0].size());
        QCOMPARE(kit->fullKeyRange(), extent);
        QCOMPARE(kit->fullValueRange(), valueExtent);
        QCOMPARE(ui.chSplw->yAxis2->range(), rightExtent);
        QCOMPARE(w.statusText(2), status);

        // Ten days in the middle, then a pan to ten days half a year on.
        const double day = 86400;
        for (double from : {wholeKeys[0][wholeKeys[0].size() / 2], wholeKeys[0][wholeKeys[0].size() / 2] + 180 * day}) {
            ui.chSplw->xAxis->setRange(from, from + 10 * day);
            QVERIFY(kit->isZoomed());
            const QCPGraph *lines[2] = {leftLine(f), rightLine(f)};
            for (int side = 0; side < 2; ++side) {
                // Every point of the shown days and of ten days either side.
                QList<double> shownKeys, shownValues, expectedKeys, expectedValues;
                const QList<double> k = keys(lines[side]);
                const QList<double> v = values(lines[side]);
                for (qsizetype i = 0; i < k.size(); ++i)
                    if (k[i] >= from - 10 * day && k[i] <= from + 20 * day) {
                        shownKeys << k[i];
                        shownValues << v[i];
                    }
                for (qsizetype i = 0; i < wholeKeys[side].size(); ++i)
                    if (wholeKeys[side][i] >= from - 10 * day && wholeKeys[side][i] <= from + 20 * day) {
                        expectedKeys << wholeKeys[side][i];
                        expectedValues << wholeValues[side][i];
                    }
                QVERIFY(expectedKeys.size() > 200);
                QCOMPARE(shownKeys, expectedKeys);
                QCOMPARE(shownValues, expectedValues);
            }
        }
        kit->resetZoom();
        QVERIFY(!kit->isZoomed());
        QCOMPARE(leftLine(f)->dataCount(), overviewPoints);

        // After another reading the chart keeps what was drawn: zoomed in, it
        // shows the overview, never lines of the new samples.
        w.Model.RawData = w.Model.RawData.mid(0, 100);
        const double from = wholeKeys[0][wholeKeys[0].size() / 2];
        ui.chSplw->xAxis->setRange(from, from + 10 * day);
        QVERIFY(kit->isZoomed());
        QCOMPARE(leftLine(f)->dataCount(), overviewPoints);
    }

    // Pictures for a person to look at (LUMORA_SHOTS).
    void screenshots()
    {
        WindowFixture f;
        f.window().resize(1200, 800);
        f.show();
        loadTwoYears(f);
        TForm1 &w = f.window();
        Ui::TForm1 &ui = f.ui();
        ui.pcMain->setCurrentIndex(4);

        ui.RadioGroup4->setItemIndex(int(CompareQuantity::P_AC));
        ui.RadioGroup5->setItemIndex(int(CompareQuantity::P_AC));
        ui.RadioGroup3->setItemIndex(0);
        choose(ui.cbxTagrot, QStringLiteral("2023-12-21"));
        choose(ui.cbxTagblau, QStringLiteral("2024-06-21"));
        f.saveScreenshot(QStringLiteral("comparison_two_days"));
        QVERIFY(f.chartShowsData(ui.chSplw));

        ui.RadioGroup5->setItemIndex(int(CompareQuantity::T_WR));
        ui.RadioGroup3->setItemIndex(1);
        choose(ui.cbxTagrot, QStringLiteral("2024-05"));
        f.saveScreenshot(QStringLiteral("comparison_month"));
        QVERIFY(f.chartShowsData(ui.chSplw));

        ui.RadioGroup4->setItemIndex(int(CompareQuantity::E_DAY));
        ui.RadioGroup5->setItemIndex(int(CompareQuantity::R_DC));
        ui.RadioGroup3->setItemIndex(3);
        w.btnStartenClick();
        f.saveScreenshot(QStringLiteral("comparison_all"));
        QVERIFY(f.chartShowsData(ui.chSplw));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    }
};

QTEST_MAIN(TestComparisonPage)
#include "tst_comparisonpage.moc"
