#include "readingrun.h"

#include "archivejournal.h"
#include "filemask.h"
#include "textfile.h"
#include "texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <vector>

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

// A file name with what sorts it without regard to case. Day file names are
// plain ASCII, where that order is the order of the names in lower case;
// it is taken once per name instead of in every comparison of the sort.
struct SortName {
    explicit SortName(const QString &n) : name(n)
    {
        ascii = std::all_of(n.cbegin(), n.cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii)
            lower = n.toLatin1().toLower();
    }

    int compareWithoutCase(const SortName &other) const
    {
        if (ascii && other.ascii)
            return lower.compare(other.lower);
        return QString::compare(name, other.name, Qt::CaseInsensitive);
    }

    QString name;
    QByteArray lower; // the name in lower case, when it is ASCII
    bool ascii = false;
};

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

    // The names alone, as the directory lists them: a list of file
    // information objects costs several times the walk itself on a
    // directory of thousands of day files.
    QStringList names;
    QDirIterator entries(directory, QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        entries.next();
        names.append(entries.fileName());
    }
    // Archived files are never day files, whatever the filter: their days
    // are in the summaries. Only their names are folded, for the test below.
    QSet<QString> archived;
    for (const QString &name : std::as_const(names)) {
        if (IsArchivedName(name))
            archived.insert(name.toCaseFolded());
    }
    std::vector<SortName> selected;
    for (const QString &name : std::as_const(names)) {
        if (IsArchivedName(name) || !mask.matches(name))
            continue;
        // A day file whose archived copy stands beside it was fetched again
        // from a server that still lists it under its old name: its day is
        // summarised already and must not count twice.
        if (!archived.isEmpty() && archived.contains((kArchivedPrefix + name).toCaseFolded()))
            continue;
        // A temporary of a write that a kill or a power cut interrupted
        // holds no day of its own, whatever the filter; nor does the
        // archive's journal.
        if (suite::isOwnTemporary(name) || name == kArchiveJournalName)
            continue;
        selected.push_back(SortName(name));
    }
    // The paths share the directory's part, so the names sort as the paths
    // would: without regard to case, names equal but for case in plain order.
    std::stable_sort(selected.begin(), selected.end(), [](const SortName &a, const SortName &b) {
        const int c = a.compareWithoutCase(b);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    QStringList found;
    found.reserve(qsizetype(selected.size()));
    for (const SortName &entry : selected)
        found.append(dir.absoluteFilePath(entry.name));
    return found;
}

QString NothingFoundMessage()
{
    return res::rsfchk + res::caplocdir + QStringLiteral(" / ") + res::capfilter + QStringLiteral(".");
}

ReadingRunResult RunReadingPass(const ReadingRunConfig &config, DataModel &model, ReportSink &sink)
{
    ReadingRunResult result;

    // Days summarised by an archive that stopped before it renamed their
    // files would be read twice: the renames are completed first.
    CompletePendingArchive(config.directory, sink);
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
