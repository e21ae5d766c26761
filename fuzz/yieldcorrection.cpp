// The yield correction of a day over the read day files: it changes nothing
// but the E_DAY field of data lines, also when it stops with an error.

#include "dayfile.h"
#include "dayrestore.h"
#include "errors.h"
#include "fuzzsupport.h"
#include "textfile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

void requireOnlyEDayChanged(const QByteArray &beforeBytes, const QString &path)
{
    const QList<QByteArray> before = suite::splitByteLines(beforeBytes);
    const QList<QByteArray> after = suite::splitByteLines(fuzz::readFile(path));
    fuzz::require(before.size() == after.size(), "the yield correction changed the number of lines", path);
    for (qsizetype n = 0; n < before.size(); ++n) {
        if (before[n] == after[n])
            continue;
        QList<QByteArray> was = before[n].split(';');
        QList<QByteArray> is = after[n].split(';');
        const QString where = QStringLiteral("line %1: %2 became %3")
                                  .arg(n + 1)
                                  .arg(QString::fromLatin1(before[n].toPercentEncoding()),
                                       QString::fromLatin1(after[n].toPercentEncoding()));
        fuzz::require(was.size() == is.size() && was.size() > suite::dayfile::E_DAY,
                      "the yield correction changed a line's fields", where);
        was[suite::dayfile::E_DAY].clear();
        is[suite::dayfile::E_DAY].clear();
        fuzz::require(was == is, "the yield correction changed a field other than E_DAY", where);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<fuzz::InputFile> files = fuzz::splitFiles(data, size, QStringLiteral("plant-240517235500"));
    const QStringList paths = fuzz::writeFiles(fuzz::freshFolder(), files);
    // The filter and the day of the first file's name ("plant-YYMMDD..."
    // gives "plant-*" and YYYY-MM-DD), as the window corrects the day it
    // shows.
    static const QRegularExpression dayName(QStringLiteral("^([^-]+-)(\\d\\d)(\\d\\d)(\\d\\d)"));
    const QRegularExpressionMatch m = dayName.match(QFileInfo(paths.first()).fileName());
    const QString filter = m.hasMatch() ? m.captured(1) + u'*' : QStringLiteral("plant-*");
    const QString day = m.hasMatch() ? QStringLiteral("20%1-%2-%3").arg(m.captured(2), m.captured(3), m.captured(4))
                                     : QStringLiteral("2024-05-17");
    QList<QByteArray> before;
    for (const QString &path : paths)
        before.append(fuzz::readFile(path));
    // The correction works only when more than one file was read; a file of
    // another day makes sure of that.
    QStringList readFiles = paths;
    readFiles.append(QFileInfo(paths.first()).path() + QStringLiteral("/elsewhere"));
    fuzz::QuietSink sink;
    try {
        lumora::CorrectDayYield(readFiles, filter, day, sink);
    } catch (const suite::Error &) {
    }
    for (qsizetype i = 0; i < paths.size(); ++i)
        requireOnlyEDayChanged(before[i], paths[i]);
    return 0;
}
