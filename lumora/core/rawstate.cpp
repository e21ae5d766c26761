#include "rawstate.h"

#include "datetime.h"
#include "errors.h"
#include "helpers.h"
#include "parallel.h"
#include "readingrun.h"
#include "textfile.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <vector>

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

// Printable text of a broken line for a message; a line of a damaged file
// may hold anything.
QString quoted(QStringView text)
{
    QString out;
    for (QChar c : text.left(40))
        out += c.isPrint() ? c : QChar(u'?');
    return u'"' + out + (text.size() > 40 ? QStringLiteral("...\"") : QStringLiteral("\""));
}

[[noreturn]] void refuseLine(const QString &path, qsizetype index, const QString &why)
{
    throw suite::FileError(QStringLiteral("\"%1\", line %2: %3").arg(path).arg(index + 1).arg(why));
}

// The first line of [begin, end) that is no sample, with the reason; -1
// when every line is one.
qsizetype firstLineNoSample(const SampleList &lines, qsizetype begin, qsizetype end, QString &why)
{
    for (qsizetype i = begin; i < end; ++i) {
        const QStringView line = lines[i];
        if (!StartsWithSampleDateAndTime(line)) {
            why = quoted(line.left(17)) + QStringLiteral(" is no date and time that exist (\"YYYY-MM-DD;hh:mm;\")");
            return i;
        }
        const qsizetype fields = line.count(u';') + 1;
        if (fields != record::RawFieldCount) {
            why = QStringLiteral("%1 fields, a sample has %2").arg(fields).arg(int(record::RawFieldCount));
            return i;
        }
    }
    return -1;
}

// Every sample begins with its date and time, "YYYY-MM-DD;hh:mm;", and has
// the sample's 16 fields; the views take them by their places. A line that
// is no such sample makes the file no raw state of this program. The lines
// are checked on all cores; the first bad line is the one reported.
void checkSampleLines(const SampleList &lines, const QString &path)
{
    constexpr qsizetype kMinLinesPerPart = 20000;
    struct Finding {
        qsizetype line = -1;
        QString why;
    };
    std::vector<Finding> findings(static_cast<size_t>(suite::coreCount()));
    suite::parallelRanges(lines.size(), suite::leastPart(kMinLinesPerPart), [&](int part, qsizetype begin, qsizetype end) {
        Finding &finding = findings[size_t(part)];
        finding.line = firstLineNoSample(lines, begin, end, finding.why);
    });
    for (const Finding &finding : findings) {
        if (finding.line >= 0)
            refuseLine(path, finding.line, finding.why);
    }
}

// A day summary holds the day and the times of its first and last
// productive sample.
void checkSummaryLines(const QStringList &lines, const QString &path)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (!suite::isDateText(line.left(10)) || line.size() <= 10 || line[10] != u';')
            refuseLine(path, i, quoted(line.left(10)) + QStringLiteral(" is no date that exists"));
        int f = 0;
        for (const QStringView field : line.tokenize(u';')) {
            if ((f == record::HistFirst || f == record::HistLast) && !suite::isTimeText(field))
                refuseLine(path, i, quoted(field) + QStringLiteral(" is no time of day"));
            if (++f > record::HistLast)
                break;
        }
    }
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
        QList<suite::FileBytes> files{{rawPath, encodeSampleLines(model.RawData)}};
        if (!model.DaysHist.isEmpty())
            files.append({histPath, suite::encodeLines(model.DaysHist)});
        suite::writeFilesTogether(files);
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
    const QString rawPath = dir.filePath(kRawDataFileName);
    SampleList raw = readSampleLines(rawPath);
    checkSampleLines(raw, rawPath);
    QStringList hist;
    const QString histPath = dir.filePath(kDaysHistFileName);
    if (QFileInfo(histPath).isFile()) {
        hist = suite::readTextLines(histPath);
        checkSummaryLines(hist, histPath);
    }
    model.RawData = std::move(raw);
    model.DaysHist = std::move(hist);
}

QString BackupRawDataPath(const QString &dataDirectory, const QDate &day)
{
    return QDir(dataDirectory).filePath(day.toString(QStringLiteral("yyyyMMdd")) + u'_' + kRawDataFileName);
}

QString BackupDaysHistPath(const QString &dataDirectory, const QDate &day)
{
    return QDir(dataDirectory)
        .filePath(QStringLiteral("arch_") + day.toString(QStringLiteral("yyyyMMdd"))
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
        QList<suite::FileBytes> files;
        if (!model.DaysHist.isEmpty())
            files.append({BackupDaysHistPath(dataDirectory, yesterday), suite::encodeLines(model.DaysHist)});
        files.append({rawPath, encodeSampleLines(model.RawData)});
        suite::writeFilesTogether(files);
    };
    return reportedSave(sink, save, res::msgbackupsp, rawPath);
}

void LoadBackup(DataModel &model, const QString &path)
{
    SampleList raw = readSampleLines(path);
    checkSampleLines(raw, path);
    model.RawData = std::move(raw);
}

} // namespace lumora
