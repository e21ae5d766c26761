/*
 * Drives the statistics page of the main window from outside: a radio group chooses one of ten
 * views, and the chart title, bar values, axes, status text and stored setting are read back. All
 * tests but the last read a small folder of plant files with a view already chosen and then switch
 * views; its five days and one set of plant settings make exact figures possible. The last puts
 * generated days straight into the model and saves a picture of each view. In between come the
 * disturbing cases: a stale month comparison, a simulation on the chart, bad input, and a choice
 * made during a drawing.
 */
#include "windowfixture.h"

#include "chartkit.h"
#include "charttools.h"
#include "schemecolor.h"
#include "settingskeys.h"
#include "statisticspage.h"

#include <QtTest>

#include <cmath>

using namespace lumora;
using lumora::test::WindowFixture;

namespace {

// Index of the statistics tab in pcMain, counted from 0; chartTools knows the page's chart by the
// same number.
constexpr int kStatisticsPage = 3;

// Plant settings the expected values below were worked out with.
void setPlant(WindowFixture &f)
{
    // The peak power divides the yields: 99845 Wh in all become 99845 / 4231 = 23.598 kWh/kWp. A
    // correction of 0 leaves the Wh as read, so 21000 is drawn as 21. Changing a value here means
    // working out the expected numbers again.
    Ui::TForm1 &ui = f.ui();
    ui.edPeak->setText(QStringLiteral("4231"));
    ui.edMinPower->setText(QStringLiteral("100"));
    ui.edSpezJE->setText(QStringLiteral("900"));
    ui.edKorrFak->setText(QStringLiteral("0"));
    ui.cbxSommerzeit->setChecked(false);
    ui.TrackBar1->setValue(1);
}

// A reading pass over the fixture folder with the view chosen before it,
// which the evaluation then draws.
void readFixture(WindowFixture &f, int view)
{
    // Files and settings have to be in place before readPass(), which reads and evaluates in one
    // go. The group is set directly, without chooseView(), because the pass draws the view anyway.
    f.copyFixture(QStringLiteral("evaluation/window"));
    f.useDataDirectory(QStringLiteral("plant-*"));
    setPlant(f);
    f.ui().rgAuswertung->setItemIndex(view);
    f.readPass();
}

// Series with the bars of the evaluated views. The simulation's bars are in chStatBarSeries2, so
// the two can be counted apart.
ColoredBars *bars(WindowFixture &f)
{
    return f.window().statisticsPage->chStatBarSeries1;
}
QString title(WindowFixture &f)
{
    return f.window().statisticsPage->chart()->title();
}

QList<double> barValues(WindowFixture &f)
{
    QList<double> out;
    for (int i = 0; i < bars(f)->barCount(); ++i)
        out << bars(f)->bar(i).value;
    return out;
}

void chooseView(WindowFixture &f, int view)
{
    // Choosing the view it already shows runs no handler: go through another.
    RadioGroup *group = f.ui().rgAuswertung;
    // From view 0 the detour goes through 1, otherwise through 0, and it runs the handler as well.
    // Tests that count errors therefore start from another view, where exactly one change happens.
    if (group->itemIndex() == view)
        group->setItemIndex(view == 0 ? 1 : 0);
    group->setItemIndex(view);
}

bool near(const QList<double> &a, const QList<double> &b)
{
    // A missing or extra bar fails by the size alone. The margin of 1e-9 only allows for rounding,
    // as with 12345 Wh against the literal 12.345.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-9)
            return false;
    return true;
}

// Years of days for the pictures: seasonal yields with some weather, grid
// values around their nominal ones; the first year archived.
void loadYears(WindowFixture &f)
{
    QStringList hist, raw;
    // The fixed seed gives the same days, and so the same pictures, on every run.
    quint32 seed = 12345;
    const auto noise = [&seed] {
        // The step relies on quint32 wrapping at 2^32. Fifteen bits of the result, 0 to 32767, are
        // scaled to 0 to 1 inclusive.
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 16) & 0x7fff) / 32767.0;
    };
    for (QDate d(2021, 1, 1); d <= QDate(2023, 9, 30); d = d.addDays(1)) {
        // 0 on day 10 and almost 1 half a year later. On day 10 the yield is at most 4000 Wh and
        // the day runs from 08:00 to 16:00; in midsummer these come near 28000 Wh and 05:00 to
        // 20:30.
        const double season = 0.5 - 0.5 * std::cos((d.dayOfYear() - 10) / 365.0 * 2 * M_PI);
        const double weather = 0.35 + 0.65 * noise();
        const int yield = int((4000 + 24000 * season) * weather);
        const int peak = int((1200 + 3000 * season) * (0.6 + 0.4 * weather));
        const int start = int(8 * 60 - 180 * season);
        const int end = int(16 * 60 + 270 * season);
        const QString date = d.toString(Qt::ISODate);
        const auto clock = [](int minutes) {
            return QStringLiteral("%1:%2")
                .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        };
        // An archived day is one line with date, peak, yield, start and end. The later years
        // become samples every 30 minutes, from which the evaluation has to find these values
        // itself.
        if (d.year() == 2021) {
            hist << QStringLiteral("%1;%2;%3;%4;%5").arg(date).arg(peak).arg(yield).arg(clock(start), clock(end));
            continue;
        }
        for (int m = start; m <= end; m += 30) {
            const double s = std::sin(double(m - start) / (end - start) * M_PI);
            raw << QStringLiteral("%1;%2;%3;%4;%5;3000;2000;0;0;0;0;%6;%7;1800;3000;0")
                       .arg(date, clock(m))
                       .arg(int(peak * s))
                       .arg(int(yield * (1 - std::cos(s * M_PI / 2))))
                       .arg(int(15 + 30 * s * season + 6 * noise()))
                       .arg(int(228 + 8 * noise() + 3 * s))
                       .arg(int(4990 + 22 * noise()));
        }
    }
    f.window().Model.DaysHist = hist;
    f.window().Model.RawData = raw;
}

} // namespace

