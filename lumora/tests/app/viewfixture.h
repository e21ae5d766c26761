#pragma once

// Data for the month and year page tests: the plant of the fixture folder
// evaluation/window read by a pass, a left click on a chart's bar, and a
// year and a half of made-up days for the pictures.

#include "chartkit.h"
#include "datetime.h"
#include "evaluationpage.h"
#include "windowfixture.h"

#include <QTest>

#include <cmath>

namespace lumora::test {

// The plant: its peak power, planned specific yield and currency, the
// weights of a central European year, no correction, 0.1836 per kWh.
inline void setPlant(Ui::TForm1 &ui, const QString &peak, const QString &specificYield, const QString &currency)
{
    const QStringList weights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');
    for (int month = 0; month < 12; ++month)
        ui.StringGrid1->setItem(1, month, new QTableWidgetItem(weights[month]));
    ui.edPeak->setText(peak);
    ui.edSpezJE->setText(specificYield);
    ui.edKorrFak->setText(QStringLiteral("0"));
    ui.edVerg->setText(QStringLiteral("0,1836"));
    ui.edEuro->setText(currency);
}

// The plant's settings, then a reading pass over evaluation/window.
inline void readPlant(WindowFixture &f)
{
    f.copyFixture(QStringLiteral("evaluation/window"));
    f.useDataDirectory(QStringLiteral("plant-*"));
    setPlant(f.ui(), QStringLiteral("4231"), QStringLiteral("900"), QStringLiteral("\u20AC"));
    f.readPass();
}

// A left click in the middle of a bar; false when the bar is outside the
// chart's drawing area.
inline bool clickBar(QCustomPlot *plot, ColoredBars *bars, int index)
{
    QCoreApplication::processEvents();
    plot->replot();
    const ColoredBars::Bar &bar = bars->bar(index);
    const QPoint at(int(plot->xAxis->coordToPixel(bar.key)), int(plot->yAxis->coordToPixel(bar.value / 2)));
    if (!plot->axisRect()->rect().contains(at))
        return false;
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// 2023 archived and 2024 sampled up to 20 June, hourly from 06:00 to 20:00,
// with the seasons' yields, a few cloudy days and inverter code 115 on some
// days; evaluated as after a read.
inline void loadSunnyYears(WindowFixture &f)
{
    f.window().resize(1100, 760);
    f.show();
    setPlant(f.ui(), QStringLiteral("9800"), QStringLiteral("950"), QStringLiteral("EUR"));

    DataModel &m = f.window().Model;
    m.clear();
    const auto dayPeak = [](suite::DateTime day) {
        int y = 0, mo = 0, d = 0;
        suite::decodeDate(day, y, mo, d);
        const double season = 0.55 - 0.45 * std::cos((mo - 1 + d / 31.0) / 12.0 * 2 * M_PI);
        const double cloud = ((d * 7 + mo * 3) % 5 == 0) ? 0.35 : 1.0;
        return int(9800 * season * cloud);
    };
    for (suite::DateTime day = suite::encodeDate(2023, 1, 1); day < suite::encodeDate(2024, 1, 1); day += 1) {
        const int peak = dayPeak(day);
        m.DaysHist.append(QStringLiteral("%1;%2;%3;07:00;19:00")
                              .arg(suite::formatDateTime(u"yyyy-mm-dd", day))
                              .arg(peak)
                              .arg(peak * 6));
    }
    for (suite::DateTime day = suite::encodeDate(2024, 1, 1); day <= suite::encodeDate(2024, 6, 20); day += 1) {
        const int peak = dayPeak(day);
        const QString date = suite::formatDateTime(u"yyyy-mm-dd", day);
        int energy = 0;
        for (int hour = 6; hour <= 20; ++hour) {
            const int power = int(peak * std::max(0.0, std::sin((hour - 5) / 16.0 * M_PI)));
            energy += power;
            const bool fault = hour == 14 && int(day) % 9 == 0;
            m.RawData.append(QStringLiteral("%1;%2:00;%3;%4;35;3000;1000;0;0;0;0;230;5000;3600;6000;%5")
                                 .arg(date)
                                 .arg(hour, 2, 10, QLatin1Char('0'))
                                 .arg(power)
                                 .arg(energy)
                                 .arg(fault ? QStringLiteral("115") : QStringLiteral("0")));
        }
    }
    f.window().evaluationPage->EvaluateAndPublish(false);
}

} // namespace lumora::test
