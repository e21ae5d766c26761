#include "readingrun.h"

#include "filemask.h"
#include "textfile.h"
#include "texts.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace lumora {

namespace {

// Passes everything on and remembers the last progress position, which the
// readers set to a file's index once that file is done.
class ProgressWatch : public ReportSink {
public:
    explicit ProgressWatch(ReportSink &inner) : m_inner(inner) {}

    void setStatus(int panel, const QString &text) override { m_inner.setStatus(panel, text); }
    void protocol(const QString &line) override { m_inner.protocol(line); }
    void reportError(const QString &message) override { m_inner.reportError(message); }
    void setProgressRange(int minimum, int maximum) override { m_inner.setProgressRange(minimum, maximum); }
    void setProgress(int position) override
    {
        m_lastDone = position;
        m_inner.setProgress(position);
    }
    void processEvents() override { m_inner.processEvents(); }
    QDateTime now() const override { return m_inner.now(); }

    int lastDone() const { return m_lastDone; }

private:
    ReportSink &m_inner;
    int m_lastDone = -1;
};

// The previous pass's list continues the found list when it is a prefix of it.
bool continues(const QStringList &previous, const QStringList &found)
{
    if (previous.size() > found.size())
        return false;
    for (qsizetype i = 0; i < previous.size(); ++i) {
        if (previous[i] != found[i])
            return false;
    }
    return true;
}

// A reader given in the configuration (tests, benchmarks) appends to a plain
// list of strings; its samples, also those before an error, join the list.
void readIntoPlainList(ReaderFunction reader, const QStringList &files, SampleList &rawData, ReportSink &sink,
                       const ReaderOptions &options)
{
    QStringList lines;
    try {
        reader(files, lines, sink, options);
    } catch (...) {
        rawData.append(SampleList(lines));
        throw;
    }
    rawData.append(SampleList(lines));
}

} // namespace

QStringList FindDayFiles(const QString &directory, const QString &filter)
{
    // An empty directory text must not turn into a search of the working
    // directory, nor an empty filter into every file.
    if (directory.trimmed().isEmpty() || filter.trimmed().isEmpty())
        return {};
    const QDir dir(directory);
    const FileMask mask(filter);
    if (!dir.exists() || mask.matchesAll())
        return {};

    QStringList found;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    QSet<QString> folded;
    for (const QString &name : names)
        folded.insert(name.toCaseFolded());
    for (const QString &name : names) {
        // A day file whose archived copy stands beside it was fetched again
        // from a server that still lists it under its old name: its day is
        // summarised already and must not count twice.
        if (mask.matches(name) && !folded.contains((kArchivedPrefix + name).toCaseFolded()))
            found.append(dir.absoluteFilePath(name));
    }
    std::stable_sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return found;
}

QString NothingFoundMessage()
{
    return res::rsfchk + res::caplocdir + QStringLiteral(" / ") + res::capfilter + QStringLiteral(".");
}

ReadingRunResult RunReadingPass(const ReadingRunConfig &config, DataModel &model, ReportSink &sink)
{
    ReadingRunResult result;

    const QStringList found = FindDayFiles(config.directory, config.filter);
    if (found.isEmpty()) {
        const QString message = NothingFoundMessage();
        sink.setStatus(2, message);
        sink.protocol(message);
        result.outcome = ReadingRunResult::NothingFound;
        return result;
    }

    if (!model.ReadFileList.isEmpty() && !continues(model.ReadFileList, found))
        model.ReadFileList.clear();

    qsizetype first = 0; // index in found of the first file to read
    if (!model.ReadFileList.isEmpty()) {
        if (found.size() == model.ReadFileList.size()) {
            result.outcome = ReadingRunResult::NothingNew;
            return result;
        }
        first = model.ReadFileList.size();
    } else {
        result.freshStart = true;
        model.RawData.clear();
        model.DaysHist.clear();
        const QString histPath = QDir(config.directory).absoluteFilePath(kDaysHistFileName);
        if (QFileInfo(histPath).isFile())
            model.DaysHist = suite::readTextLines(histPath);
    }
    model.ReadFileList = found;
    result.filesRead = found.mid(first);
    result.outcome = ReadingRunResult::FilesRead;

    sink.setProgressRange(0, int(result.filesRead.size()) - 1);
    const SampleReaderFunction reader = sampleReaderForType(config.inverterType);
    if (!config.reader && !reader)
        return result;

    ProgressWatch watch(sink);
    try {
        if (config.reader)
            readIntoPlainList(config.reader, result.filesRead, model.RawData, watch, config.readerOptions);
        else
            reader(result.filesRead, model.RawData, watch, config.readerOptions);
    } catch (...) {
        // Files up to and including the failed one count as read; a later
        // pass reads the ones after it.
        const qsizetype failed = first + qBound(0, watch.lastDone() + 1, int(result.filesRead.size()) - 1);
        model.ReadFileList = found.mid(0, failed + 1);
        throw;
    }
    return result;
}

} // namespace lumora
