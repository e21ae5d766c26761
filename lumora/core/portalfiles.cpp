/*
 * Turns the plant's constants, the finished month and day lines and the sample list into
 * JavaScript statements and writes them into the folder of the HTML file. WritePortalBaseVars
 * handles the constants and WritePortalFiles the months, days and minutes; neither needs the other
 * to run first. Both check the configuration, pass their lines to WritePublishedFile and return
 * the paths to upload. A bad sample or a failed write is reported to the sink and costs only that
 * line or that file. Between calls nothing is kept but the files on disk, and an existing
 * constants file is left as it is.
 */
#include "portalfiles.h"

#include "convert.h"
#include "errors.h"
#include "evaluation.h"
#include "fields.h"
#include "helpers.h"
#include "model.h"
#include "numfmt.h"
#include "textfile.h"
#include "texts.h"
#include "webupload.h"

#include <QFileInfo>

namespace lumora {

namespace {

const QString kMinuteLineBroken = QStringLiteral("(3) Eingabedatei defekt, Zeile ");
// Goes between quotes without JsStringText, so it must hold no quote and no backslash.
const QString kDataloggerVersion = QStringLiteral("V4.6  04/2024");

// Adds the quotes and escapes nothing; text that may hold quotes has to pass through JsStringText
// first.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// The month shares of the annual target in percent. December takes what the
// other eleven leave, so that the twelve always add up to 100. Without any
// weight there is no share to give, and December takes all.
QString monthShares(const QStringList &weights)
{
    const int sum = SumSollertrag(weights);
    QStringList shares;
    int given = 0;
    for (int month = 0; month < 11; ++month) {
        // A missing cell, or one that is no integer, counts as 0.
        const int weight = month < weights.size() ? suite::toIntDef(weights[month], 0) : 0;
        const int share = sum != 0 ? int(suite::roundHalfEven(double(weight) * 100.0 / double(sum))) : 0;
        given += share;
        shares.append(QString::number(share));
    }
    // December also absorbs the rounding: eleven equal weights and a December of 0 give 9 percent
    // each, 99 together, so December still gets 1.
    shares.append(QString::number(100 - given));
    return shares.join(u',');
}

// The SMA readers write a fixed temperature; the other readers take it from
// their files.
bool hasTemperature(int inverterType)
{
    // The numbers are those listed at PortalPlant::inverterType; a number not listed there counts
    // as having a temperature.
    return inverterType != 2 && inverterType != 3;
}

} // namespace

QString JsStringText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'"')
            out += u'\\' + QString(c);
        else if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString PublishFolder(const QString &htmlPath)
{
    // The slash stays in the result so that a file name can be appended directly:
    // "/www/solar/index.html" gives "/www/solar/".
    const qsizetype slash = htmlPath.lastIndexOf(u'/');
    return slash < 0 ? QString() : htmlPath.left(slash + 1);
}

