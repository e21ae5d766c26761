#include "dayrestore.h"

#include "convert.h"
#include "dayfile.h"
#include "errors.h"
#include "filemask.h"
#include "ftplisting.h"
#include "helpers.h"
#include "model.h"
#include "numfmt.h"
#include "readingrun.h"
#include "textfile.h"
#include "texts.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace lumora {

namespace {

namespace df = suite::dayfile;
using namespace record;

// YYMMDD of a day key YYYY-MM-DD.
QString shortDayKey(const QString &day)
{
    return QString(day).remove(u'-').mid(2, 6);
}

// A field of the sample as a fixed-point number: the sample list keeps the
// decimals as digits of a smaller unit (5 Wh is 0.005 kWh).
QString fixedField(const QStringList &fields, int field, int decimals)
{
    const QString &text = fields.at(field);
    // A sample field left empty by the reader (the third string of a plant
    // with two) is a zero, written with its decimals.
    if (text.isEmpty())
        return FormatFixedPoint(text, decimals);
    QStringView digits(text);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits = digits.mid(1);
    bool plain = !digits.isEmpty();
    for (QChar c : digits)
        plain = plain && c.isDigit() && c.unicode() < 0x80;
    if (!plain)
        throw suite::ConversionError(QStringLiteral("\"%1\" is an invalid integer").arg(text));
    const QString number = FormatFixedPoint(digits.toString(), decimals);
    return negative ? u'-' + number : number;
}

// A complete day key YYYY-MM-DD of a real date. Only such a key names the
// day files of one day: a shorter text would match the files and lines of
// several days and sum them as one.
bool isCompleteDayKey(const QString &day)
{
    if (day.size() != 10 || day[4] != u'-' || day[7] != u'-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (day[i] < u'0' || day[i] > u'9')
            return false;
    }
    return QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).isValid();
}

} // namespace

QString RestoredDayFileName(const RestoredDayConfig &config, const QString &day)
{
    const QString name =
        config.fileFilter.chopped(config.fileFilter.isEmpty() ? 0 : 1) + shortDayKey(day) + QStringLiteral("000000");
    // The filter is typed by the owner, but it is only ever meant to be the
    // front of a file name in the data directory.
    if (!IsPlainFileName(name) || name.contains(QStringLiteral("..")))
        throw suite::FileError(
            QStringLiteral("The file-name filter does not give a plain file name: \"%1\"").arg(name));
    // Joined by hand: QDir::filePath takes a name that begins with ":" for
    // a resource path and returns it alone, which would write the day into
    // the working directory.
    const QString dir = QDir(config.dataDirectory).path();
    return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
}

