#include "monthview.h"

#include "convert.h"
#include "datetime.h"
#include "errors.h"
#include "evaluation.h"
#include "fields.h"
#include "helpers.h"
#include "numfmt.h"
#include "texts.h"
#include "viewcommon.h"

#include <cmath>

namespace lumora {

using namespace record;

namespace {

// Bars a month with few counted days is filled up with, so that one or two
// days do not stretch over the whole width.
constexpr int kFewDays = 4;
constexpr int kPlaceholderBars = 4;
// The inverter code the month chart marks beside its day.
const QString kMarkedCode = QStringLiteral("115");
const QString kAverageDayYieldFor = QStringLiteral("Durchschnittlicher Tagesertrag für ");

} // namespace

QString ViewAxisTitle(bool normalised)
{
    if (normalised)
        return res::rsertrag + u' ' + res::rsnormiert + QStringLiteral(" [kWh/kWp]");
    return res::rsertrag + QStringLiteral(" [kWh]");
}

int SteppedSelectorIndex(int index, int count, int step)
{
    if (step > 0)
        return index < count - 1 ? index + 1 : -1;
    return index > 0 ? index - 1 : -1;
}

MonthViewResult ComputeMonthView(const DataModel &model, const MonthViewInput &input)
{
    MonthViewResult r;
    const int peak = suite::toInt(input.plantPeak);
    r.axisTitle = ViewAxisTitle(input.normalised);
    const QString &key = input.month;
    if (!startsWithDigit(key))
        return r;
    r.drawn = true;

    // A typed key that names no month ("2024-06-") matches no line and is
    // shown as typed, not as the date 0.
    const DateTime monthDate = DecodeDateKey(key);
    const QString monthName = monthDate != 0 ? suite::formatDateTime(u"mmmm yyyy", monthDate) : key;
    const std::optional<double> korrE = ReadYieldCorrection(input.correction);
    const QStringView monthKey = key;

    qint64 energy = 0;
    int days = 0;
    int peakPower = 0;

    const auto barValue = [&](qint64 yield) { return viewValue(yield, peak, input.normalised); };
    const auto addDayBar = [&](qint64 yield, const QString &label) {
        ViewBar bar;
        bar.slot = int(r.bars.size()) + 1;
        bar.value = barValue(yield);
        bar.label = label;
        bar.role = ColorRole::MonthDayBars;
        bar.opens = monthKey.toString() + u'-' + label;
        r.bars.append(bar);
        energy += yield;
        ++days;
    };
    const auto summable = [&](qint64 yield) { return summableYield(yield, korrE, {energy}); };

    suite::FieldSplitter fields(QLatin1Char(';'), suite::SplitRule::Loose);

    // Archived days. The summaries are in date order, so the month's lines
    // stand together; once they are passed the whole month was archived and
    // no sample can belong to it.
    bool archivedWhole = false;
    bool inMonth = false;
    for (qsizetype i = 0; i < model.DaysHist.size(); ++i) {
        const QString &line = model.DaysHist[i];
        if (QStringView(line).left(7) != monthKey) {
            if (inMonth) {
                archivedWhole = true;
                break;
            }
            continue;
        }
        inMonth = true;
        int dayPeak = 0;
        qint64 yield = 0;
        std::optional<qint64> corrected;
        if (!readSummary(fields, line, dayPeak, yield) || !(corrected = summable(yield))) {
            r.warnings.append(summaryLineBroken(i));
            continue;
        }
        peakPower = qMax(peakPower, dayPeak);
        addDayBar(*corrected, line.mid(8, 2));
    }

    if (!archivedWhole) {
        QString day; // the open day's label, empty before the first
        qint64 dayMax = 0;
        qsizetype dayMaxLine = 0; // the line that holds the day's maximum
        bool marked = false;
        const auto closeDay = [&]() {
            const std::optional<qint64> corrected = summable(dayMax);
            if (!corrected) {
                r.warnings.append(sampleLineBroken(dayMaxLine));
                return;
            }
            ViewBar mark;
            mark.slot = int(r.bars.size()) + 1;
            mark.label = day;
            mark.paint = ViewBar::Paint::Fixed;
            mark.value = marked ? 1 : 0;
            mark.fixed = marked ? color::clRed : color::clBlack;
            mark.opens = monthKey.toString() + u'-' + day;
            r.errorMarks.append(mark);
            addDayBar(*corrected, day);
        };
        const SampleList &raw = model.RawData;
        bool seen = false;
        for (qsizetype i = FindDayIndex(model.DayIndex, monthKey); i < raw.size(); ++i) {
            const QStringView line = raw[i];
            if (QStringView(line).left(7) != monthKey) {
                if (seen)
                    break;
                continue;
            }
            seen = true;
            const QStringView label = QStringView(line).mid(8, 2);
            if (label != day) {
                if (!day.isEmpty())
                    closeDay();
                day = label.toString();
                dayMax = 0;
                dayMaxLine = i;
                marked = false;
            }
            int power = 0;
            qint64 dayEnergy = 0;
            QStringView code;
            if (!readSample(fields, line, power, dayEnergy, &code)) {
                r.warnings.append(sampleLineBroken(i));
                continue;
            }
            peakPower = qMax(peakPower, power);
            if (dayEnergy > dayMax) {
                dayMax = dayEnergy;
                dayMaxLine = i;
            }
            if (code == kMarkedCode)
                marked = true;
        }
        // The newest day of the month counts only once it has produced:
        // before sunrise it would pull the average down.
        const std::optional<qint64> newest = TryCorrectedDayYield(dayMax, korrE);
        if (!day.isEmpty() && (!newest || *newest > 0))
            closeDay();
    }

    r.energy = energy;
    r.dayCount = days;

    // Texts.
    const QString energyText = suite::formatGeneral(double(energy) / 1000.0) + QStringLiteral("kWh");
    r.title = res::rsertrag + u' ' + monthName + QStringLiteral("     [") + energyText + u']';
    const QString shortName = key.size() < 7 || monthDate == 0 ? QString() : suite::formatDateTime(u"mmm", monthDate);
    r.statusText = kAverageDayYieldFor + shortName + QStringLiteral(":  ")
                   + fixedText(double(energy) / 1000.0 / days, 3, QStringLiteral("kWh"));
    r.peakLabel = suite::formatGeneral(peakPower / 1000.0) + QStringLiteral("kW");

    const int month = suite::toIntDef(QStringView(key).mid(5, 2), 0);
    const int year = suite::toIntDef(QStringView(key).left(4), 0);
    const MonthTarget t = monthTarget(input.specificYield, peak, input.monthWeights, month);
    // Weights that add up to 0 give no month a share: there is no target,
    // as a division by zero shows nothing elsewhere.
    const bool hasTarget = SumSollertrag(input.monthWeights) != 0;
    r.targetLabel = hasTarget ? fixedText(t.wh / 1000.0, 3, QStringLiteral("kWh")) : QStringLiteral("-");
    r.energyLabel = energyText;
    r.specificLabel = fixedText(double(energy) / peak, 3, QStringLiteral("kWh/kWp"));
    r.moneyLabel = fixedText(double(energy) / 1000.0 * readDecimal(input.tariff), 2, input.currency);

    // Lines: the month's average day against the daily share of its target.
    const int monthDays = month >= 1 && month <= 12 && year >= 1 ? suite::daysInMonth(year, month) : 0;
    const double averageWh = double(energy) / days;
    const double targetWh = t.wh / monthDays;
    r.average.role = hasTarget && targetWh < averageWh ? ColorRole::TargetReached : ColorRole::TargetMissed;
    r.target.role = ColorRole::TargetLine;
    if (input.normalised) {
        r.average.position = double(energy) / peak / days;
        r.target.position = t.specificShare / monthDays;
    } else {
        r.average.position = averageWh / 1000.0;
        r.target.position = targetWh / 1000.0;
    }
    r.average.active = days > 1 && std::isfinite(r.average.position);
    r.target.active = hasTarget && days > 1 && std::isfinite(r.target.position);

    if (days < kFewDays)
        for (int k = 0; k < kPlaceholderBars; ++k) {
            ViewBar bar;
            bar.slot = int(r.bars.size()) + 1;
            bar.paint = ViewBar::Paint::Background;
            r.bars.append(bar);
        }
    return r;
}

DayToOpen MonthBarDay(const QString &month, int index, const QString &opens, const QStringList &dayItems)
{
    DayToOpen d;
    d.day = !opens.isEmpty() ? opens : month + QStringLiteral("-%1").arg(index + 1, 2, 10, QLatin1Char('0'));
    d.item = int(dayItems.indexOf(d.day));
    d.found = d.item >= 0;
    if (!d.found)
        d.statusText = res::rsdayarch;
    return d;
}

} // namespace lumora