QStringList PortalBaseVars(const PortalPlant &plant)
{
    // Held in 64 bits because the products below outgrow 32 bits, the largest from about 1.65 MW.
    // A peak of 9840 W gives 11808, 73800, 1568000 and 12740000, the last two from 98 hundreds.
    const qint64 p = plant.plantPeakPower;
    const qint64 hundreds = suite::roundHalfEven(double(p) / 100.0);
    // The count written into WRInfo[0] and the lengths of both string arrays come from this one
    // number and must agree. With 0 strings the arrays are written empty.
    const int n = plant.activeStringCount;
    QStringList names;
    QStringList ones;
    for (int s = 1; s <= n; ++s) {
        names.append(quoted(QStringLiteral("String ") + QString::number(s)));
        ones.append(QStringLiteral("1"));
    }
    double specificYield = 0;
    if (!suite::tryToDouble(FixDecimalSeparator(plant.specificYieldText), specificYield))
        specificYield = 0;

    // The order matters, as the script runs from top to bottom: an array must exist before its
    // elements are set. WRInfo[0][6] and WRInfo[0][7] replace the first two nulls of WRInfo[0], so
    // inserting a value before them would shift their places.
    return {
        QStringLiteral("var AnlagenKWP=") + plant.peakText,
        QStringLiteral("var time_start=new Array(7,7,6,6,5,4,4,5,6,7,7,8)"),
        QStringLiteral("var time_end=new Array(17,18,20,21,21,22,22,21,20,19,17,16)"),
        QStringLiteral("var sollMonth=new Array(") + monthShares(plant.monthWeights) + u')',
        QStringLiteral("var SollYearKWP=") + QString::number(suite::roundHalfEven(specificYield)),
        QStringLiteral("var AnzahlWR=1"),
        QStringLiteral("var MaxWRP=new Array(1)"),
        QStringLiteral("MaxWRP[0]=new Array(%1,%2,%3,%4)")
            .arg(p * 120 / 100)
            .arg(p * 750 / 100)
            .arg(hundreds * 16000)
            .arg(hundreds * 130000),
        QStringLiteral("var WRInfo=new Array(1)"),
        QStringLiteral("WRInfo[0]=new Array(") + quoted(JsStringText(plant.inverterTypeText)) + u','
            + quoted(JsStringText(plant.inverterID)) + u',' + QString::number(p) + QStringLiteral(",0,")
            + quoted(JsStringText(plant.inverterName)) + u',' + QString::number(n)
            + QStringLiteral(",null,null,0,null,1,0,1,1000,null)"),
        QStringLiteral("WRInfo[0][6]=new Array(") + names.join(u',') + u')',
        QStringLiteral("WRInfo[0][7]=new Array(") + ones.join(u',') + u')',
        QStringLiteral("var StatusCodes=new Array(1)"),
        QStringLiteral("var FehlerCodes=new Array(1)"),
        QStringLiteral("StatusCodes[0]=\"----\""),
        QStringLiteral("FehlerCodes[0]=\"----\""),
        QStringLiteral("var isTemp=")
            + (hasTemperature(plant.inverterType) ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("var DATALOGGER_NAME=\"Lumora\""),
        QStringLiteral("var DATALOGGER_VERSION=\"") + kDataloggerVersion + u'"',
    };
}

QString PortalMinuteLine(QStringView sample, int activeStringCount)
{
    suite::FieldSplitter fields(QLatin1Char(';'), suite::SplitRule::Loose);
    fields.split(sample);
    // The first five characters, hh:mm, go into the line; the seconds are always written as 00.
    const QStringView time = fields[record::Time];
    if (time.size() < 5)
        throw suite::ConversionError(QStringLiteral("\"%1\" is an invalid time").arg(time));
    // The three values go in as they stand, but only when they are numbers:
    // anything else would change the statement.
    const QStringView power = fields[record::P_AC];
    const QStringView energy = fields[record::E_DAY];
    const QStringView temperature = fields[record::T_WR];
    for (QStringView value : {power, energy, temperature})
        suite::toInt64(value);

    QString stringPowers;
    QString stringVoltages;
    // Voltage and current fields alternate, hence the step of 2. The limit of 3 keeps the index
    // within the three string pairs, whatever count is passed.
    for (int s = 0; s < activeStringCount && s < 3; ++s) {
        const qint64 voltage = suite::toInt64(fields[record::U_DC_1 + 2 * s]); // 0.1 V
        const qint64 current = suite::toInt64(fields[record::I_DC_1 + 2 * s]); // mA
        qint64 power = 0;
        // A product beyond 64 bits is no string's power: the line is no number.
        if (__builtin_mul_overflow(voltage, current, &power))
            throw suite::ConversionError(QStringLiteral("%1 * %2 is out of range").arg(voltage).arg(current));
        // 0.1 V times 1 mA is a ten-thousandth of a watt: 3804 and 2500 multiply to 9510000, which
        // gives 951 W, and the voltage is written as 380.
        stringPowers += QString::number(suite::roundHalfEven(double(power) / 10000.0)) + u';';
        stringVoltages += QString::number(suite::roundHalfEven(double(voltage) / 10.0)) + u';';
    }
    // The values follow in the order AC power, string powers, day energy, string voltages,
    // temperature. Without strings the two middle groups vanish together with their separators.
    return QStringLiteral("m[mi++]=\"") + PortalDate(fields[record::Date]) + u' ' + JsStringText(time.left(5))
           + QStringLiteral(":00|") + power.toString() + u';' + stringPowers + energy.toString() + u';' + stringVoltages
           + temperature.toString() + u'"';
}

QStringList PortalMinuteLines(const SampleList &rawData, int activeStringCount, const QDate &today, ReportSink &sink)
{
    const QString todayKey = today.toString(QStringLiteral("yyyy-MM-dd"));
    suite::FieldSplitter fields(QLatin1Char(';'), suite::SplitRule::Loose);
    QStringList lines;
    QString widened; // a sample line in UTF-16, as the splitter reads it
    for (qsizetype i = rawData.size() - 1; i >= 0; --i) {
        const QStringView line = rawData[i].widen(widened);
        fields.split(line);
        // Relies on today's samples standing together at the end of the list. A line with another
        // or a damaged date ends the walk without a report, and samples before it are not reached.
        if (fields.count() == 0 || fields[record::Date] != todayKey)
            break;
        try {
            // The length is checked here as well because time[4], the last digit of the minute, is
            // read before PortalMinuteLine makes its own check. A sample at 10:12 is skipped
            // before its numbers are looked at, so errors in it go unreported.
            const QStringView time = fields[record::Time];
            if (time.size() < 5)
                throw suite::ConversionError(QStringLiteral("\"%1\" is an invalid time").arg(time));
            // Only samples on a 5-minute step go to the portal.
            if (time[4] != u'0' && time[4] != u'5')
                continue;
            lines.append(PortalMinuteLine(line, activeStringCount));
        } catch (const suite::Error &) {
            // The number is the place in the sample list, not in the file the sample was read
            // from.
            sink.reportError(kMinuteLineBroken + QString::number(i + 1));
        }
    }
    return lines;
}

QStringList PortalDayFileLines(const QStringList &portalDayLines, bool sendAll)
{
    if (sendAll || portalDayLines.size() <= kPortalDayLimit)
        return portalDayLines;
    // Keeps the front of the list, so the caller must pass the newest day first. Of 32 lines the
    // last is dropped.
    return portalDayLines.mid(0, kPortalDayLimit);
}

bool WritePublishedFile(const QString &path, const QStringList &lines, ReportSink &sink)
{
    try {
        suite::writeTextLines(path, lines);
        return true;
    } catch (const suite::Error &) {
        sink.reportError(QFileInfo(path).fileName() + u' ' + res::msgnosave);
        return false;
    }
}

QStringList WritePortalBaseVars(const PortalFilesConfig &config, const PortalPlant &plant, ReportSink &sink)
{
    // With an empty path the folder would be empty too, and the file would land in the working
    // directory.
    if (!config.writeFiles || config.htmlPath.isEmpty())
        return {};
    // An existing file is the owner's: the portal keeps its constants until
    // the owner deletes it. It goes up again until an upload of its present
    // content succeeded.
    const QString path = PublishFolder(config.htmlPath) + kPortalBaseVarsFile;
    if (QFileInfo::exists(path))
        return UploadPending(path) ? QStringList{path} : QStringList{};
    if (!WritePublishedFile(path, PortalBaseVars(plant), sink))
        return {};
    return {path};
}

QStringList WritePortalFiles(const PortalFilesConfig &config, const QStringList &portalMonthLines,
                             const QStringList &portalDayLines, const SampleList &rawData, int activeStringCount,
                             const QDate &today, ReportSink &sink)
{
    if (!config.writeFiles || config.htmlPath.isEmpty())
        return {};
    const QString folder = PublishFolder(config.htmlPath);
    QStringList written;
    // Lists a path only after its write succeeded, so a failure neither stops the following files
    // nor puts the failed one up for upload.
    const auto write = [&](const QString &name, const QStringList &lines) {
        const QString path = folder + name;
        if (WritePublishedFile(path, lines, sink))
            written.append(path);
    };
    write(kPortalMonthsFile, portalMonthLines);
    write(kPortalDaysFile, PortalDayFileLines(portalDayLines, config.sendAll));
    const QStringList minutes = PortalMinuteLines(rawData, activeStringCount, today, sink);
    // Without a minute line, as before the day's first sample, an existing minute file keeps its
    // content and is not listed. The month and day files are written even when they have no lines.
    if (!minutes.isEmpty())
        write(kPortalMinutesFile, minutes);
    return written;
}

} // namespace lumora