QStringList BuildRestoredDayFile(const SampleList &rawData, const QString &day, const RestoredDayConfig &config)
{
    const QString ymd = QString(day).remove(u'-');
    QStringList lines{
        df::identificationLine(ymd, config.account, config.inverterType),
        df::kDefStart,
        df::definitionLine(config.inverterSerial, config.inverterType),
        df::kDefEnd,
        df::kDataStart,
        df::kColumnLine,
    };
    for (const SampleText sample : rawData) {
        if (sample.left(10) != day)
            continue;
        const QStringList f = sample.toString().split(u';');
        if (f.size() < RawFieldCount)
            throw suite::FieldError(
                QStringLiteral("Sample line with %1 fields: %2").arg(f.size()).arg(sample.toString()));
        const QString fac = fixedField(f, F_AC, 2);
        const QString uac = f[U_AC];
        const QStringList out{
            f[INTERVAL],
            day + u' ' + f[Time] + QStringLiteral(":00"),
            config.inverterSerial,
            f[P_AC],
            fixedField(f, E_DAY, 3),
            f[T_WR],
            uac,
            uac,
            uac,
            uac,
            QStringLiteral("0.000"),
            fac,
            fixedField(f, U_DC_1, 1),
            fixedField(f, I_DC_1, 3),
            fixedField(f, U_DC_2, 1),
            fixedField(f, I_DC_2, 3),
            fixedField(f, U_DC_3, 1),
            fixedField(f, I_DC_3, 3),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("0.000"),
            QStringLiteral("0.000"),
            QStringLiteral("0.000"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            fac,
            fac,
            fac,
            f[R_DC],
            QStringLiteral("1000"),
            QStringLiteral("0.0"),
            QStringLiteral("0"),
            QStringLiteral("1.0000"),
            QStringLiteral("0"),
            QStringLiteral("0"),
        };
        lines.append(out.join(u';'));
    }
    lines.append(df::kDataEnd);
    return lines;
}

QString DayFileOfDay(const RestoredDayConfig &config, const QString &day)
{
    const QString own = QFileInfo(RestoredDayFileName(config, day)).fileName();
    const QString key = shortDayKey(day);
    // The day of a day file: the part after the first "-" of its name, or,
    // for an account name that holds a "-", what follows the front the
    // restored file takes (the filter without its last character).
    const QString front = own.chopped(6);
    const auto ofDay = [&](const QString &name) {
        const qsizetype dash = name.indexOf(u'-');
        return (dash >= 0 && QStringView(name).mid(dash + 1, 6) == key) || name.startsWith(front, Qt::CaseInsensitive);
    };
    const QDir dir(config.dataDirectory);
    for (const QString &path : FindDayFiles(config.dataDirectory, config.fileFilter)) {
        const QString name = QFileInfo(path).fileName();
        if (name != own && ofDay(name))
            return path;
    }
    // An archived day is in the day summaries: it counts as well.
    const FileMask mask(config.fileFilter);
    if (!dir.exists() || mask.matchesAll())
        return QString();
    for (const QString &name : dir.entryList({kArchivedPrefix + u'*'}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString archived = name.mid(kArchivedPrefix.size());
        if (mask.matches(archived) && ofDay(archived))
            return dir.filePath(name);
    }
    return QString();
}

QString WriteRestoredDay(const SampleList &rawData, const QString &day, const RestoredDayConfig &config,
                         ReportSink &sink)
{
    const QString path = RestoredDayFileName(config, day);
    // A restored copy beside the day's own files would make the next
    // reading pass count the day twice.
    if (const QString present = DayFileOfDay(config, day); !present.isEmpty()) {
        const QString text =
            QString(res::rsnorestore).replace(QStringLiteral("%s"), day) + QFileInfo(present).fileName();
        sink.setStatus(2, text);
        sink.protocol(text);
        return QString();
    }
    suite::writeTextLines(path, BuildRestoredDayFile(rawData, day, config));
    const QString text = QFileInfo(path).fileName() + QStringLiteral(" wiederhergestellt");
    sink.setStatus(2, text);
    sink.protocol(text);
    return path;
}

YieldCorrectionResult CorrectDayYield(const QStringList &readFileList, const QString &fileFilter, const QString &day,
                                      ReportSink &sink)
{
    YieldCorrectionResult result;
    sink.protocol(QString());
    sink.protocol(res::rskorrertrag + day);
    if (!isCompleteDayKey(day)) {
        const QString text =
            QStringLiteral("Ertragskorrektur nicht möglich: \"%1\" ist kein vollständiger Tag (JJJJ-MM-TT), "
                           "keine Datei geändert.")
                .arg(day);
        sink.setStatus(2, text);
        sink.protocol(text);
        return result;
    }
    if (readFileList.size() <= 1)
        return result;
    const QString pattern =
        QString(fileFilter).remove(fileFilter.indexOf(u'*'), fileFilter.contains(u'*') ? 1 : 0) + shortDayKey(day);
    const QByteArray dayBytes = day.toLatin1();
    double energy = 0; // kWh, running on from one file of the day to the next
    for (const QString &path : readFileList) {
        if (!path.contains(pattern))
            continue;
        // Lines are handled as bytes so that the lines left alone (head,
        // names with non-ASCII letters) are written back exactly as read.
        QList<QByteArray> lines = suite::readByteLines(path);
        for (qsizetype n = 0; n < lines.size(); ++n) {
            QList<QByteArray> fields = lines[n].split(';');
            if (fields.size() < 27 || fields[df::TIMESTAMP].left(10) != dayBytes)
                continue;
            const auto integer = [&](int column) {
                const QString text = QString::fromLatin1(fields[column]);
                int value = 0;
                if (!suite::tryToInt(text, value))
                    throw suite::ConversionError(
                        QStringLiteral("\"%1\" is an invalid integer (%2, line %3)").arg(text, path).arg(n + 1));
                return value;
            };
            energy += double(integer(df::P_AC)) * double(integer(df::INTERVAL)) / 3600000.0;
            fields[df::E_DAY] = suite::formatFixed(energy, 3).toLatin1();
            lines[n] = fields.join(';');
        }
        suite::writeByteLines(path, lines);
        result.correctedFiles.append(path);
        sink.protocol(path + res::rskorrdone);
    }
    return result;
}

} // namespace lumora
