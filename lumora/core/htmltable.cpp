/*
 * Builds the yield table of the HTML page and puts it into the page's lines. HTMLYieldTable turns
 * the evaluation totals and the last sample line into a list of HTML lines, with the private
 * helpers supplying cell colours, the figures per peak power, the day's stamp and its target.
 * InsertYieldTable then overwrites a block of the page with that list, but only if
 * YieldTableMisfit finds room for it; the same function words the reason when there is none.
 * Nothing here reads or writes a file, and the only shared state is constant text.
 */
#include "htmltable.h"

#include "convert.h"
#include "datetime.h"
#include "helpers.h"
#include "numfmt.h"
#include "texts.h"

#include <QFileInfo>

namespace lumora {

namespace {

const QString kVersionText = QStringLiteral("V4.6  04/2024");
const QString kTableStart =
    QStringLiteral(" <table style=\"border-width:0;width:90%;margin-left:auto;margin-right:auto;\">");
const QString kGreenCell = QStringLiteral("<td style=\"color:#009900;\">");
const QString kRedCell = QStringLiteral("<td style=\"color:#990000;\">");
const QString kPerPeak = QStringLiteral(" kWh/kW<sub>p</sub>");
// Above this many Wh the total is shown in MWh.
constexpr qint64 kTotalInKWhUpTo = 20000000;

// Gives only the opening tag; the caller adds the content and the closing tag. Green stands for a
// target that is reached, and the callers' comparisons count an exact hit as reached.
QString cell(bool green)
{
    return green ? kGreenCell : kRedCell;
}

// A yield per W of peak power; a plant without a peak power has no
// per-kWp figures.
double perPeak(double yield, int peak)
{
    // Wh per W is the same number as kWh per kW, so no factor is needed: 9500000 Wh at 10000 W
    // gives 950 kWh/kWp. The zero test keeps "inf" and "nan" out of the page.
    return peak != 0 ? yield / double(peak) : 0.0;
}

// The day row's stamp: the last sample's date and time as
// "Monday, 16. Dec. 2024 (14:35"; midnight when its time is no time.
QString dayStamp(const QString &sampleLine)
{
    // The line starts "YYYY-MM-DD;hh:mm", so the date is its first 10 characters and the time the
    // 5 from position 11. A date that does not decode gives 0, and the stamp then shows day 0 of
    // the date type.
    suite::DateTime stamp = DecodeDateKey(QStringView(sampleLine).left(10));
    const QStringView time = QStringView(sampleLine).mid(11, 5);
    int hour = 0;
    int minute = 0;
    suite::DateTime timeOfDay = 0;
    // The length is tested before time[2] is read. The time is added only when every part holds,
    // so a broken one leaves the date at midnight.
    if (time.size() == 5 && time[2] == u':' && suite::tryToInt(time.left(2), hour)
        && suite::tryToInt(time.mid(3, 2), minute) && suite::tryEncodeTime(hour, minute, 0, 0, timeOfDay))
        stamp += timeOfDay;
    // The bracket stays open on purpose: the table row that uses the stamp closes it with "h):".
    // Minutes are "nn" because "mm" belongs to the month.
    return suite::formatDateTime(u"dddd, dd. mmm. yyyy (hh:nn", stamp);
}

// The day's share of the month target: the month target over the length of
// the month of the last sample.
double dayTarget(const QString &sampleLine, double monthTarget)
{
    int year = 0;
    int month = 0;
    // The month must be known to lie in 1 to 12 before daysInMonth is asked. An unreadable date
    // gives target 0, which a day's yield of 0 or more reaches, so the cell turns green.
    if (!suite::tryToInt(QStringView(sampleLine).left(4), year)
        || !suite::tryToInt(QStringView(sampleLine).mid(5, 2), month) || month < 1 || month > 12 || year < 1)
        return 0;
    // The result keeps the unit of the month target, kWh: 310 kWh in December give 310 / 31 = 10
    // kWh a day.
    return monthTarget / double(suite::daysInMonth(year, month));
}

} // namespace

// Makes text fit for element content and quoted attributes alike. The result is pure ASCII, so it
// reads the same whatever encoding the page declares.
QString HtmlText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // Goes by code points, not UTF-16 units, so that a character outside the basic plane becomes
    // one numeric reference instead of two surrogate halves.
    for (char32_t c : text.toUcs4()) {
        switch (c) {
        case U'&':
            out += QStringLiteral("&amp;");
            break;
        case U'<':
            out += QStringLiteral("&lt;");
            break;
        case U'>':
            out += QStringLiteral("&gt;");
            break;
        case U'"':
            out += QStringLiteral("&quot;");
            break;
        case U'\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            // This break leaves the switch with nothing added: control characters, tab and line
            // feed included, are dropped, so the result stays on one line.
            if (c < 0x20 || c == 0x7f)
                break;
            // "ü" is code point 252 and becomes "&#252;".
            if (c > 0x7f)
                out += QStringLiteral("&#%1;").arg(uint(c));
            else
                out += QChar(char16_t(c));
        }
    }
    return out;
}

