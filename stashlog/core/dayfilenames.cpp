/*
 * Cuts the month and day keys out of a day file's path and lists the files a mask finds, for the
 * archive run to group and check. Both keys come from the same key part, so a name too short for
 * one has neither. Callers must expect the empty key, which here is an answer and not an error.
 */
#include "dayfilenames.h"

#include "convert.h"

#include <QDir>
#include <QFileInfo>

namespace stashlog {

namespace {

// The key part needs YYMMDD.
constexpr qsizetype kKeyPartMinLength = 6;

QString keyPart(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype first = name.indexOf(u'-');
    if (first < 0)
        return QString();
    const qsizetype second = name.indexOf(u'-', first + 1);
    return second < 0 ? name.mid(first + 1) : name.mid(first + 1, second - first - 1);
}

} // namespace

QString GetMonthKey(const QString &path, const QDate &today)
{
    const QString part = keyPart(path);
    if (part.size() < kKeyPartMinLength)
        return QString();
    // "plant-240517235500" gives "2405" and so "202405", which turns into an empty key while today
    // lies in May 2024.
    const QString key = QStringLiteral("20") + part.left(4);
    if (key == today.toString(QStringLiteral("yyyyMM")))
        return QString();
    return key;
}

QString GetDayKey(const QString &path)
{
    const QString part = keyPart(path);
    if (part.size() < kKeyPartMinLength)
        return QString();
    return part.mid(4, 2);
}

bool IsDayGap(const QString &path, const QString &previousDayKey)
{
    const int previous = suite::toIntDef(previousDayKey, 0);
    const int current = suite::toIntDef(GetDayKey(path), 0);
    // "02" after "01" is no gap, "04" after "02" is one. From "31" to "01" the difference is -30,
    // so a change of month alone opens no gap.
    return previous == 0 || current == 0 || current - previous > 1;
}

QStringList findDayFiles(const QString &dir, const QString &mask)
{
    // The file search takes ";" between masks; the "*" goes only after the
    // last one, as the mask text plus "*" is handed on whole.
    QStringList filters;
    // An empty mask leaves "*" alone, which matches any name.
    for (const QString &part : (mask + QLatin1Char('*')).split(u';'))
        if (!part.isEmpty())
            filters << part;
    const QDir d(dir);
    QStringList paths;
    for (const QString &name : d.entryList(filters, QDir::Files | QDir::NoDotAndDotDot))
        paths << d.filePath(name);
    return paths;
}

QString withTrailingDelimiter(const QString &dir)
{
    return dir.endsWith(u'/') ? dir : dir + QLatin1Char('/');
}

} // namespace stashlog
