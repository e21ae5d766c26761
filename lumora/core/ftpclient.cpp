#include "ftpclient.h"

#include "filewriter.h"
#include "ftplisting.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace lumora {

namespace {

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Text from the wire: control characters are shown, never passed on.
QString printable(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    }
    return text;
}

bool hasControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

long seconds(int ms)
{
    return std::max(1L, (static_cast<long>(ms) + 999) / 1000);
}

} // namespace

struct FtpClient::Impl {
    FtpClient *q = nullptr;
    CURL *curl = nullptr;
    QString hostPart;      // "name[:port]" as it goes into the URL
    QStringList folder;    // segments below the base
    bool absolute = false; // folder counts from the server's root
    int resumeKnown = -1;  // -1 not asked yet, 0 no, 1 yes
    QStringList replies;   // server replies of the last request
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The library keeps the first detail of a request in errorBuffer even
    // when that step did not fail (active mode notes one on every data
    // connection); a detail already there when the exchange went on with
    // the server belongs to no failure.
    QByteArray staleDetail;
    curl_slist *quote = nullptr;

    ~Impl() { close(); }

    void status(const QString &text) const
    {
        if (q->m_status)
            q->m_status(text);
    }

    void close()
    {
        if (curl) {
            curl_easy_cleanup(curl); // sends QUIT on a live connection
            curl = nullptr;
        }
        freeQuote();
    }

    void freeQuote()
    {
        if (quote) {
            curl_slist_free_all(quote);
            quote = nullptr;
        }
    }

    static int debugCallback(CURL *, curl_infotype type, char *data, size_t size, void *user)
    {
        auto *self = static_cast<Impl *>(user);
        const QByteArray chunk(data, static_cast<qsizetype>(size));
        if ((type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT) && self->errorBuffer[0])
            self->staleDetail = QByteArray(self->errorBuffer);
        switch (type) {
        case CURLINFO_HEADER_IN:
            for (const QByteArray &line : chunk.split('\n')) {
                const QByteArray l = line.trimmed();
                if (l.isEmpty())
                    continue;
                const QString text = printable(l);
                self->replies.append(text);
                self->status(text);
            }
            break;
        case CURLINFO_HEADER_OUT:
            for (const QByteArray &line : chunk.split('\n')) {
                const QByteArray l = line.trimmed();
                if (l.isEmpty())
                    continue;
                // The password must never reach the log.
                if (l.size() >= 4
                    && (qstrnicmp(l.constData(), "PASS", 4) == 0 || qstrnicmp(l.constData(), "ACCT", 4) == 0))
                    self->status(QString::fromLatin1(l.left(4)) + QStringLiteral(" ****"));
                else
                    self->status(printable(l));
            }
            break;
        default:
            break;
        }
        return 0;
    }

    QString url(const QString &name = QString()) const
    {
        QString u = QStringLiteral("ftp://") + hostPart + u'/';
        if (absolute)
            u += QStringLiteral("%2F/");
        for (const QString &seg : folder)
            u += QString::fromLatin1(QUrl::toPercentEncoding(seg)) + u'/';
        if (!name.isEmpty())
            u += QString::fromLatin1(QUrl::toPercentEncoding(name));
        return u;
    }

