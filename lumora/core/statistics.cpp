#include "statistics.h"

#include "dayview.h"
#include "errors.h"
#include "helpers.h"
#include "numfmt.h"
#include "statisticsdays.h"

#include <cmath>

namespace lumora {

using namespace record;
using stat::StatFields;

namespace {

QString clockText(DateTime value)
{
    return suite::formatDateTime(u"hh:mm", value);
}

DateTime dateOf(QStringView line)
{
    return DecodeDateKey(line.left(10));
}

} // namespace

QString StatDayText(DateTime value)
{
    return suite::formatDateTime(u"dddd, dd. mmm. yyyy", value);
}

StatisticsChart ComputeStatistics(const DataModel &model, int view, const StatisticsInput &input, ReportSink &sink)
{
    // The histograms let pending events run; a reading pass started by one
    // of them replaces the lists. The views work on their own reference to
    // the lists as they were, which the pass's changes do not touch.
    DataModel lists;
    lists.DaysHist = model.DaysHist;
    lists.RawData = model.RawData;

    StatisticsChart out;
    try {
        switch (view) {
        case int(StatView::PeakPower):
            DrawPeakPower(lists, input, out);
            break;
        case int(StatView::StartEnd):
            DrawStartEnd(lists, input, out);
            break;
        case int(StatView::YieldDuration):
            DrawYieldDuration(lists, input, out);
            break;
        case int(StatView::DailyYields):
            DrawDailyYields(lists, input, out);
            break;
        case int(StatView::SpecificYield):
            DrawSpecificYield(lists, input, out);
            break;
        case int(StatView::MonthComparison):
            DrawMonthComparison(lists, input, out);
            break;
        case int(StatView::RelativeYieldHistogram):
            DrawRelativeYieldHistogram(lists, input, out, sink);
            break;
        case int(StatView::VoltageHistogram):
            DrawVoltageHistogram(lists, input, out, sink);
            break;
        case int(StatView::FrequencyHistogram):
            DrawFrequencyHistogram(lists, input, out, sink);
            break;
        case int(StatView::TemperatureHistogram):
            DrawTemperatureHistogram(lists, input, out, sink);
            break;
        default:
            break; // no view chosen (after a simulation): nothing to draw
        }
    } catch (const suite::Error &e) {
        out.error = e.message();
    }
    return out;
}

void DrawPeakPower(const DataModel &model, const StatisticsInput &input, StatisticsChart &out)
{
    out.title = QStringLiteral("Maximale ") + res::rslei + QStringLiteral(" je Tag");
    out.leftAxisTitle = res::rspeakl + QStringLiteral(" [kWp]");
    out.barOutline = ColorRole::StatPower;

    // A peak counts as the best only above 1 kW, so that a plant without any
    // production reports no moment of it.
    int overallMax = 1000;
    int dayMax = 0;
    qint64 sum = 0;
    int bars = 0;
    DateTime best = 0;

    const auto addBar = [&](QStringView date, int value) {
        ++bars;
        out.bars.append(StatBar{double(bars), value / 1000.0, date.toString(), ColorRole::StatPower});
        sum += value;
    };
    StatFields f;
    stat::walkDays(
        model, f,
        [&](const StatFields &fields, QStringView line) {
            const int value = fields.number(HistPeak);
            addBar(stat::lineDate(line), value);
            if (value > overallMax) {
                overallMax = value;
                // The summary keeps no time of the peak: the middle of the
                // production period stands for it.
                best = dateOf(line) + (SampleTimeOfDay(fields[HistFirst]) + SampleTimeOfDay(fields[HistLast])) / 2;
            }
        },
        [&](const StatFields &fields, QStringView line) {
            const int p = fields.number(P_AC);
            if (p > dayMax)
                dayMax = p;
            if (p > overallMax) {
                overallMax = p;
                best = dateOf(line) + SampleTimeOfDay(QStringView(line).mid(11, 5));
            }
        },
        [&](QStringView date) {
            addBar(date, dayMax);
            dayMax = 0;
        });

    out.resultLine = suite::formatGeneral(overallMax / 1000.0) + QStringLiteral("kW ") + res::rspeakl + res::rsam
                     + suite::formatDateTime(u"dddd, dd. mmm. yyyy - hh:mm", best) + res::rsuhr;
    if (bars > 0)
        out.averageLine = double(sum) / bars / 1000.0;
    // Read last: an unreadable plant peak power leaves the view's bars, its
    // result and its average standing.
    out.targetLine = suite::toInt(input.peakText) / 1000.0;
}

void DrawStartEnd(const DataModel &model, const StatisticsInput &input, StatisticsChart &out)
{
    out.title = QStringLiteral("Tagesbeginn/-ende");
    out.leftInverted = true; // the morning at the top
    out.leftAxisTitle = QStringLiteral("Tageszeit");
    out.leftMarks = StatAxisMarks::TimeOfDay;
    out.startColor = ColorRole::StatStart;
    out.endColor = ColorRole::StatEnd;

    const int threshold = suite::toInt(input.minPowerText);
    double earliest = 1.0; // 24:00
    double latest = 0;
    double dayStart = 0;
    double dayEnd = 0;
    int x = 0;

    // A time of the line, in standard time when summer time is to be left
    // out, so that days of the whole year line up.
    const auto timeOf = [&](const StatFields &fields, int field) {
        const double t = SampleTimeOfDay(fields[field]);
        if (!input.noDST)
            return t;
        const DateTime v = RemoveDST(DecodeDateKey(fields[Date]) + t);
        return v - std::floor(v);
    };
    const auto addDay = [&](double start, double end) {
        ++x;
        out.endLine.append(QPointF(x, end));
        out.startLine.append(QPointF(x, start));
    };
    StatFields f;
    stat::walkDays(
        model, f,
        [&](const StatFields &fields, QStringView) {
            const double end = timeOf(fields, HistLast);
            const double start = timeOf(fields, HistFirst);
            if (end > latest)
                latest = end;
            if (start < earliest)
                earliest = start;
            addDay(start, end);
        },
        [&](const StatFields &fields, QStringView) {
            if (fields.number(P_AC) <= threshold)
                return;
            const double t = timeOf(fields, Time);
            if (dayStart == 0)
                dayStart = t;
            if (dayStart < earliest)
                earliest = dayStart;
            if (t > dayEnd)
                dayEnd = t;
            if (dayEnd > latest)
                latest = dayEnd;
        },
        [&](QStringView) {
            // A day without production is drawn at noon; noon does not count
            // as its start or end.
            addDay(dayStart == 0 ? 0.5 : dayStart, dayEnd == 0 ? 0.5 : dayEnd);
            dayStart = 0;
            dayEnd = 0;
        });

    out.resultLine = QStringLiteral("Frühester Beginn: ") + clockText(earliest) + res::rsuhr
                     + QStringLiteral(" / Spätestes Ende: ") + clockText(latest) + res::rsuhr;
}

void DrawYieldDuration(const DataModel &model, const StatisticsInput &input, StatisticsChart &out)
{
    out.title = res::rsedauer + QStringLiteral(" je Tag");
    out.leftAxisTitle = QStringLiteral("Tägliche Produktionsdauer");
    out.leftMarks = StatAxisMarks::TimeOfDay;
    out.barColor = ColorRole::StatYield;
    out.barOutline = ColorRole::StatYield;

    const int threshold = suite::toInt(input.minPowerText);
    double dayStart = 0;
    double dayEnd = 0;
    double longest = 0;
    DateTime bestDay = 0;
    int x = 0;

    StatFields f;
    stat::walkDays(
        model, f,
        [&](const StatFields &fields, QStringView line) {
            const double end = SampleTimeOfDay(fields[HistLast]);
            const double start = SampleTimeOfDay(fields[HistFirst]);
            if (end - start > longest) {
                longest = end - start;
                bestDay = dateOf(line) + end;
            }
            out.bars.append(StatBar{double(++x), end - start, {}, {}});
        },
        [&](const StatFields &fields, QStringView line) {
            if (fields.number(P_AC) <= threshold)
                return;
            const double t = SampleTimeOfDay(fields[Time]);
            if (dayStart == 0)
                dayStart = t;
            if (t > dayEnd)
                dayEnd = t;
            if (dayEnd - dayStart > longest) {
                longest = dayEnd - dayStart;
                bestDay = dateOf(line) + dayEnd;
            }
        },
        [&](QStringView) {
            out.bars.append(StatBar{double(++x), dayEnd - dayStart, {}, {}});
            dayStart = 0;
            dayEnd = 0;
        });

    out.resultLine = QStringLiteral("Längste Ertragsdauer: ") + clockText(longest) + QStringLiteral("h") + res::rsam
                     + StatDayText(bestDay);
}

} // namespace lumora
