#include "ftpdownload.h"

#include "errors.h"
#include "ftplisting.h"
#include "readers.h"
#include "readingrun.h"
#include "texts.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace lumora {

FtpDownloadResult DownloadMissingFiles(const FtpDownloadConfig &config, FtpClient &client, ReportSink &sink,
                                       const ShowFtpStatus &showStatus)
{
    FtpDownloadResult result;
    result.downloadRunCount = config.downloadRunCount;
    const FtpAccount &account = config.account;
    if (!config.ftpAllowed || account.host.isEmpty() || account.user.isEmpty() || account.password.isEmpty()
        || config.localDirectory.isEmpty() || config.noFtpOption) {
        sink.protocol(QStringLiteral("FTP not allowed or missing parameter!"));
        return result;
    }
    result.started = true;
    const auto lamp = [&](FtpLamp state) {
        if (showStatus)
            showStatus(state);
    };
    const auto clock = [&] { return sink.now().toString(QStringLiteral("HH:mm:ss")); };

    // The password is never logged.
    sink.protocol(config.fileFilter);
    sink.protocol(config.localDirectory);
    sink.protocol(account.host);
    sink.protocol(account.user);
    sink.protocol(account.folder);
    sink.protocol(QString());
    sink.protocol(QStringLiteral("FTP download started at: ") + clock());
    lamp(FtpLamp::Download);

    const bool listNames = !config.noFileList && config.downloadRunCount == 0;
    QStringList remoteNames;
    try {
        ConnectFTPDatawarehouse(client, account);
        const ListedNames listed = FilterListedNames(client.ListNames(), config.fileFilter);
        for (const QString &line : listed.skipped)
            sink.protocol(line);
        remoteNames = listed.accepted;
        sink.protocol(QString::number(remoteNames.size()) + QStringLiteral(" files on FTP server:"));
        if (listNames) {
            for (const QString &name : remoteNames)
                sink.protocol(name);
            sink.protocol(QString());
        }
    } catch (const std::exception &e) {
        remoteNames.clear();
        const QString text = QStringLiteral("Exception from FTP command \"list\": ") + suite::messageOf(e);
        sink.setStatus(2, text);
        sink.protocol(text);
        lamp(FtpLamp::Error);
        result.failed = true;
    }

    const auto reportGetFailure = [&](const std::exception &e, const QString &path) {
        const QString text = QStringLiteral("Exception from FTP command \"get\": ") + suite::messageOf(e)
                             + QStringLiteral(" at file ") + path;
        sink.setStatus(2, text);
        sink.protocol(text);
        lamp(FtpLamp::Error);
        result.failed = true;
    };
    QString target;
    try {
        if (!remoteNames.isEmpty()) {
            QStringList localPaths = FindDayFiles(config.localDirectory, config.fileFilter);
            // An SMA Spot inverter keeps writing into its newest day file: that
            // one is fetched again whole on every run and replaces the local
            // copy once complete (the server may not resume, or may hold a
            // shorter file after it replaced its own).
            QString newest;
            if (config.inverterType == TypeSMASpot && !localPaths.isEmpty())
                newest = localPaths.takeLast();
            sink.protocol(QString::number(localPaths.size()) + QStringLiteral(" files in local directory:"));
            if (listNames) {
                for (const QString &path : localPaths)
                    sink.protocol(path);
                sink.protocol(QString());
            }
            QSet<QString> present;
            for (const QString &path : localPaths)
                present.insert(path.toCaseFolded());
            const QDir directory(config.localDirectory);
            // A day archived here while the server kept its old name: fetching
            // it again would count the day twice.
            QSet<QString> archived;
            for (const QString &name : directory.entryList({kArchivedPrefix + u'*'}, QDir::Files | QDir::Hidden))
                archived.insert(name.toCaseFolded());

            for (const QString &name : remoteNames) {
                // Built as the search builds its paths, so that both compare.
                target = directory.absoluteFilePath(name);
                sink.processEvents();
                if (present.contains(target.toCaseFolded())
                    || archived.contains((kArchivedPrefix + name).toCaseFolded()))
                    continue;
                if (!newest.isEmpty() && target.toCaseFolded() == newest.toCaseFolded()) {
                    // A failure of this one file must not keep the later ones
                    // from being fetched.
                    try {
                        client.GetReplacing(name, newest);
                    } catch (const std::exception &e) {
                        reportGetFailure(e, target);
                        continue;
                    }
                } else {
                    const bool resume = client.CanResume();
                    client.Get(name, target, resume);
                }
                result.downloaded.append(name);
                const QString text = QString(res::rsdownldd).replace(QStringLiteral("%s"), name);
                sink.setStatus(2, text);
                sink.protocol(text);
            }
        }
        sink.protocol(QStringLiteral("FTP download done at   : ") + clock());
    } catch (const std::exception &e) {
        reportGetFailure(e, target);
    }

    if (result.downloadRunCount < kMaxDownloadRunCount)
        ++result.downloadRunCount;
    DisconnectFTP(client, showStatus);
    return result;
}

} // namespace lumora