// The fixture folder evaluation/window: archived 29 and 30 April (3900 W,
// 21000 Wh, 06:30-20:00; 4100 W, 22000 Wh, 06:28-20:02) and day files of
// 31 May (3000 W at 12:00, 20500 Wh, 12:00-18:00), 1 June (4200 W at 12:00,
// 24000 Wh, 12:00-17:00) and 2 June (2500 W, 12345 Wh, 10:00-17:45).
class TestStatisticsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passDrawsEveryView();
    void staleMonthComparisonIsDrawnWhenThePageIsShown();
    void firstChoiceAfterASimulationOnlyEndsIt();
    void errorsLeaveWhatWasDrawnAndFewSamplesNothing();
    void viewChosenWhileAHistogramIsBuiltIsDrawnAfterIt();
    void pictures();
};

void TestStatisticsPage::passDrawsEveryView()
{
    WindowFixture f;
    readFixture(f, 3);
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    Ui::TForm1 &ui = f.ui();

    // The evaluation drew the chosen view.
    QCOMPARE(title(f), QStringLiteral("Ertrag je Tag"));
    QVERIFY(near(barValues(f), {21, 22, 20.5, 24, 12.345}));
    QVERIFY(
        ui.SynMemo1->toPlainText().contains(QStringLiteral("Höchster Tagesertrag: 24kWh am Saturday, 01. Jun. 2024")));

    // One row per view. From the fixture's days: 12:00 to 18:00 lasts 6 * 3600 s, June sums to 24
    // + 12.345 = 36.345 kWh, and the best day reaches 24 / 4.231 = 5.67 kWh/kWp, hence 0 days with
    // 6 or more. The counts of view 6 add up to the five days, those of views 7 to 9 to six each.
    struct Case {
        int view;
        QString title;
        QList<double> values;
        QString result;
    } cases[] = {
        {0,
         QStringLiteral("Maximale Leistung je Tag"),
         {3.9, 4.1, 3.0, 4.2, 2.5},
         QStringLiteral("4.2kW Peakleistung am Saturday, 01. Jun. 2024 - 12:00 Uhr")},
        {1,
         QStringLiteral("Tagesbeginn/-ende"),
         {},
         QStringLiteral("Frühester Beginn: 06:28 Uhr / Spätestes Ende: 20:02 Uhr")},
        {2,
         QStringLiteral("Ertragsdauer je Tag"),
         {13.5 * 3600, (13 * 60 + 34) * 60.0, 6 * 3600, 5 * 3600, 7.75 * 3600},
         QStringLiteral("Längste Ertragsdauer: 13:34h am Tuesday, 30. Apr. 2024")},
        {4,
         QStringLiteral("Spezifischer Jahresertrag"),
         {99845.0 / 4231},
         QStringLiteral("Höchster Spezifischer Jahresertrag: 23.598kWh/kWp in 2024")},
        {5, QStringLiteral("Monatesertrag"), {36.345}, QStringLiteral("Höchster Monatesertrag: 36.345kWh in 2024-06")},
        {6,
         QStringLiteral("Histogramm Tagesertrag in % zum Soll"),
         {1, 2, 1, 1},
         QStringLiteral("0 Tage mit >= 6kWh/kWp.")},
        {7, QStringLiteral("Histogramm Netzspannung"), {3, 2, 1}, QStringLiteral("Histogramm Netzspannung")},
        {8, QStringLiteral("Histogramm Netzfrequenz"), {5, 1}, QStringLiteral("Histogramm Netzfrequenz")},
        {9,
         QStringLiteral("Histogramm Wechselrichtertemperatur"),
         {1, 2, 1, 1, 1},
         QStringLiteral("Histogramm Wechselrichtertemperatur")},
    };
    for (const Case &k : cases) {
        chooseView(f, k.view);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        const QByteArray what = QByteArray::number(k.view);
        QVERIFY2(title(f) == k.title, what.constData());
        QVERIFY2(near(barValues(f), k.values), what.constData());
        QVERIFY2(f.window().statusText(2) == k.result, what.constData());
        QCOMPARE(f.window().XMLPropStorage1.value(key::LastEval), QString::number(k.view));
        // Histograms of samples report in the status bar only.
        QCOMPARE(ui.SynMemo1->toPlainText().endsWith(k.result), k.view < 7);
    }

    // Start and end are two line series on an inverted time axis.
    chooseView(f, 1);
    // Times are seconds since midnight: index 1 is 30 April, starting at 06:28 or 23280 s, and
    // index 2 is 31 May, ending at 18:00.
    StatisticsPage &page = *f.window().statisticsPage;
    QCOMPARE(page.chStatLineSeries1->dataCount(), 5);
    QCOMPARE(page.chStatLineSeries1->data()->at(1)->value, (6 * 60 + 28) * 60.0);
    QCOMPARE(page.chStatLineSeries2->data()->at(2)->value, 18 * 3600.0);
    QVERIFY(ui.chStat->yAxis->rangeReversed());
    QCOMPARE(bars(f)->barCount(), 0);
    // The time axis spans the starts and ends, not the night before them.
    bool found = false;
    QCOMPARE(ui.chStat->yAxis->range().lower, page.chStatLineSeries1->getValueRange(found).lower);

    // Bars with their colours, average and target lines of view 0.
    chooseView(f, 0);
    QVERIFY(!ui.chStat->yAxis->rangeReversed());
    QCOMPARE(bars(f)->bar(0).label, QStringLiteral("2024-04-29"));
    QCOMPARE(bars(f)->bar(0).color, buttonColor(ui.ColorButton15));
    QVERIFY(page.chStatConstantLine1->isActive());
    // Average of the five peaks, 17.7 / 5. The target line below it is the 4231 W from setPlant()
    // in kW.
    QCOMPARE(page.chStatConstantLine1->value(), 3.54);
    QVERIFY(page.chStatConstantLine2->isActive());
    QCOMPARE(page.chStatConstantLine2->value(), 4.231);
    QCOMPARE(f.window().chartTools->chart(kStatisticsPage), page.chart());
}