    // Every request starts from a clean option set; the handle keeps its
    // connection across the reset.
    void prepare(const QString &requestUrl)
    {
        if (!curl)
            throw FtpError(QStringLiteral("Not connected."));
        curl_easy_reset(curl);
        freeQuote();
        replies.clear();
        errorBuffer[0] = 0;
        staleDetail.clear();
        const QByteArray u = requestUrl.toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, u.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, q->Username.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, q->Password.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &Impl::debugCallback);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
        // Active mode: the server connects back to the address of our control
        // connection.
        curl_easy_setopt(curl, CURLOPT_FTPPORT, q->Passive ? nullptr : "-");
        const long readSeconds = seconds(q->ReadTimeout);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, readSeconds);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, readSeconds);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, readSeconds);
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, seconds(q->ListenTimeout) * 1000L);
    }

    void setPostQuote(const QStringList &commands)
    {
        for (const QString &c : commands)
            quote = curl_slist_append(quote, c.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, quote);
    }

    // The server's refusal when there was one (it says most), else the cause
    // the library names.
    QString failure(CURLcode code) const
    {
        for (auto it = replies.crbegin(); it != replies.crend(); ++it) {
            if (it->size() >= 3 && (it->at(0) == u'4' || it->at(0) == u'5') && it->at(1).isDigit()
                && it->at(2).isDigit())
                return *it;
        }
        // The library's short name of the failure first: its detail text can
        // be a leftover of an earlier step that did not fail.
        const QString cause = QString::fromUtf8(curl_easy_strerror(code));
        const QString detail =
            staleDetail == QByteArray(errorBuffer) ? QString() : QString::fromUtf8(errorBuffer).trimmed();
        return detail.isEmpty() || detail == cause ? cause : cause + QStringLiteral(": ") + detail;
    }

    void perform()
    {
        const CURLcode code = curl_easy_perform(curl);
        freeQuote();
        if (code == CURLE_OK)
            return;
        const QString why = failure(code);
        // 550 and 553 refuse the name, not the session.
        if (why.startsWith(QStringLiteral("550")) || why.startsWith(QStringLiteral("553")))
            throw FtpNameRefused(why);
        throw FtpError(why);
    }

    // A request that only walks to the folder and runs the given commands.
    void command(const QStringList &commands)
    {
        prepare(url());
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        if (!commands.isEmpty())
            setPostQuote(commands);
        perform();
    }

    // A file being fetched, and the writer's complaint when a piece could
    // not be written (no exception may cross the library).
    struct Download {
        suite::PendingFile *file = nullptr;
        QString error;
    };

    static size_t writeToFile(char *data, size_t size, size_t count, void *user)
    {
        auto *download = static_cast<Download *>(user);
        try {
            download->file->write(data, static_cast<qsizetype>(size * count));
        } catch (const suite::Error &e) {
            download->error = e.message();
            return 0;
        }
        return size * count;
    }

    // Fetches into the file, which is then complete on the disk (synced and
    // its size checked) but not yet in place. The writer's own failure wins
    // over the library's report of it.
    void fetchInto(suite::PendingFile &file)
    {
        Download download;
        download.file = &file;
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Impl::writeToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
        try {
            perform();
        } catch (const FtpError &) {
            if (!download.error.isEmpty())
                throw FtpError(download.error);
            throw;
        }
        file.finish();
    }

    static size_t writeToBuffer(char *data, size_t size, size_t count, void *user)
    {
        static_cast<QByteArray *>(user)->append(data, static_cast<qsizetype>(size * count));
        return size * count;
    }

    static size_t readFromFile(char *data, size_t size, size_t count, void *user)
    {
        const qint64 n = static_cast<QFile *>(user)->read(data, static_cast<qint64>(size * count));
        return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
    }
};

FtpClient::FtpClient() : d(std::make_unique<Impl>())
{
    initCurlOnce();
    d->q = this;
}

FtpClient::~FtpClient()
{
    // Closing quietly: the owner may already be gone.
    m_status = nullptr;
    d->close();
}

bool FtpClient::isSafeName(const QString &name)
{
    return IsPlainFileName(name);
}

void FtpClient::requireSafeName(const QString &name)
{
    if (!isSafeName(name))
        throw FtpError(QStringLiteral("Unsafe file name \"%1\".").arg(printable(name.toUtf8())));
}

void FtpClient::Connect()
{
    Disconnect();
    static const QRegularExpression hostForm(
        QStringLiteral("^([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])(:[0-9]{1,5})?$"));
    const QString host = Host.trimmed();
    if (!hostForm.match(host).hasMatch())
        throw FtpError(QStringLiteral("Invalid host name \"%1\".").arg(host.left(80)));
    if (hasControl(Username) || hasControl(Password))
        throw FtpError(QStringLiteral("User name or password holds a control character."));
    d->hostPart = host;
    d->folder.clear();
    d->absolute = false;
    d->resumeKnown = -1;
    d->curl = curl_easy_init();
    if (!d->curl)
        throw FtpError(QStringLiteral("The FTP library could not start."));
    d->status(QStringLiteral("Connecting to %1.").arg(host));
    try {
        d->command({});
    } catch (...) {
        d->close();
        throw;
    }
    m_connected = true;
    d->status(QStringLiteral("Connected."));
}

void FtpClient::Disconnect()
{
    // No status text of our own here: the callers show the outcome of the
    // operation (the server's folder, a failure) in the status bar right
    // before they disconnect, and it must stay readable.
    if (!d->curl)
        return;
    d->close();
    m_connected = false;
}

void FtpClient::ChangeDir(const QString &folder)
{
    if (hasControl(folder))
        throw FtpError(QStringLiteral("Invalid folder name."));
    QStringList segments = d->folder;
    bool absolute = d->absolute;
    if (folder.startsWith(u'/')) {
        segments.clear();
        absolute = true;
    }
    for (const QString &seg : folder.split(u'/', Qt::SkipEmptyParts))
        segments.append(seg);
    const QStringList oldSegments = d->folder;
    const bool oldAbsolute = d->absolute;
    d->folder = segments;
    d->absolute = absolute;
    try {
        d->command({});
    } catch (...) {
        d->folder = oldSegments;
        d->absolute = oldAbsolute;
        throw;
    }
}

