/*
 * Turns the results of the evaluation and the views into named lines of text, appended in the
 * order of the calls. The overloads for whole results pick out fields, format them and hand them
 * to the overloads for simple values, which end in the add for two strings, where the line is
 * appended. Nothing here clears the lines, so a second result follows the first. Two digests
 * compare line by line only if the same add calls were made in the same order.
 */
#include "digest.h"

namespace fuzz {

namespace {

// Every bit of a double: the shortest text that reads back as the same value.
QString exact(double v)
{
    // Seventeen significant digits tell any two different finite doubles apart: 0.1 becomes
    // 0.10000000000000001. With fewer digits, two results that differ in the last bits could give
    // equal lines.
    return QString::number(v, 'g', 17);
}

QString roleText(std::optional<lumora::ColorRole> role)
{
    // The dash stands for no role, so an unset role stays distinct from the role with the number
    // 0.
    return role ? QString::number(int(*role)) : QStringLiteral("-");
}

} // namespace

// Values must arrive as QString: a plain char literal would pick the bool overload, because the
// conversion of a pointer to bool ranks before the construction of a QString, and the line would
// say "yes".
void Digest::add(const QString &name, const QString &value)
{
    lines.append(name + QStringLiteral(": ") + value);
}

void Digest::add(const QString &name, double value)
{
    add(name, exact(value));
}

void Digest::add(const QString &name, const QStringList &values)
{
    // The count in front tells apart lists that join to the same text: an empty list gives "0 []",
    // a list of one empty string "1 []".
    add(name, QString::number(values.size()) + QStringLiteral(" [") + values.join(QStringLiteral("|")) + u']');
}

void Digest::add(const QString &name, const QList<QPointF> &points)
{
    // The points (1, 2) and (3, 4.5) give "2 1,2 3,4.5". The numbers are written with a decimal
    // point whatever the locale, so the comma only separates x from y.
    QString text = QString::number(points.size());
    for (const QPointF &p : points)
        text += u' ' + exact(p.x()) + u',' + exact(p.y());
    add(name, text);
}

void Digest::add(const QString &name, const QList<lumora::ViewBar> &bars)
{
    QStringList text;
    // Each arg call fills the lowest numbered markers still left, so the calls must follow the
    // order of the numbers. The call with two strings fills %2 and %3 together.
    for (const lumora::ViewBar &b : bars)
        text.append(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                        .arg(b.slot)
                        .arg(exact(b.value), b.label)
                        .arg(int(b.paint))
                        .arg(int(b.role))
                        .arg(quint32(b.fixed))
                        .arg(b.opens));
    add(name, text);
}

void Digest::add(const QString &name, const lumora::ViewLine &line)
{
    // The position and the role are written even when the line is not active, so a difference in
    // them shows up then too.
    add(name, QStringLiteral("%1 %2 %3").arg(line.active).arg(exact(line.position)).arg(int(line.role)));
}

void Digest::add(const lumora::EvaluationResult &r)
{
    add(QStringLiteral("evaluation ran"), r.ran);
    // The three active flags stand together as one group and the three zeroPeak flags as another.
    // A count of 2, a productive sample, the first two strings active and no zero peak give "2 1
    // 110 000".
    add(QStringLiteral("strings"), QStringLiteral("%1 %2 %3%4%5 %6%7%8")
                                       .arg(r.strings.count)
                                       .arg(r.strings.productiveSampleFound)
                                       .arg(r.strings.active[0])
                                       .arg(r.strings.active[1])
                                       .arg(r.strings.active[2])
                                       .arg(r.strings.zeroPeak[0])
                                       .arg(r.strings.zeroPeak[1])
                                       .arg(r.strings.zeroPeak[2]));
    add(QStringLiteral("day keys"), r.dayKeys);
    add(QStringLiteral("month keys"), r.monthKeys);
    add(QStringLiteral("year keys"), r.yearKeys);
    // An empty key still leaves its separating space, so a missing day is visible as a leading
    // blank.
    add(QStringLiteral("shown"), r.shownDay + u' ' + r.shownMonth + u' ' + r.shownYear);
    add(QStringLiteral("last"), r.lastDate + u' ' + r.lastSampleTime);
    const lumora::EvaluationTotals &t = r.totals;
    add(QStringLiteral("totals"), QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                                      .arg(t.PlantPeakPower)
                                      .arg(t.TotalYield)
                                      .arg(t.DayCount)
                                      .arg(t.PeakPowerMax)
                                      .arg(t.BestDayYield)
                                      .arg(t.LastDayYield)
                                      .arg(t.LastDayPeak)
                                      .arg(t.CurrentMonthYield)
                                      .arg(t.LastFullMonthYield));
    // These doubles go through exact first, because arg by itself writes a double with only six
    // significant digits and would hide small differences.
    add(QStringLiteral("totals'"), QStringLiteral("%1 %2 %3 %4")
                                       .arg(exact(t.MonthTarget))
                                       .arg(t.DaysInLastYear)
                                       .arg(exact(t.ProjectedSpecificYield), exact(t.SpecificYieldTarget)));
    add(QStringLiteral("portal days"), r.portalDayLines);
    add(QStringLiteral("portal months"), r.portalMonthLines);
    // Empty labels stay visible as two bars in a row, and the order in the list tells which label
    // differs.
    add(QStringLiteral("labels"), QStringList{r.labels.strings, r.labels.energy, r.labels.normalisedEnergy,
                                              r.labels.peakPower, r.labels.money, r.labels.specificYield});
    add(QStringLiteral("closing protocol"), r.closingProtocol);
    add(QStringLiteral("stored"), QStringList{r.storedNumStrings, r.storedInverterName, r.storedInverterID});
}

void Digest::add(const lumora::DayChartResult &r)
{
    add(QStringLiteral("day drawn"), QStringLiteral("%1 %2 %3 %4").arg(r.drawn).arg(r.complete).arg(int(r.mode)).arg(r.error));
    add(QStringLiteral("day titles"), QStringList{r.title, r.leftAxisTitle, r.bottomAxisTitle});
    // The index runs from 0 to 2 but the names from 1 to 3: strings[0] is written as "day string
    // 1".
    for (int k = 0; k < 3; ++k)
        add(QStringLiteral("day string %1").arg(k + 1), r.strings[size_t(k)]);
    add(QStringLiteral("day total"), r.total);
    // No add overload takes a list of doubles, so the marks become exact texts first and are then
    // written as a string list with its count.
    QStringList marks;
    for (double x : r.errorMarks)
        marks.append(exact(x));
    add(QStringLiteral("day marks"), marks);
    // Eight values share this line, so a difference names only "day values"; the place in the row
    // tells which field it is.
    add(QStringLiteral("day values"), QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                                          .arg(r.dayFound)
                                          .arg(r.peakPower)
                                          .arg(r.maxEnergy)
                                          .arg(r.dayYield)
                                          .arg(r.sweepFrom)
                                          .arg(r.sweepTo)
                                          .arg(r.sweepProgress)
                                          .arg(r.leftAxisForcedVisible));
    add(QStringLiteral("day texts"),
        QStringList{r.yieldText, r.statusText, r.peakLabel, r.yieldLabel, r.specificLabel, r.moneyLabel});
}

// The prefix "month" in the names keeps these lines apart from those of the year view, which has
// bars, an average and a target as well.
void Digest::add(const lumora::MonthViewResult &r)
{
    add(QStringLiteral("month drawn"), r.drawn);
    add(QStringLiteral("month texts"), QStringList{r.axisTitle, r.title, r.statusText, r.peakLabel, r.targetLabel,
                                                   r.energyLabel, r.specificLabel, r.moneyLabel});
    add(QStringLiteral("month bars"), r.bars);
    add(QStringLiteral("month marks"), r.errorMarks);
    add(QStringLiteral("month average"), r.average);
    add(QStringLiteral("month target"), r.target);
    add(QStringLiteral("month warnings"), r.warnings);
    add(QStringLiteral("month energy"), QStringLiteral("%1 %2").arg(r.energy).arg(r.dayCount));
}

void Digest::add(const lumora::YearViewResult &r)
{
    add(QStringLiteral("year drawn"), QStringLiteral("%1 %2").arg(r.drawn).arg(r.firstQuarter));
    add(QStringLiteral("year texts"), QStringList{r.axisTitle, r.title, r.statusText, r.peakLabel, r.energyLabel,
                                                  r.specificLabel, r.moneyLabel, r.projectedLabel});
    // Month bars and target bars get a line each, so a difference shows which of the two sets it
    // is in.
    add(QStringLiteral("year months"), r.monthBars);
    add(QStringLiteral("year targets"), r.targetBars);
    add(QStringLiteral("year average"), r.average);
    add(QStringLiteral("year target"), r.target);
    add(QStringLiteral("year warnings"), r.warnings);
    add(QStringLiteral("year energy"), QStringLiteral("%1 %2 %3").arg(r.energy).arg(r.dayCount).arg(r.monthCount));
}

void Digest::add(const lumora::StatisticsChart &r)
{
    // A title that is not set is written as "(unchanged)", which keeps it distinct from a title
    // set to an empty text.
    add(QStringLiteral("stat title"), r.title ? *r.title : QStringLiteral("(unchanged)"));
    // Bars separate the fields here, so an axis title that contains blanks does not blur where the
    // next field starts.
    add(QStringLiteral("stat axes"), QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                         .arg(r.leftAxisTitle)
                                         .arg(int(r.leftMarks))
                                         .arg(r.leftInverted)
                                         .arg(r.bottomAxisTitle)
                                         .arg(int(r.bottomMarks))
                                         .arg(r.bottomGrid)
                                         .arg(r.bottomIntervalPixels));
    // StatBar has no overload of its own, so each bar is written here as x, y, label and colour
    // role, with a dash for a bar without a colour.
    QStringList bars;
    for (const lumora::StatBar &b : r.bars)
        bars.append(exact(b.x) + u' ' + exact(b.y) + u' ' + b.label + u' ' + roleText(b.color));
    add(QStringLiteral("stat bars"), bars);
    add(QStringLiteral("stat series"), QStringLiteral("%1 %2 %3 %4 %5")
                                           .arg(int(r.barColor))
                                           .arg(roleText(r.barOutline))
                                           .arg(r.barWidthPercent)
                                           .arg(r.barMarks)
                                           .arg(r.barDepth));
    add(QStringLiteral("stat start"), r.startLine);
    add(QStringLiteral("stat end"), r.endLine);
    // Each of the four values may be unset and is then a dash. No start colour, end role 3, an
    // average of 12.5 and no target give "- 3 12.5 -"; an average of 0 would give "0", not a dash.
    add(QStringLiteral("stat lines"), roleText(r.startColor) + u' ' + roleText(r.endColor) + u' '
                                          + (r.averageLine ? exact(*r.averageLine) : QStringLiteral("-")) + u' '
                                          + (r.targetLine ? exact(*r.targetLine) : QStringLiteral("-")));
    add(QStringLiteral("stat result"), QStringLiteral("%1 %2 %3").arg(r.resultLine).arg(r.logResult).arg(r.monthComparisonDrawn));
    add(QStringLiteral("stat error"), r.error);
}

void Digest::add(const lumora::ComparisonResult &r)
{
    add(QStringLiteral("compare titles"), QStringList{r.leftTitle, r.rightTitle, r.statusText});
    add(QStringLiteral("compare scale"), QStringLiteral("%1 %2 %3").arg(r.sharedScale).arg(r.timeOfDay).arg(r.firstLine));
    // The two sides are separate lines, so a difference names the side it is on.
    add(QStringLiteral("compare left"), r.left);
    add(QStringLiteral("compare right"), r.right);
    add(QStringLiteral("compare errors"), r.errors);
}

} // namespace fuzz