QString ChartImagePath(const QString &htmlPath, int number)
{
    const QFileInfo info(htmlPath);
    // Without a "/" lastIndexOf gives -1, the length is 0 and the folder is empty, so the result
    // is a bare file name.
    const QString folder = htmlPath.left(htmlPath.lastIndexOf(u'/') + 1);
    // Only the last suffix is cut: "/www/pv.day.html" with number 1 gives "/www/pv.day1.png".
    // HTMLYieldTable builds its image references from the same base name, so both must change
    // together.
    return folder + info.completeBaseName() + QString::number(number) + QStringLiteral(".png");
}

QStringList HTMLYieldTable(const YieldTableInput &in)
{
    using namespace res;
    const EvaluationTotals &t = in.totals;
    const int p = t.PlantPeakPower;
    const double total = double(t.TotalYield);
    // With no days counted the divisor is 1, which keeps the daily average from dividing by zero.
    const double days = t.DayCount != 0 ? double(t.DayCount) : 1.0;
    // The limit itself still counts as kWh: 20000000 Wh show as "20000.000 kWh", 20000001 Wh as
    // "20.000 MWh".
    const QString totalText = t.TotalYield > kTotalInKWhUpTo
                                  ? suite::formatFixed(total / 1000000.0, 3) + QStringLiteral(" MWh")
                                  : suite::formatFixed(total / 1000.0, 3) + QStringLiteral(" kWh");
    const double target = dayTarget(in.lastSampleLine, t.MonthTarget);
    // The images are referenced without a folder, so they have to lie beside the page. The name is
    // escaped because it stands inside a src attribute.
    const QString base = HtmlText(QFileInfo(in.htmlPath).completeBaseName());
    const auto general = [](double v) { return suite::formatGeneral(v); };
    const auto fixed3 = [](double v) { return suite::formatFixed(v, 3); };

    // Each element is one page line, and InsertYieldTable copies at most kYieldTableLines of them,
    // so a row added or removed here must go with that constant. Yields are in Wh and divided by
    // 1000 for display, while the month and day targets are already in kWh. The names and the
    // specific yield text from the input pass through HtmlText; the res texts go in as they are
    // and must already be valid HTML. Escaping ">" also keeps a program name from ending the HTML
    // comment early.
    return {
        kTableStart + QStringLiteral("  <!-- ") + HtmlText(in.programName) + QStringLiteral("  ") + kVersionText
            + QStringLiteral(" -->"),
        QStringLiteral(" <colgroup><col style=\"width:45%;\"><col style=\"width:10%;\"><col "
                       "style=\"width:45%;\"></colgroup>"),
        QStringLiteral("   <tr><td style=\"font-size:1.5em;\">") + rswr + QStringLiteral("</td><td></td>"),
        QStringLiteral("       <td style=\"font-size:1.5em;\">") + HtmlText(in.inverterID)
            + QStringLiteral("</td></tr>"),
        QStringLiteral("   <tr><td style=\"height:15px;\"><hr></td><td></td>"),
        QStringLiteral("       <td style=\"height:15px;\"><hr></td></tr>"),
        QStringLiteral("   <tr><td>") + rsprojekt1 + rspeakl + QStringLiteral(":</td><td></td>"),
        QStringLiteral("       <td>") + fixed3(double(p) / 1000.0) + QStringLiteral(" kW<sub>p</sub></td></tr>"),
        QStringLiteral("   <tr><td>") + rserreich1 + rspeakl + QStringLiteral(":</td><td></td>"),
        QStringLiteral("       ") + cell(t.PeakPowerMax >= p) + general(double(t.PeakPowerMax) / 1000.0)
            + QStringLiteral(" kW<sub>p</sub></td></tr>"),
        QStringLiteral("   <tr><td>") + rsprojekt2 + rsspezje + QStringLiteral(":</td><td></td>"),
        QStringLiteral("       <td>") + HtmlText(in.specificYieldText) + kPerPeak + QStringLiteral("</td></tr>"),
        QStringLiteral("   <tr><td>") + rserreich2 + rsspezje + QStringLiteral(":</td><td></td>"),
        QStringLiteral("       ") + cell(t.SpecificYieldTarget <= t.ProjectedSpecificYield)
            + fixed3(t.ProjectedSpecificYield) + kPerPeak + QStringLiteral("</td></tr>"),
        QStringLiteral("   <tr><td>Gesamtertrag bisher:</td><td></td>"),
        QStringLiteral("       <td><b>") + totalText + QStringLiteral("</b></td></tr>"),
        QStringLiteral("   <tr><td>") + rsertrag + QStringLiteral(" im letzten Monat:</td><td></td>"),
        QStringLiteral("       <td>") + general(double(t.LastFullMonthYield) / 1000.0) + QStringLiteral(" kWh (")
            + fixed3(perPeak(double(t.LastFullMonthYield), p)) + kPerPeak + QStringLiteral(")</td></tr>"),
        QStringLiteral("   <tr><td>") + rsertrag + QStringLiteral(" im aktuellen Monat:</td><td></td>"),
        QStringLiteral("       ") + cell(t.MonthTarget <= double(t.CurrentMonthYield) / 1000.0) + QStringLiteral("<b>")
            + general(double(t.CurrentMonthYield) / 1000.0) + QStringLiteral(" kWh</b> (") + rssoll
            + QStringLiteral(": ") + fixed3(t.MonthTarget) + QStringLiteral(" kWh)</td></tr>"),
        QStringLiteral("   <tr><td>Bisher h&ouml;chster ") + rstagertr + QStringLiteral(":</td><td></td>"),
        QStringLiteral("       <td>") + general(double(t.BestDayYield) / 1000.0) + QStringLiteral(" kWh (")
            + fixed3(perPeak(double(t.BestDayYield), p)) + kPerPeak + QStringLiteral(")</td></tr>"),
        QStringLiteral("   <tr><td>Durchschnittlicher ") + rstagertr + QStringLiteral(":</td><td></td>"),
        QStringLiteral("       <td>") + fixed3(total / days / 1000.0) + QStringLiteral(" kWh (")
            + fixed3(perPeak(total / days, p)) + kPerPeak + QStringLiteral(")</td></tr>"),
        QStringLiteral("   <tr><td>") + rstagertr + u' ' + dayStamp(in.lastSampleLine)
            + QStringLiteral("h):</td><td></td>"),
        QStringLiteral("       ") + cell(target <= double(t.LastDayYield) / 1000.0) + QStringLiteral("<b>")
            + general(double(t.LastDayYield) / 1000.0) + QStringLiteral(" kWh</b> (") + rssoll + QStringLiteral(": ")
            + fixed3(target) + QStringLiteral(" kWh)</td></tr>"),
        QStringLiteral(" </table>"),
        kTableStart,
        QStringLiteral("   <tr><td><p><img src=\"") + base
            + QStringLiteral("1.png\" style=\"width:45%;float:left;\" alt=\"") + rstagertr + QStringLiteral("\">"),
        QStringLiteral("   <img src=\"") + base + QStringLiteral("2.png\" style=\"width:45%;float:right;\" alt=\"")
            + rsmonertr + QStringLiteral("\"></p></td></tr>"),
        QStringLiteral(" </table>"),
    };
}