QString FtpClient::RetrieveCurrentDir()
{
    d->command({QStringLiteral("PWD")});
    for (auto it = d->replies.crbegin(); it != d->replies.crend(); ++it) {
        if (!it->startsWith(QStringLiteral("257")))
            continue;
        // 257 "<folder>" comment; a quote inside the folder is doubled.
        const qsizetype first = it->indexOf(u'"');
        const qsizetype last = it->lastIndexOf(u'"');
        if (first < 0 || last <= first)
            return it->mid(4).trimmed();
        return it->mid(first + 1, last - first - 1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    throw FtpError(QStringLiteral("The server did not name its current folder."));
}

QStringList FtpClient::ListNames()
{
    QByteArray body;
    d->prepare(d->url());
    curl_easy_setopt(d->curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, &Impl::writeToBuffer);
    curl_easy_setopt(d->curl, CURLOPT_WRITEDATA, &body);
    d->perform();
    return ParseNameList(body);
}

bool FtpClient::CanResume()
{
    if (d->resumeKnown < 0) {
        // Servers refuse REST in text mode, so ask in binary mode, as the
        // transfers run. A leading "*" lets the request succeed when the
        // server refuses.
        d->command({QStringLiteral("*TYPE I"), QStringLiteral("*REST 0")});
        d->resumeKnown = (!d->replies.isEmpty() && d->replies.constLast().startsWith(QStringLiteral("350"))) ? 1 : 0;
    }
    return d->resumeKnown == 1;
}

void FtpClient::Get(const QString &remoteName, const QString &localPath, bool resume)
{
    requireSafeName(remoteName);
    const QFileInfo target(localPath);
    if (target.exists() && !resume)
        throw FtpError(QStringLiteral("Destination file already exists: %1").arg(localPath));

    if (target.exists()) {
        // Resuming continues the file from its present length: the part
        // fetched before is kept, and the whole takes the file's place only
        // when complete.
        try {
            const QByteArray before = suite::readFileBytes(localPath);
            suite::PendingFile file(localPath);
            file.write(before);
            d->prepare(d->url(remoteName));
            curl_easy_setopt(d->curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(before.size()));
            d->fetchInto(file);
            file.putInPlace();
        } catch (const FtpError &) {
            throw;
        } catch (const suite::Error &e) {
            throw FtpError(e.message());
        }
        return;
    }

    fetchWhole(remoteName, localPath, false);
}

FtpClient::Replacement FtpClient::GetReplacing(const QString &remoteName, const QString &localPath)
{
    requireSafeName(remoteName);
    return fetchWhole(remoteName, localPath, true);
}

qint64 FtpClient::RemoteSize(const QString &remoteName)
{
    requireSafeName(remoteName);
    // Without a body the library asks SIZE (in binary mode, where servers
    // give the size a transfer will have) and transfers nothing.
    d->prepare(d->url(remoteName));
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    d->perform();
    curl_off_t size = -1;
    if (curl_easy_getinfo(d->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK)
        return -1;
    return size < 0 ? -1 : static_cast<qint64>(size);
}

FtpClient::Replacement FtpClient::fetchWhole(const QString &remoteName, const QString &localPath, bool replace)
{
    Replacement result;
    const QDir dir = QFileInfo(localPath).absoluteDir();
    if (!dir.exists())
        throw FtpError(QStringLiteral("Folder does not exist: %1").arg(dir.path()));
    try {
        // The writer's temporary beside the target: no day-file mask takes
        // it, and one that a kill leaves behind goes at the next start. It
        // takes its name by a rename (Get has made sure there was no file of
        // that name): the writer's way of never replacing needs hard links,
        // which a data directory on a FAT stick does not have.
        suite::PendingFile file(localPath);
        d->prepare(d->url(remoteName));
        d->fetchInto(file);
        result.remoteSize = file.written();
        if (replace) {
            const QFileInfo local(localPath);
            result.localSize = local.exists() ? local.size() : 0;
            if (result.remoteSize < result.localSize)
                return result; // the temporary goes with the file
        }
        file.putInPlace();
    } catch (const FtpError &) {
        throw;
    } catch (const suite::Error &e) {
        throw FtpError(e.message());
    }
    result.replaced = true;
    return result;
}

void FtpClient::Put(const QString &localPath, const QString &remoteName)
{
    requireSafeName(remoteName);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw FtpError(QStringLiteral("Cannot read %1: %2").arg(localPath, file.errorString()));
    d->prepare(d->url(remoteName));
    curl_easy_setopt(d->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d->curl, CURLOPT_READFUNCTION, &Impl::readFromFile);
    curl_easy_setopt(d->curl, CURLOPT_READDATA, &file);
    curl_easy_setopt(d->curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    d->perform();
}

void FtpClient::Rename(const QString &fromName, const QString &toName)
{
    requireSafeName(fromName);
    requireSafeName(toName);
    d->command({QStringLiteral("RNFR ") + fromName, QStringLiteral("RNTO ") + toName});
}

} // namespace lumora
