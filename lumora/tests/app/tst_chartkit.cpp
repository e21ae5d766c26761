#include "chartkit.h"
#include "charttools.h"
#include "errors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;

namespace {

// A chart of 24 hourly points of one day and a constant line above them.
struct Fixture {
    QCustomPlot plot;
    ChartKit *kit = nullptr;
    QCPGraph *line = nullptr;

    Fixture()
    {
        plot.resize(600, 400);
        kit = new ChartKit(&plot);
        kit->setTimeOfDayAxis(plot.xAxis);
        line = kit->addLine(Qt::red, 2);
        for (int h = 0; h < 24; ++h)
            line->addData(ChartKit::timeOfDayKey(h / 24.0), h % 12);
        kit->enableZoomAndPan();
        kit->enableZoomResetOnRelease();
        kit->resetZoom();
    }
};

QPoint centre(const QCustomPlot &plot)
{
    return plot.axisRect()->rect().center();
}

} // namespace

class TestChartKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savesPng()
    {
        Fixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart_20240517_1.png"));
        f.kit->savePng(path);
        QImage image;
        QVERIFY(image.load(path, "PNG"));
        QCOMPARE(image.size(), QSize(600, 400));
    }

    void unwritablePngIsAnError()
    {
        Fixture f;
        QTemporaryDir dir;
        // A file where a folder should be: no user, root included, can write there.
        QFile blocker(dir.filePath(QStringLiteral("plain")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = dir.filePath(QStringLiteral("plain/chart.png"));
        bool thrown = false;
        try {
            f.kit->savePng(path);
        } catch (const suite::FileError &e) {
            thrown = true;
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        QVERIFY(thrown);
        QVERIFY(!QFile::exists(path));
    }

    void ctrlReleaseResetsZoomPlainReleaseKeepsIt()
    {
        Fixture f;
        const QCPRange full = f.kit->fullKeyRange();
        QCOMPARE(full.lower, 0.0);
        QCOMPARE(full.upper, 23 * 3600.0);

        struct Case {
            Qt::MouseButton button;
            Qt::KeyboardModifiers modifiers;
            bool resets;
        } cases[] = {
            {Qt::LeftButton, Qt::NoModifier, false},    {Qt::RightButton, Qt::NoModifier, false},
            {Qt::LeftButton, Qt::ShiftModifier, false}, {Qt::LeftButton, Qt::ControlModifier, true},
            {Qt::MiddleButton, Qt::NoModifier, true},
        };
        for (const Case &c : cases) {
            f.kit->zoomSteps(3);
            QVERIFY(f.kit->isZoomed());
            QTest::mouseRelease(&f.plot, c.button, c.modifiers, centre(f.plot));
            QCOMPARE(f.kit->isZoomed(), !c.resets);
        }
    }

    void wheelZoomAndPanStayInsideTheExtent()
    {
        Fixture f;
        const QCPRange full = f.kit->fullKeyRange();
        f.kit->zoomSteps(1);
        QCOMPARE(f.plot.xAxis->range().size(), full.size() / 1.1);
        QCOMPARE(f.plot.xAxis->range().center(), full.center());
        // Zooming out past the extent shows the extent.
        f.kit->zoomSteps(-5);
        QCOMPARE(f.plot.xAxis->range(), full);
        // Panning is stopped at either end.
        f.kit->zoomSteps(4);
        const double size = f.plot.xAxis->range().size();
        f.plot.xAxis->moveRange(-full.size());
        QCOMPARE(f.plot.xAxis->range().lower, full.lower);
        QCOMPARE(f.plot.xAxis->range().size(), size);
        f.plot.xAxis->moveRange(3 * full.size());
        QCOMPARE(f.plot.xAxis->range().upper, full.upper);
        // The value axis is not touched by the wheel.
        const QCPRange values = f.plot.yAxis->range();
        QWheelEvent wheel(QPointF(centre(f.plot)), f.plot.mapToGlobal(QPointF(centre(f.plot))), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f.plot, &wheel);
        QCOMPARE(f.plot.yAxis->range(), values);
        QCOMPARE(f.plot.xAxis->range().size(), size / 1.1);
    }

    void constantLinesStayInsideTheExtent()
    {
        Fixture f;
        ConstantLine *target = f.kit->addConstantLine(Qt::Horizontal, Qt::green);
        target->setValue(20);
        f.kit->resetZoom();
        QCOMPARE(f.kit->fullValueRange().upper, 11.0); // inactive: not counted
        target->setActive(true);
        f.kit->resetZoom();
        QCOMPARE(f.kit->fullValueRange().upper, 20.0);
        QCOMPARE(f.plot.yAxis->range().upper, 20.0);
        f.kit->clearData();
        QVERIFY(!target->isActive());
    }

    void barsCarryColourLabelAndReportClicks()
    {
        QCustomPlot plot;
        plot.resize(600, 400);
        ChartKit kit(&plot);
        ColoredBars *bars = kit.addBars(Qt::cyan);
        bars->setLabelAxis(plot.xAxis);
        bars->setWidth(0.8);
        // Added out of order: kept in key order with their own colours.
        bars->addBar(3, 30, Qt::red, QStringLiteral("03"));
        bars->addBar(1, 10, Qt::blue, QStringLiteral("01"));
        bars->addBar(2, 20, Qt::green);
        QCOMPARE(bars->barCount(), 3);
        QCOMPARE(bars->bar(0).label, QStringLiteral("01"));
        QCOMPARE(bars->bar(2).color, QColor(Qt::red));
        auto ticker = plot.xAxis->ticker().dynamicCast<QCPAxisTickerText>();
        QVERIFY(ticker);
        QCOMPARE(ticker->ticks().size(), 2);
        QCOMPARE(ticker->ticks().value(3), QStringLiteral("03"));
        kit.resetZoom();

        // The pixel colour in the middle of bar 2 (key 2, value 20) is its own.
        const QImage image = kit.image().toImage();
        const QPoint inBar(int(plot.xAxis->coordToPixel(2)), int(plot.yAxis->coordToPixel(10)));
        QCOMPARE(QColor(image.pixel(inBar)), QColor(Qt::green));

        QSignalSpy clicked(&kit, &ChartKit::barClicked);
        QTest::mouseClick(&plot, Qt::LeftButton, Qt::NoModifier, inBar);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(1).toInt(), 1);
        QTest::mouseClick(&plot, Qt::RightButton, Qt::NoModifier, inBar);
        QCOMPARE(clicked.size(), 1);
    }

    // Years of days on one chart: bars closer together than a pixel. Each
    // pixel column shows its bars as one, filled up to the tallest in the
    // outline's colour; columns without bars stay empty, and a lone bar
    // narrower than a pixel still shows.
    void barsCloserThanAPixelFillTheirColumns()
    {
        QCustomPlot plot;
        plot.resize(400, 300);
        ChartKit kit(&plot);
        ColoredBars *bars = kit.addBars(Qt::cyan);
        bars->setPen(QPen(Qt::darkBlue, 1));
        QList<ColoredBars::Bar> list;
        for (int day = 0; day < 3000; ++day)
            if (day < 1000 || day >= 1500 || day == 1250)
                list.append(ColoredBars::Bar{double(day), day % 7 == 0 ? 80.0 : 40.0, Qt::green, QString()});
        list.last().value = 100; // the top of the chart
        bars->setBars(list);
        bars->setWidth(0.8);
        kit.resetZoom();
        QVERIFY(plot.xAxis->coordToPixel(2999) - plot.xAxis->coordToPixel(0) < 1000); // many bars per column

        const QImage image = kit.image().toImage();
        const auto at = [&](double day, double value) {
            return QColor(image.pixel(int(plot.xAxis->coordToPixel(day)), int(plot.yAxis->coordToPixel(value))));
        };
        const QColor background = at(1100, 10);
        QVERIFY(background != QColor(Qt::darkBlue));
        for (double day : {30.0, 500.0, 2000.0, 2960.0}) {
            QCOMPARE(at(day, 75), QColor(Qt::darkBlue));
            QCOMPARE(at(day, 10), QColor(Qt::darkBlue));
            QCOMPARE(at(day, 88), background);
        }
        QCOMPARE(at(1250, 10), QColor(Qt::darkBlue));
        QCOMPARE(at(1200, 10), background);
        QCOMPARE(at(1300, 10), background);

        // Without an outline a column takes the colour of its tallest bar.
        list[700] = ColoredBars::Bar{700, 90, Qt::red, QString()}; // the tallest of its column
        bars->setBars(list);
        bars->setPen(Qt::NoPen);
        plot.replot();
        const QImage plain = kit.image().toImage();
        QCOMPARE(QColor(plain.pixel(int(plot.xAxis->coordToPixel(700)), int(plot.yAxis->coordToPixel(75)))),
                 QColor(Qt::red));
        QCOMPARE(QColor(plain.pixel(int(plot.xAxis->coordToPixel(500)), int(plot.yAxis->coordToPixel(75)))),
                 QColor(Qt::green));
    }

    // A bar series without bars adds nothing to the extent: the times of a
    // line of starts of production span their own hours, not from 00:00.
    void emptySeriesLeaveTheExtentAlone()
    {
        QCustomPlot plot;
        plot.resize(600, 400);
        ChartKit kit(&plot);
        kit.setTimeOfDayAxis(plot.yAxis);
        kit.addBars(Qt::cyan);
        QCPGraph *starts = kit.addLine(Qt::green, 2);
        starts->addData(1, 5 * 3600.0);
        starts->addData(2, 7 * 3600.0);
        kit.resetZoom();
        QCOMPARE(kit.fullValueRange().lower, 5 * 3600.0);
        QCOMPARE(plot.yAxis->range().lower, 5 * 3600.0);
    }

    void marksOfTheEdgeBarsStayInsideThePlot()
    {
        const QRectF area(50, 20, 400, 300);
        const QSizeF size(60, 16);
        // Inside: centred 3 px above the bar, or below a negative one.
        QCOMPARE(ColoredBars::markBox(QRectF(200, 100, 20, 220), size, true, area), QRectF(180, 81, 60, 16));
        QCOMPARE(ColoredBars::markBox(QRectF(200, 100, 20, 50), size, false, area), QRectF(180, 153, 60, 16));
        // The last bar at the right edge and the first at the left edge.
        QCOMPARE(ColoredBars::markBox(QRectF(430, 100, 20, 220), size, true, area), QRectF(389, 81, 60, 16));
        QCOMPARE(ColoredBars::markBox(QRectF(50, 100, 20, 220), size, true, area), QRectF(50, 81, 60, 16));
    }

    void timeKeysAreWallClock()
    {
        // 12:00 on 17 May 2024, whatever the machine's zone or summer time.
        const double key = ChartKit::dateTimeKey(suite::encodeDate(2024, 5, 17) + suite::encodeTime(12, 0));
        QCOMPARE(QCPAxisTickerDateTime::keyToDateTime(key).toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                 QStringLiteral("2024-05-17 12:00"));
        QCOMPARE(ChartKit::timeOfDayKey(suite::encodeTime(10, 45)), 10 * 3600.0 + 45 * 60.0);
    }

    void proposedFileNames()
    {
        const QDateTime may17(QDate(2024, 5, 17), QTime(23, 59));
        QCOMPARE(ProposedChartFileName(may17, 1, false, QString()), QStringLiteral("chart_20240517_2.png"));
        QCOMPARE(ProposedChartFileName(may17, 4, false, QString()), QStringLiteral("chart_20240517_5.png"));
        QCOMPARE(ProposedChartFileName(may17, 0, true, QStringLiteral(" 70%")), QStringLiteral("Analyse70_1.png"));
        QCOMPARE(ProposedChartFileName(may17, 3, true, QStringLiteral("100%")), QStringLiteral("Analyse00_1.png"));
    }

    void saveCommandGoesByTheActivePage()
    {
        QWidget window;
        QCustomPlot day(&window), month(&window);
        day.resize(300, 200);
        month.resize(500, 200);
        ChartKit dayKit(&day), monthKit(&month);
        ChartTools::State state;
        state.now = QDateTime(QDate(2024, 5, 17), QTime(9, 0));
        ChartTools tools(&window, [&state] { return state; });
        tools.setChart(0, &dayKit);
        tools.setChart(1, &monthKit);
        tools.setProcessEvents({});
        QTemporaryDir dir;
        QStringList asked;
        QString answer;
        tools.setFileChooser([&](const QString &title, const QString &proposed) {
            asked << title + QLatin1Char('|') + proposed;
            return answer;
        });

        // Nothing read yet: no dialog, no file.
        tools.MenuItem1Click();
        QVERIFY(asked.isEmpty());

        state.rawDataEmpty = false;
        state.pageIndex = 1;
        tools.MenuItem1Click(); // cancelled
        QCOMPARE(asked, QStringList{QStringLiteral("Diagramm als Bild speichern...|chart_20240517_2.png")});
        QVERIFY(QDir(dir.path()).isEmpty());

        // Saved from the page shown: the month chart, 500 pixels wide.
        answer = dir.filePath(QStringLiteral("month.png"));
        tools.MenuItem1Click();
        QCOMPARE(QImage(answer).width(), 500);

        // A page without a chart saves nothing.
        state.pageIndex = 5;
        answer = dir.filePath(QStringLiteral("settings.png"));
        tools.MenuItem1Click();
        QVERIFY(!QFile::exists(answer));

        // An unwritable file is an error, not a silent success.
        state.pageIndex = 0;
        answer = dir.filePath(QStringLiteral("month.png/day.png"));
        QVERIFY_THROWS_EXCEPTION(suite::FileError, tools.MenuItem1Click());
    }
};

QTEST_MAIN(TestChartKit)
#include "tst_chartkit.moc"