// The comparison depends on the month chosen on another page. A mark notes that it is out of date,
// and the redraw waits until the statistics page comes to the front.
void TestStatisticsPage::staleMonthComparisonIsDrawnWhenThePageIsShown()
{
    WindowFixture f;
    readFixture(f, 5);
    Ui::TForm1 &ui = f.ui();
    QCOMPARE(ui.chStat->xAxis->label(), QStringLiteral("Monatserträge für Jun"));
    QCOMPARE(f.window().statisticsPage->monthComparisonStale(), 0);

    // The month page shows May and marks the comparison stale.
    ui.pcMain->setCurrentIndex(1);
    ui.cbMonat->setCurrentText(QStringLiteral("2024-05"));
    f.window().statisticsPage->setMonthComparisonStale(1);
    ui.pcMain->setCurrentIndex(kStatisticsPage);
    QCOMPARE(ui.chStat->xAxis->label(), QStringLiteral("Monatserträge für May"));
    // 31 May is the fixture's only day in that month, so a single bar remains.
    QVERIFY(near(barValues(f), {20.5}));
    QCOMPARE(f.window().statisticsPage->monthComparisonStale(), 0);
    QCOMPARE(f.window().statusText(2), QStringLiteral("Höchster Monatesertrag: 20.500kWh in 2024-05"));

    // Another view stays as it is, stale or not.
    chooseView(f, 3);
    ui.pcMain->setCurrentIndex(1);
    f.window().statisticsPage->setMonthComparisonStale(1);
    ui.pcMain->setCurrentIndex(kStatisticsPage);
    QCOMPARE(title(f), QStringLiteral("Ertrag je Tag"));
    // The mark stays set, since view 3 does not use the chosen month. Cleared here, it would be
    // lost to the comparison.
    QCOMPARE(f.window().statisticsPage->monthComparisonStale(), 1);
}

