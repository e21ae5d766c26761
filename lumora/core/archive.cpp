#include "archive.h"

#include "convert.h"
#include "datetime.h"
#include "errors.h"
#include "fields.h"
#include "filewriter.h"
#include "ftplisting.h"
#include "helpers.h"
#include "readers.h"
#include "readingrun.h"
#include "textfile.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace lumora {

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kNoonMinutes = 12 * 60;
// Data lines of a day file have 37 columns, 38 fields once the timestamp's
// blank has split it; the head lines have far fewer.
constexpr int kMinDataFields = 31;
// A day file with at most this many lines is the start of a day, not a file
// that begins with the previous day's total still in E_DAY.
constexpr int kShortFileLines = 10;

QString hhnn(int minutes)
{
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Minutes of the day of "hh:mm..."; 0 (midnight) when the text holds no time.
int minutesOfDay(QStringView time)
{
    if (time.size() < 5)
        return 0;
    int hour = 0, minute = 0;
    if (!suite::tryToInt(time.mid(0, 2), hour) || !suite::tryToInt(time.mid(3, 2), minute) || hour < 0 || hour > 23
        || minute < 0 || minute > 59)
        return 0;
    return hour * 60 + minute;
}

// The day being summarised.
struct DaySummary {
    QString date;
    qint64 peak = 0;
    qint64 yield = 0;
    int first = kMinutesPerDay; // later than any time of day until a sample is above the threshold
    int last = 0;

    void start(const QString &day)
    {
        date = day;
        peak = 0;
        yield = 0;
        first = kMinutesPerDay;
        last = 0;
    }

    QString line() const
    {
        int l = last == 0 ? kNoonMinutes : last;
        int f = first == 0 ? kNoonMinutes : first;
        if (f == kMinutesPerDay)
            f = l;
        return date + u';' + QString::number(peak) + u';' + QString::number(yield) + u';' + hhnn(f) + u';' + hhnn(l);
    }
};

// The files the program itself writes into the data directory: the summary
// file, a raw state and the backup pairs. A wide filter ("*") finds them too,
// but they are never day files to summarise and rename.
bool isProgramFile(const QString &name)
{
    static const QRegularExpression own(QStringLiteral("^(arch_days_hist\\.csv|rawdata\\.csv|[0-9]{8}_rawdata\\.csv|"
                                                       "arch_[0-9]{8}_days_hist\\.csv)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return own.match(name).hasMatch();
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// A server rename that failed or never ran (an error, a stop) is made up
// for: every listed name whose archived copy is in the data directory was
// summarised, only the server still shows the old name. The program's own
// files there (whose names begin with "arch_" as well) are no such copies.
// Renames a server's day file to its archived name; a failure is logged
// under the name given and the run goes on.
void renameOnServer(FtpClient &client, const QString &serverName, const QString &shownName, ReportSink &sink)
{
    try {
        client.Rename(serverName, kArchivedPrefix + serverName);
        ArchiveStepDone();
    } catch (const std::exception &) {
        sink.protocol(QStringLiteral("FTP Rename ") + shownName + QStringLiteral(" not successful!"));
    }
}

void renameArchivedOnServer(const QStringList &serverNames, const QDir &dir, FtpClient &client, ReportSink &sink)
{
    QSet<QString> archivedHere;
    for (const QString &name : dir.entryList({kArchivedPrefix + u'*'}, QDir::Files | QDir::Hidden)) {
        if (!isProgramFile(name))
            archivedHere.insert(name.toCaseFolded());
    }
    for (const QString &serverName : serverNames) {
        if (archivedHere.contains((kArchivedPrefix + serverName).toCaseFolded()))
            renameOnServer(client, serverName, serverName, sink);
    }
}

void uploadSummary(FtpClient &client, const QString &summaryPath, ReportSink &sink,
                   const std::function<void(FtpLamp)> &lamp)
{
    lamp(FtpLamp::Upload);
    try {
        client.Put(summaryPath, kDaysHistFileName);
        sink.protocol(kDaysHistFileName + QStringLiteral(" uploaded"));
        ArchiveStepDone();
    } catch (const std::exception &) {
        sink.setStatus(2, res::rsftpuploadnm);
        sink.protocol(res::rsftpuploadnm);
        lamp(FtpLamp::Error);
    }
}

} // namespace

ArchiveScan ScanDayFiles(const QStringList &files, const QString &minPowerText, const std::function<double()> &limit,
                         ReportSink &sink)
{
    ArchiveScan scan;
    DaySummary day;
    qint64 offset = 0;
    // Files read to their end whose last day is not yet summarised.
    QStringList waiting;
    suite::FieldSplitter fields(u';', suite::SplitRule::Loose);
    bool stop = false;

    for (const QString &path : files) {
        sink.processEvents();
        const QStringList lines = suite::readTextLines(path);
        bool firstChangePending = true;
        // Only a file that holds samples of a summarised day is archived:
        // a wide filter finds the owner's page, notes and the like as well.
        bool holdsDay = false;
        for (const QString &line : lines) {
            // The fields up to E_DAY and the count that tells a data line
            // are all a line is asked for; a line of millions of separators
            // costs no more than a short one.
            if (fields.split(line, kMinDataFields) < kMinDataFields || fields[0] == u"INTERVAL")
                continue;
            try {
                qint64 energy = suite::toInt64(fields[5].toString().remove(u'.'));
                const QStringView date = fields[1];
                // A summary is a record of its day: a TIMESTAMP that names no
                // real day (or holds the separator) must not start one.
                if (!suite::isDateText(date))
                    throw suite::ConversionError(QStringLiteral("\"%1\" is no day").arg(date.left(40)));
                if (date != day.date) {
                    offset = 0;
                    if (!day.date.isEmpty()) {
                        if (energy > 0 && lines.size() > kShortFileLines)
                            offset = energy;
                        scan.summaries.append(day.line());
                        // Everything read before this file ends on or before
                        // the day just summarised.
                        scan.complete += waiting;
                        waiting.clear();
                    }
                    if (firstChangePending && DecodeDateKey(date) > limit()) {
                        stop = true;
                        break;
                    }
                    day.start(date.toString());
                    firstChangePending = false;
                }
                holdsDay = true;
                if (energy > 0 && energy < offset)
                    offset = 0;
                if (energy >= offset)
                    energy -= offset;
                day.yield = std::max(day.yield, energy);
                const int power = suite::toInt(fields[4]);
                day.peak = std::max<qint64>(day.peak, power);
                if (power > suite::toInt(minPowerText)) {
                    const int t = minutesOfDay(fields[2].left(5));
                    day.last = std::max(day.last, t);
                    day.first = std::min(day.first, t);
                }
            } catch (const suite::Error &e) {
                sink.reportError(QStringLiteral("Fehler bei Archivierung: ") + e.message());
            }
        }
        if (stop)
            break;
        if (holdsDay)
            waiting.append(path);
    }
    return scan;
}

ArchiveResult ArchiveDayFiles(const ArchiveConfig &config, DataModel &model, FtpClient &client, ReportSink &sink,
                              const ShowFtpStatus &showStatus)
{
    ArchiveResult result;
    if (config.dataDirectory.isEmpty())
        return result;
    if (config.inverterType != TypeTLXPro) {
        // Other formats hold no datawarehouse data lines: their files would be
        // renamed without any summary of their days.
        sink.protocol(QStringLiteral("Archive skipped: only Danfoss TLX Pro day files are archived"));
        return result;
    }
    const auto lamp = [&](FtpLamp state) {
        if (showStatus)
            showStatus(state);
    };
    const auto limit = [&] { return suite::fromQDateTime(sink.now()) - config.archivePeriodDays - 1; };
    sink.protocol(QStringLiteral("Archive up to ") + suite::formatDateTime(u"yyyy-mm-dd", limit()));
    // An archive that stopped after it saved its summaries is completed
    // first, so that its days are not summarised again. The server's names
    // follow below with those of every file archived here, and the summary
    // file goes up once more.
    CompletePendingArchive(config.dataDirectory, sink);
    if (config.ftpAllowed)
        lamp(FtpLamp::Download);

    const QDir dir(config.dataDirectory);
    const QString summaryPath = dir.filePath(kDaysHistFileName);
    QStringList savedHist;
    bool journalWritten = false;
    bool summarySaved = false;
    try {
        // Server names by their case-folded form: the server may spell a
        // name differently from the local file.
        QHash<QString, QString> serverNames;
        if (config.ftpAllowed) {
            ConnectFTPDatawarehouse(client, config.account);
            for (const QString &name : FilterListedNames(client.ListNames(), config.fileFilter).accepted)
                serverNames.insert(name.toCaseFolded(), name);
        }
        QStringList localFiles = FindDayFiles(config.dataDirectory, config.fileFilter);
        localFiles.removeIf([](const QString &path) { return isProgramFile(fileName(path)); });
        QStringList hist;
        if (QFileInfo(summaryPath).isFile())
            hist = suite::readTextLines(summaryPath);
        savedHist = hist;
        model.DaysHist = hist;
        model.ReadFileList.clear();
        result.started = true;

        const ArchiveScan scan = ScanDayFiles(localFiles, config.minPowerText, limit, sink);
        result.summaries = scan.summaries;
        hist += scan.summaries;
        QStringList names;
        for (const QString &path : scan.complete)
            names.append(fileName(path));
        // Saving the summaries is the moment the archive takes place; the
        // renames it then owes are written down before, so that a run
        // stopped after it (a kill, a power cut) is completed by the next
        // one instead of leaving days both summarised and read.
        if (!names.isEmpty()) {
            WriteArchiveJournal(config.dataDirectory, {hist.size(), scan.summaries, names});
            journalWritten = true;
            ArchiveStepDone();
        }
        // Nothing leaves the reading set unless its summary is saved: a
        // failed write ends the archive here.
        if (!hist.isEmpty()) {
            suite::writeTextLines(summaryPath, hist);
            summarySaved = true;
            ArchiveStepDone();
        }
        model.DaysHist = hist;

        renameArchivedOnServer(serverNames.values(), dir, client, sink);
        for (const QString &name : std::as_const(names)) {
            const QString archivedName = kArchivedPrefix + name;
            // QFile::rename never replaces an existing file.
            if (!QFile::rename(dir.filePath(name), dir.filePath(archivedName))) {
                sink.protocol(QStringLiteral("Rename ") + name + QStringLiteral(" not successful!"));
                continue;
            }
            result.archived.append(name);
            const QString text = name + QStringLiteral(" --> ") + archivedName;
            sink.setStatus(2, text);
            sink.protocol(text);
            ArchiveStepDone();
            // The server's copy follows only once the local file is renamed;
            // a server copy left with its name is fetched again and read.
            const QString serverName = serverNames.value(name.toCaseFolded());
            if (!serverName.isEmpty())
                renameOnServer(client, serverName, name, sink);
        }

        if (config.ftpAllowed && summarySaved)
            uploadSummary(client, summaryPath, sink, lamp);
        // The journal goes only once the renames are on the disk: after a
        // power cut it is there for every rename that did not last.
        if (journalWritten) {
            suite::syncRenamesIn(config.dataDirectory);
            if (RemoveArchiveJournal(config.dataDirectory))
                ArchiveStepDone();
        }
    } catch (const std::exception &e) {
        ReportArchiveFailure(sink, suite::messageOf(e));
        if (config.ftpAllowed)
            lamp(FtpLamp::Error);
        result.failed = true;
        if (result.started && !summarySaved)
            model.DaysHist = savedHist;
        // Without its summaries the archive did not take place: nothing is
        // renamed, now or by the next run.
        if (journalWritten && !summarySaved)
            DropUnsavedArchiveJournal(config.dataDirectory);
    }
    if (config.ftpAllowed)
        DisconnectFTP(client, showStatus);
    return result;
}

void CompleteInterruptedArchive(const ArchiveConfig &config, FtpClient &client, ReportSink &sink,
                                const ShowFtpStatus &showStatus)
{
    if (config.dataDirectory.isEmpty())
        return;
    if (!config.ftpAllowed) {
        CompletePendingArchive(config.dataDirectory, sink);
        return;
    }
    const auto lamp = [&](FtpLamp state) {
        if (showStatus)
            showStatus(state);
    };
    CompletePendingArchive(config.dataDirectory, sink, [&] {
        lamp(FtpLamp::Download);
        try {
            ConnectFTPDatawarehouse(client, config.account);
            const QDir dir(config.dataDirectory);
            renameArchivedOnServer(FilterListedNames(client.ListNames(), config.fileFilter).accepted, dir, client,
                                   sink);
            uploadSummary(client, dir.filePath(kDaysHistFileName), sink, lamp);
        } catch (const std::exception &e) {
            ReportArchiveFailure(sink, suite::messageOf(e));
            lamp(FtpLamp::Error);
        }
        DisconnectFTP(client, showStatus);
    });
}

} // namespace lumora
