#include "archive.h"

#include "convert.h"
#include "datetime.h"
#include "errors.h"
#include "fields.h"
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
        for (const QString &line : lines) {
            if (fields.split(line) < kMinDataFields || fields[0] == u"INTERVAL")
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
    if (config.ftpAllowed)
        lamp(FtpLamp::Download);

    const QDir dir(config.dataDirectory);
    const QString summaryPath = dir.filePath(kDaysHistFileName);
    QStringList savedHist;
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
        localFiles.removeIf([](const QString &path) { return isProgramFile(QFileInfo(path).fileName()); });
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
        // The summaries are kept before any file leaves the reading set: a
        // failure here must not hide days that are summarised nowhere.
        if (!hist.isEmpty()) {
            suite::writeTextLines(summaryPath, hist);
            summarySaved = true;
        }
        model.DaysHist = hist;

        // A server rename that failed in an earlier run is tried again: the
        // local file is archived already (its day is summarised), only the
        // server still lists the old name.
        QSet<QString> archivedHere;
        for (const QString &name : dir.entryList({kArchivedPrefix + u'*'}, QDir::Files | QDir::Hidden))
            archivedHere.insert(name.toCaseFolded());
        for (auto it = serverNames.cbegin(); it != serverNames.cend(); ++it) {
            const QString &serverName = it.value();
            if (!archivedHere.contains((kArchivedPrefix + serverName).toCaseFolded()))
                continue;
            try {
                client.Rename(serverName, kArchivedPrefix + serverName);
            } catch (const std::exception &) {
                sink.protocol(QStringLiteral("FTP Rename ") + serverName + QStringLiteral(" not successful!"));
            }
        }

        for (const QString &path : scan.complete) {
            const QString name = QFileInfo(path).fileName();
            const QString archivedName = QStringLiteral("arch_") + name;
            // QFile::rename never replaces an existing file.
            if (!QFile::rename(path, dir.filePath(archivedName))) {
                sink.protocol(QStringLiteral("Rename ") + name + QStringLiteral(" not successful!"));
                continue;
            }
            result.archived.append(name);
            const QString text = name + QStringLiteral(" --> ") + archivedName;
            sink.setStatus(2, text);
            sink.protocol(text);
            // The server's copy follows only once the local file is renamed;
            // a server copy left with its name is fetched again and read.
            const QString serverName = serverNames.value(name.toCaseFolded());
            if (serverName.isEmpty())
                continue;
            try {
                client.Rename(serverName, QStringLiteral("arch_") + serverName);
            } catch (const std::exception &) {
                sink.protocol(QStringLiteral("FTP Rename ") + name + QStringLiteral(" not successful!"));
            }
        }

        if (config.ftpAllowed && summarySaved) {
            lamp(FtpLamp::Upload);
            try {
                client.Put(summaryPath, kDaysHistFileName);
                sink.protocol(kDaysHistFileName + QStringLiteral(" uploaded"));
            } catch (const std::exception &) {
                sink.setStatus(2, res::rsftpuploadnm);
                sink.protocol(res::rsftpuploadnm);
                lamp(FtpLamp::Error);
            }
        }
    } catch (const std::exception &e) {
        const QString text = QStringLiteral("Exception during archive files: ") + suite::messageOf(e);
        sink.setStatus(2, text);
        sink.protocol(text);
        if (config.ftpAllowed)
            lamp(FtpLamp::Error);
        result.failed = true;
        if (result.started && !summarySaved)
            model.DaysHist = savedHist;
    }
    if (config.ftpAllowed)
        DisconnectFTP(client, showStatus);
    return result;
}

} // namespace lumora