// Sets the group directly instead of using chooseView(), whose detour could itself count as the
// first choice.
void TestStatisticsPage::firstChoiceAfterASimulationOnlyEndsIt()
{
    WindowFixture f;
    readFixture(f, 3);
    TForm1 &w = f.window();
    StatisticsPage &page = *w.statisticsPage;
    RadioGroup *group = f.ui().rgAuswertung;

    // The simulation chooses no view (the handler stores -1 and draws
    // nothing), marks the chart as its own and draws its bars.
    group->setItemIndex(-1);
    QCOMPARE(w.XMLPropStorage1.value(key::LastEval), QStringLiteral("-1"));
    QCOMPARE(bars(f)->barCount(), 0);
    w.statisticsPage->setSimulationShown(1);
    page.chStatBarSeries2->addBar(1, 120, Qt::green, QString());

    // This choice only takes the mark away: the simulation's bar stays, no view is drawn and the
    // stored choice remains -1.
    group->setItemIndex(4);
    QCOMPARE(w.statisticsPage->simulationShown(), 0);
    QCOMPARE(page.chStatBarSeries2->barCount(), 1);
    QCOMPARE(bars(f)->barCount(), 0);
    QCOMPARE(w.XMLPropStorage1.value(key::LastEval), QStringLiteral("-1"));

    // With the mark gone, the next choice draws as usual and clears the simulation's bar.
    group->setItemIndex(0);
    QCOMPARE(page.chStatBarSeries2->barCount(), 0);
    QCOMPARE(bars(f)->barCount(), 5);
    QCOMPARE(w.XMLPropStorage1.value(key::LastEval), QStringLiteral("0"));

    // A redraw by the evaluation ends the simulation's mark too.
    w.statisticsPage->setSimulationShown(1);
    w.DrawStatistics();
    QCOMPARE(w.statisticsPage->simulationShown(), 0);
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
}

void TestStatisticsPage::errorsLeaveWhatWasDrawnAndFewSamplesNothing()
{
    WindowFixture f;
    readFixture(f, 3);
    Ui::TForm1 &ui = f.ui();

    // The plant peak power is read last by view 0: its bars and result
    // stay, the error reaches the shared error routine.
    ui.edPeak->setText(QStringLiteral("4,2 kW"));
    chooseView(f, 0);
    QCOMPARE(f.errors.size(), 1);
    QCOMPARE(bars(f)->barCount(), 5);
    QCOMPARE(f.window().statusText(2).left(5), QStringLiteral("4.2kW"));
    // The target line needs the peak power, so it stays off when that cannot be read.
    QVERIFY(!f.window().statisticsPage->chStatConstantLine2->isActive());
    // The wait cursor must be taken back on the error path as well.
    QVERIFY(!QApplication::overrideCursor());

    // One sample line: the chart keeps what it shows.
    ui.edPeak->setText(QStringLiteral("4231"));
    f.window().Model.RawData = f.window().Model.RawData.mid(0, 1);
    chooseView(f, 9);
    QCOMPARE(title(f), QStringLiteral("Maximale Leistung je Tag"));
    QCOMPARE(bars(f)->barCount(), 5);
    // Too few samples are no error: the count is still the one from the bad peak power.
    QCOMPARE(f.errors.size(), 1);
}

void TestStatisticsPage::viewChosenWhileAHistogramIsBuiltIsDrawnAfterIt()
{
    WindowFixture f;
    readFixture(f, 3);
    // The histogram lets events run; the choice arrives among them.
    QTimer::singleShot(0, f.form.get(), [&f] { f.ui().rgAuswertung->setItemIndex(0); });
    // View 0 is chosen from inside this call, while the histogram handles events. The test runs no
    // event loop afterwards, so the checks also show that view 0 was drawn before the call
    // returned.
    chooseView(f, 9);
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    QCOMPARE(title(f), QStringLiteral("Maximale Leistung je Tag"));
    QVERIFY(near(barValues(f), {3.9, 4.1, 3.0, 4.2, 2.5}));
    QCOMPARE(f.window().statusText(2).left(5), QStringLiteral("4.2kW"));
}

void TestStatisticsPage::pictures()
{
    WindowFixture f;
    f.show();
    f.form->resize(1100, 700);
    setPlant(f);
    // No reading pass fills the months here, so the month for view 5 is entered by hand. June
    // occurs in all three generated years.
    f.ui().cbMonat->addItems({QStringLiteral("2023-06")});
    f.ui().cbMonat->setCurrentText(QStringLiteral("2023-06"));
    loadYears(f);
    f.ui().pcMain->setCurrentIndex(kStatisticsPage);
    // Indexed by view, so the order must follow the views, with one name for each below
    // kStatViewCount.
    const char *names[] = {"peakpower",       "startend",      "duration", "dailyyields", "specificyield",
                           "monthcomparison", "relativeyield", "voltage",  "frequency",   "temperature"};
    for (int view = 0; view < kStatViewCount; ++view) {
        chooseView(f, view);
        QCoreApplication::processEvents();
        f.saveScreenshot(QStringLiteral("statistics_%1_%2").arg(view).arg(QLatin1String(names[view])));
        QVERIFY2(f.chartShowsData(f.ui().chStat), names[view]);
    }
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
}

QTEST_MAIN(TestStatisticsPage)
#include "tst_statisticspage.moc"
