#include "ftpdownload.h"

#include "errors.h"
#include "filemask.h"
#include "readers.h"
#include "readingrun.h"
#include "texts.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace lumora {

namespace {

// A name as it may stand in the log: control characters made visible.
QString shown(const QString &name)
{
    QString out;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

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
        // Servers do not all filter NLST by a mask, so the names are filtered
        // here, with the same masks the local search uses.
        const FileMask mask(config.fileFilter);
        for (const QString &name : client.ListNames()) {
            if (mask.matchesAll() || !mask.matches(name))
                continue;
            if (!FtpClient::isSafeName(name)) {
                sink.protocol(QStringLiteral("Skipped file name from server: \"%1\"").arg(shown(name)));
                continue;
            }
            remoteNames.append(name);
        }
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

    QString target;
    try {
        if (!remoteNames.isEmpty()) {
            QStringList localPaths = FindDayFiles(config.localDirectory, config.fileFilter);
            // An SMA Spot inverter keeps writing into its newest day file: that
            // one is fetched again and continued.
            if (config.inverterType == TypeSMASpot && !localPaths.isEmpty())
                localPaths.removeLast();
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
            for (const QString &name : remoteNames) {
                // Built as the search builds its paths, so that both compare.
                target = directory.absoluteFilePath(name);
                sink.processEvents();
                if (present.contains(target.toCaseFolded()))
                    continue;
                const bool resume = client.CanResume();
                client.Get(name, target, resume);
                result.downloaded.append(name);
                const QString text = QString(res::rsdownldd).replace(QStringLiteral("%s"), name);
                sink.setStatus(2, text);
                sink.protocol(text);
            }
        }
        sink.protocol(QStringLiteral("FTP download done at   : ") + clock());
    } catch (const std::exception &e) {
        const QString text =
            QStringLiteral("Exception from FTP command \"get\": ") + suite::messageOf(e) + QStringLiteral(" at file ") + target;
        sink.setStatus(2, text);
        sink.protocol(text);
        lamp(FtpLamp::Error);
        result.failed = true;
    }

    if (result.downloadRunCount < kMaxDownloadRunCount)
        ++result.downloadRunCount;
    DisconnectFTP(client, showStatus);
    return result;
}

} // namespace lumora