// An empty result means that the table fits; otherwise the text is the reason.
QString YieldTableMisfit(qsizetype pageLines, int first)
{
    // Widened before the addition, so that a large first cannot overflow int. A page of exactly
    // this many lines is enough.
    const qsizetype needed = qsizetype(first) + kYieldTableLines + kLinesAfterYieldTable;
    if (first >= 0 && pageLines >= needed)
        return QString();
    // Tells a start outside the page, negative ones included, from a page that is merely too short
    // after a valid start.
    if (first < 0 || first >= pageLines)
        return QStringLiteral("line %1 is beyond the end of the page (%2 lines)").arg(first).arg(pageLines);
    return QStringLiteral("the page has %1 lines; the table from line %2 needs %3 (%4 for the table, %5 after it)")
        .arg(pageLines)
        .arg(first)
        .arg(needed)
        .arg(kYieldTableLines)
        .arg(kLinesAfterYieldTable);
}

QString YieldTableNotWritten(const QString &htmlPath, const QString &reason)
{
    return QStringLiteral("HTML table not written to ") + htmlPath + QStringLiteral(": ") + reason;
}

bool InsertYieldTable(QList<QByteArray> &page, int first, const QStringList &table)
{
    // Checked before the first write, so a refused page is left untouched.
    if (!YieldTableMisfit(page.size(), first).isEmpty())
        return false;
    // Lines are replaced, not inserted, so the page keeps its length and the lines after the table
    // their positions. A table shorter than the block leaves the remaining old lines standing.
    for (int i = 0; i < kYieldTableLines && i < table.size(); ++i)
        page[first + i] = table[i].toUtf8();
    return true;
}

} // namespace lumora
