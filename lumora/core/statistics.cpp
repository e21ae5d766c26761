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
DateTime dateOf(SampleText line)
{
    return FieldDate(line.left(10));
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
    lists.Figures = model.Figures;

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
    qint64 sum = 0;
    int bars = 0;
    DateTime best = 0;

    const auto addBar = [&](auto date, int value) {
        ++bars;
        out.bars.append(StatBar{double(bars), value / 1000.0, date.toString(), ColorRole::StatPower});
        sum += value;
    };
    // A day's peak and the time of the first of its samples that reached
    // it: the moment that becomes the best when the peak beats all days
    // before.
    struct Day {
        int max = 0;
        double maxTime = 0;
    };
    stat::walkDays<Day>(
        model, P_AC + 1,
        [&](const StatFields &fields, QStringView line) {
            const int value = fields.number(HistPeak);
            addBar(stat::lineDate(line), value);
            if (value > overallMax) {
                overallMax = value;
                // The summary keeps no time of the peak: the middle of the
                // production period stands for it.
                best = dateOf(line) + (FieldTimeOfDay(fields[HistFirst]) + FieldTimeOfDay(fields[HistLast])) / 2;
            }
        },
        [](Day &day, const StatFields &fields, SampleText line) {
            const int p = fields.number(P_AC);
            if (p > day.max) {
                day.max = p;
                day.maxTime = FieldTimeOfDay(line.mid(11, 5));
            }
        },
        [&](SampleText date, const Day &day) {
            addBar(date, day.max);
            if (day.max > overallMax) {
                overallMax = day.max;
                best = dateOf(date) + day.maxTime;
            }
        },
        stat::FigureUse{true, false, std::nullopt},
        [](const DayFigures &figures) {
            return Day{figures.peak, figures.peakTime};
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
    int x = 0;

    // A time of the line, in standard time when summer time is to be left
    // out, so that days of the whole year line up.
    const auto timeOf = [&](const StatFields &fields, int field) {
        const double t = FieldTimeOfDay(fields[field]);
        if (!input.noDST)
            return t;
        const DateTime v = RemoveDST(FieldDate(fields[Date]) + t);
        return v - std::floor(v);
    };
    const auto addDay = [&](double start, double end) {
        ++x;
        out.endLine.append(QPointF(x, end));
        out.startLine.append(QPointF(x, start));
    };
    // A day's start and end, and the earliest start and latest end its
    // samples showed on the way. The start is the first time above the
    // threshold other than 00:00, but a first such sample at 00:00 shows a
    // start of 00:00 on the way.
    using Day = StartEndFigures;
    stat::walkDays<Day>(
        model, P_AC + 1,
        [&](const StatFields &fields, QStringView) {
            const double end = timeOf(fields, HistLast);
            const double start = timeOf(fields, HistFirst);
            if (end > latest)
                latest = end;
            if (start < earliest)
                earliest = start;
            addDay(start, end);
        },
        [&](Day &day, const StatFields &fields, SampleText) {
            if (fields.number(P_AC) <= threshold)
                return;
            const double t = timeOf(fields, Time);
            if (day.start == 0)
                day.start = t;
            if (t > day.end)
                day.end = t;
            if (!day.produced || day.start < day.earliest)
                day.earliest = day.start;
            if (!day.produced || day.end > day.latest)
                day.latest = day.end;
            day.produced = true;
        },
        [&](SampleText, const Day &day) {
            if (day.produced) {
                if (day.earliest < earliest)
                    earliest = day.earliest;
                if (day.latest > latest)
                    latest = day.latest;
            }
            // A day without production is drawn at noon; noon does not count
            // as its start or end.
            addDay(day.start == 0 ? 0.5 : day.start, day.end == 0 ? 0.5 : day.end);
        },
        stat::FigureUse{true, false, threshold},
        [&input](const DayFigures &figures) { return input.noDST ? figures.standard : figures.clock; });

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
    double longest = 0;
    DateTime bestDay = 0;
    int x = 0;

    // A day's start and end, and its longest duration with the end it had
    // then: the duration only grows, and the first sample that reached the
    // day's longest is the one that becomes the best when it beats all days
    // before.
    struct Day {
        double start = 0;
        double end = 0;
        double longest = 0;
        double longestEnd = 0;
    };
    stat::walkDays<Day>(
        model, P_AC + 1,
        [&](const StatFields &fields, QStringView line) {
            const double end = FieldTimeOfDay(fields[HistLast]);
            const double start = FieldTimeOfDay(fields[HistFirst]);
            if (end - start > longest) {
                longest = end - start;
                bestDay = dateOf(line) + end;
            }
            out.bars.append(StatBar{double(++x), end - start, {}, {}});
        },
        [threshold](Day &day, const StatFields &fields, SampleText) {
            if (fields.number(P_AC) <= threshold)
                return;
            const double t = FieldTimeOfDay(fields[Time]);
            if (day.start == 0)
                day.start = t;
            if (t > day.end)
                day.end = t;
            if (day.end - day.start > day.longest) {
                day.longest = day.end - day.start;
                day.longestEnd = day.end;
            }
        },
        [&](SampleText date, const Day &day) {
            if (day.longest > longest) {
                longest = day.longest;
                bestDay = dateOf(date) + day.longestEnd;
            }
            out.bars.append(StatBar{double(++x), day.end - day.start, {}, {}});
        },
        stat::FigureUse{true, false, threshold},
        [](const DayFigures &figures) {
            return Day{figures.clock.start, figures.clock.end, figures.longest, figures.longestEnd};
        });

    out.resultLine = QStringLiteral("Längste Ertragsdauer: ") + clockText(longest) + QStringLiteral("h") + res::rsam
                     + StatDayText(bestDay);
}

} // namespace lumora
