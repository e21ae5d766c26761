#include "ftpdownload.h"

#include "errors.h"
#include "ftplisting.h"
#include "readers.h"
#include "readingrun.h"
#include "texts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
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
            // copy once complete (the server may not resume), unless the
            // server's copy is shorter than the local one.
            QString newest;
            if (config.inverterType == TypeSMASpot && !localPaths.isEmpty())
                newest = localPaths.takeLast();
            sink.protocol(QString::number(localPaths.size()) + QStringLiteral(" files in local directory:"));
            if (listNames) {
                for (const QString &path : localPaths)
                    sink.protocol(path);
                sink.protocol(QString());
            }
            QHash<QString, QString> present; // case-folded path -> the local path
            for (const QString &path : localPaths)
                present.insert(path.toCaseFolded(), path);
            const QDir directory(config.localDirectory);
            // A day archived here while the server kept its old name: fetching
            // it again would count the day twice.
            QSet<QString> archived;
            for (const QString &name : directory.entryList({kArchivedPrefix + u'*'}, QDir::Files | QDir::Hidden))
                archived.insert(name.toCaseFolded());

            const auto reportDownloaded = [&](const QString &name) {
                result.downloaded.append(name);
                const QString text = QString(res::rsdownldd).replace(QStringLiteral("%s"), name);
                sink.setStatus(2, text);
                sink.protocol(text);
            };
            // A copy fetched whole in place of the local one.
            const auto replaceLocal = [&](const QString &name, const QString &localPath) {
                const FtpClient::Replacement r = client.GetReplacing(name, localPath);
                if (r.replaced) {
                    if (r.remoteSize > 0)
                        reportDownloaded(name);
                } else {
                    sink.protocol(QStringLiteral("%1 kept: the server's copy (%2 bytes) is shorter than the local "
                                                 "one (%3 bytes)")
                                      .arg(name)
                                      .arg(r.remoteSize)
                                      .arg(r.localSize));
                }
            };
            // The server refused the name (a folder, a file gone or not
            // readable): the later names are still fetched.
            const auto reportRefused = [&](const QString &name, const std::exception &e) {
                sink.protocol(QStringLiteral("Skipped file \"%1\" on the server: %2").arg(name, suite::messageOf(e)));
            };

            for (const QString &name : remoteNames) {
                // Built as the search builds its paths, so that both compare.
                target = directory.absoluteFilePath(name);
                sink.processEvents();
                if (archived.contains((kArchivedPrefix + name).toCaseFolded()))
                    continue;
                if (!newest.isEmpty() && target.toCaseFolded() == newest.toCaseFolded()) {
                    // A failure of this one file must not keep the later ones
                    // from being fetched.
                    try {
                        replaceLocal(name, newest);
                    } catch (const FtpNameRefused &e) {
                        reportRefused(name, e);
                    } catch (const std::exception &e) {
                        reportGetFailure(e, target);
                    }
                    continue;
                }
                try {
                    const auto local = present.constFind(target.toCaseFolded());
                    if (local == present.cend()) {
                        client.Get(name, target, client.CanResume());
                        reportDownloaded(name);
                    } else if (QFileInfo(*local).size() == 0 && client.RemoteSize(name) != 0) {
                        // A day file left empty (by a power cut after an
                        // unsynced download, say) is fetched again when the
                        // server holds more; a day without samples stays.
                        replaceLocal(name, *local);
                    }
                } catch (const FtpNameRefused &e) {
                    reportRefused(name, e);
                }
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
