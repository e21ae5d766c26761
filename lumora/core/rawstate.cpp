#include "rawstate.h"

#include "errors.h"
#include "readingrun.h"
#include "texts.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace lumora {

namespace {

QString withArgument(const QString &text, const QString &argument)
{
    return QString(text).replace(QStringLiteral("%s"), argument);
}

// Runs one save; its success shows doneText (with the path) in status panel
// 2, a failure the program's message there and in the protocol, with the
// cause on a line of its own so that the owner learns which file and why.
bool reportedSave(ReportSink &sink, const std::function<void()> &save, const QString &doneText, const QString &path)
{
    try {
        save();
    } catch (const std::exception &e) {
        sink.setStatus(2, res::msgnosave);
        sink.protocol(res::msgnosave);
        sink.protocol(suite::messageOf(e));
        return false;
    }
    sink.setStatus(2, withArgument(doneText, path));
    return true;
}

} // namespace

bool EnoughSamplesToSave(const DataModel &model, ReportSink &sink)
{
    if (model.RawData.size() >= kMinSamplesToSave)
        return true;
    sink.setStatus(2, res::msgdatsp);
    return false;
}

bool SaveRawData(const DataModel &model, const QString &programDirectory, ReportSink &sink)
{
    const QDir dir(programDirectory);
    const QString rawPath = dir.filePath(kRawDataFileName);
    const QString histPath = dir.filePath(kDaysHistFileName);
    const auto save = [&] {
        QList<suite::TextFileContent> files{{rawPath, model.RawData}};
        if (!model.DaysHist.isEmpty())
            files.append({histPath, model.DaysHist});
        suite::writeTextFilesTogether(files);
        // Loading pairs the samples with whatever summary file lies beside
        // them; one left from an older state would count its days twice.
        if (model.DaysHist.isEmpty() && QFileInfo::exists(histPath) && !QFile::remove(histPath))
            throw suite::FileError(QStringLiteral("Cannot remove the older file \"%1\"").arg(histPath));
    };
    return reportedSave(sink, save, res::rssaveraw, rawPath);
}

void LoadRawData(DataModel &model, const QString &programDirectory)
{
    const QDir dir(programDirectory);
    QStringList raw = suite::readTextLines(dir.filePath(kRawDataFileName));
    QStringList hist;
    const QString histPath = dir.filePath(kDaysHistFileName);
    if (QFileInfo(histPath).isFile())
        hist = suite::readTextLines(histPath);
    model.RawData = std::move(raw);
    model.DaysHist = std::move(hist);
}

QString BackupRawDataPath(const QString &dataDirectory, const QDate &day)
{
    return QDir(dataDirectory).filePath(day.toString(QStringLiteral("yyyyMMdd")) + u'_' + kRawDataFileName);
}

QString BackupDaysHistPath(const QString &dataDirectory, const QDate &day)
{
    return QDir(dataDirectory).filePath(QStringLiteral("arch_") + day.toString(QStringLiteral("yyyyMMdd"))
                                        + QStringLiteral("_days_hist.csv"));
}

bool SaveBackup(const DataModel &model, const QString &dataDirectory, ReportSink &sink)
{
    if (!EnoughSamplesToSave(model, sink))
        return false;
    const QDate yesterday = sink.now().date().addDays(-1);
    const QString rawPath = BackupRawDataPath(dataDirectory, yesterday);
    const auto save = [&] {
        if (dataDirectory.isEmpty())
            throw suite::FileError(QStringLiteral("No data directory is set."));
        QList<suite::TextFileContent> files;
        if (!model.DaysHist.isEmpty())
            files.append({BackupDaysHistPath(dataDirectory, yesterday), model.DaysHist});
        files.append({rawPath, model.RawData});
        suite::writeTextFilesTogether(files);
    };
    return reportedSave(sink, save, res::msgbackupsp, rawPath);
}

void LoadBackup(DataModel &model, const QString &path)
{
    model.RawData = suite::readTextLines(path);
}

} // namespace lumora
