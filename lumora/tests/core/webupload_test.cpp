/*
 * Runs the upload and download functions against an FTP server started for each test, then
 * compares bytes and files on both sides. A test writes files into a temporary folder, passes
 * their paths to UploadFiles or names a remote file to FetchHTMLFile, and looks at the server's
 * "www" folder. Messages gather in a recording sink and lamp changes in a list, so the order of
 * states can be checked as well as the outcome. The later tests start one step earlier, with the
 * functions that write the portal files, because the list of paths those return decides what is
 * uploaded.
 */
#include "ftptestserver.h"
#include "portalfiles.h"
#include "recordingsink.h"
#include "testdata.h"
#include "textfile.h"
#include "webupload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace lumora;
using lumora::test::FtpTestServer;
using lumora::test::readAll;
using lumora::test::RecordingSink;

namespace {

// GoogleTest builds a new fixture for each test, so server, folder, sink and lamp list start empty
// and nothing carries over between tests.
class WebSpace : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<FtpTestServer>();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // server that did not start.
        ASSERT_TRUE(server->isRunning()) << server->startError().toStdString();
        // The account below points at "/www", which has to exist in the server's home folder
        // before a test uploads into it.
        QDir(server->homePath()).mkdir(QStringLiteral("www"));
        account = {server->host(), FtpTestServer::user, FtpTestServer::password, QStringLiteral("/www")};
        client.ReadTimeout = 5000;
    }
    QString local(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        suite::writeFileBytes(path, content);
        return path;
    }
    // The callback holds this fixture's address, so it must not be called after the test has
    // ended. Calls append to one list, and states of several transfers add up unless the list is
    // cleared.
    ShowFtpStatus lampRecorder()
    {
        return [this](FtpLamp state) { lamps.append(state); };
    }

    // Declared before the client and so destroyed after it: the client goes away while its server
    // still exists.
    std::unique_ptr<FtpTestServer> server;
    QTemporaryDir dir;
    FtpClient client;
    FtpAccount account;
    RecordingSink sink;
    QList<FtpLamp> lamps;
};

} // namespace

TEST_F(WebSpace, UploadsEveryFileUnderItsNameIntoTheHomepageFolder)
{
    // The contents mix line endings and hold bytes outside ASCII. A transfer that converted line
    // ends or recoded text would change them and fail the byte comparison below.
    const QStringList paths{local("months.js", "mo[mx++]=\"15.06.24|15000\"\n"),
                            local("index.html", "<html>\r\n\xfc</html>\r\n"), local("index2.png", "\x89PNG\r\n\x1a\n")};
    ASSERT_TRUE(UploadFiles(client, account, paths, sink, lampRecorder()));
    for (const QString &path : paths)
        EXPECT_EQ(readAll(server->homePath("www/" + QFileInfo(path).fileName())), readAll(path)) << path.toStdString();
    for (const char *line : {"months.js uploaded", "index.html uploaded", "index2.png uploaded"})
        EXPECT_TRUE(sink.protocolLines.contains(QString::fromLatin1(line))) << line;
    EXPECT_EQ(sink.status[2], QStringLiteral("index2.png uploaded"));
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Upload, FtpLamp::Idle}));
    EXPECT_FALSE(client.Connected());
}

TEST_F(WebSpace, AFailedUploadIsReportedAndStopsTheRest)
{
    // The middle path is only named, never created, so the upload breaks there: the file before it
    // has already arrived, the one after it must not.
    const QStringList paths{local("months.js", "a\n"), dir.filePath("days_hist.js"), local("index.html", "b\n")};
    EXPECT_FALSE(UploadFiles(client, account, paths, sink, lampRecorder()));
    EXPECT_EQ(sink.takeErrors(), QStringList{QStringLiteral("FTP Upload nicht erfolgreich!")});
    EXPECT_TRUE(QFile::exists(server->homePath("www/months.js")));
    EXPECT_FALSE(QFile::exists(server->homePath("www/index.html")));
    // The lamp returns to Idle before it shows Error, so the failure is the state that stays
    // visible.
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Upload, FtpLamp::Idle, FtpLamp::Error}));
    EXPECT_FALSE(client.Connected());
}

TEST_F(WebSpace, AWrongPasswordIsAFailedUpload)
{
    account.password = QStringLiteral("wrong");
    EXPECT_FALSE(UploadFiles(client, account, {local("months.js", "a\n")}, sink, lampRecorder()));
    EXPECT_EQ(sink.takeErrors(), QStringList{QStringLiteral("FTP Upload nicht erfolgreich!")});
    // The protocol is joined into one text so that the password is found wherever it might appear
    // in a line.
    EXPECT_FALSE(sink.protocolLines.join(u'\n').contains(QStringLiteral("wrong")));
    EXPECT_EQ(lamps.last(), FtpLamp::Error);
}

TEST_F(WebSpace, FetchesTheMissingHtmlFile)
{
    server->putFile(QStringLiteral("www/pv.html"), "<html>\r\n<body>\r\n");
    // The local name differs from the remote one on purpose; the protocol line checked below names
    // the remote file.
    const QString target = dir.filePath("index.html");
    ASSERT_TRUE(FetchHTMLFile(client, account, QStringLiteral("pv.html"), target, sink, lampRecorder()));
    EXPECT_EQ(readAll(target), QByteArray("<html>\r\n<body>\r\n"));
    EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("pv.html downloaded")));
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Idle}));

    // Drops the states of the successful download, so that the last check sees those of the failed
    // one alone.
    lamps.clear();
    EXPECT_FALSE(
        FetchHTMLFile(client, account, QStringLiteral("gone.html"), dir.filePath("gone.html"), sink, lampRecorder()));
    EXPECT_EQ(sink.takeErrors(), QStringList{QStringLiteral("HTML Download nicht erfolgreich!")});
    // A failed download must leave no file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(dir.filePath("gone.html")));
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Idle, FtpLamp::Error}));
}

// "base_vars.js" is written once and kept. A run that wrote it but could not
// send it (web space unreachable, or stopped) must not leave it off the web
// space for good: it goes up with every evaluation until an upload of its
// present content succeeded, and then no more until the owner changes it.
TEST_F(WebSpace, KeptPortalFileGoesUpUntilAnUploadOfItsContentSucceeded)
{
    PortalFilesConfig config;
    config.htmlPath = dir.filePath("index.html");
    config.writeFiles = true;
    PortalPlant plant;
    plant.peakText = QStringLiteral("4231");
    plant.plantPeakPower = 4231;
    // One weight for each month, all equal.
    plant.monthWeights = QStringList(12, QStringLiteral("1"));
    plant.activeStringCount = 1;
    const QString baseVars = dir.filePath("base_vars.js");
    const QString onServer = server->homePath("www/base_vars.js");
    // The last argument names the kept files, those whose successful upload is to be remembered.
    // Other paths are sent without leaving a record.
    const auto upload = [&](const QStringList &paths) {
        return UploadFiles(client, account, paths, sink, lampRecorder(), {baseVars});
    };

    // Written, but the web space refuses the login.
    ASSERT_EQ(WritePortalBaseVars(config, plant, sink), QStringList{baseVars});
    // The working account is put aside, because the same test logs in with it again after the
    // refusal.
    const FtpAccount good = account;
    account.password = QStringLiteral("wrong");
    const UploadResult refused = upload({baseVars});
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.sent.isEmpty());
    // 530 is the FTP reply for a login that was not accepted; the failure text carries the host
    // and the server's own answer.
    EXPECT_TRUE(refused.failure.startsWith(server->host() + QStringLiteral(": 530"))) << refused.failure.toStdString();
    EXPECT_EQ(sink.takeErrors(), QStringList{QStringLiteral("FTP Upload nicht erfolgreich!")});
    // No record may exist after a refused login, since it would make the next evaluation skip a
    // file that never arrived.
    EXPECT_FALSE(QFile::exists(UploadRecordPath(baseVars)));

    // The next evaluation keeps the file and sends it all the same.
    account = good;
    const QByteArray content = readAll(baseVars);
    ASSERT_EQ(WritePortalBaseVars(config, plant, sink), QStringList{baseVars});
    // "months.js" goes along as an ordinary file, to show that it is sent but gets no record.
    const UploadResult sent = upload({baseVars, local("months.js", "mo\n")});
    EXPECT_TRUE(sent);
    EXPECT_EQ(sent.sent.size(), 2);
    EXPECT_EQ(readAll(onServer), content);
    EXPECT_EQ(readAll(baseVars), content);
    // The record is the SHA-256 of the sent content as hex digits with a line end. Comparing by
    // content is what lets a later edit be noticed.
    EXPECT_EQ(readAll(UploadRecordPath(baseVars)),
              QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + '\n');
    // Only the kept file is remembered; the record never goes up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".base_vars.js.uploaded", "base_vars.js", "months.js"}));
    // Hidden files are listed too, as the record's name starts with a dot and would otherwise be
    // overlooked.
    EXPECT_EQ(QDir(server->homePath("www")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"base_vars.js", "months.js"}));

    // Sent: the following evaluations leave it alone.
    EXPECT_TRUE(WritePortalBaseVars(config, plant, sink).isEmpty());
    // The owner edits it: it goes up once more.
    suite::writeFileBytes(baseVars, content + "var extra=1\n");
    EXPECT_EQ(WritePortalBaseVars(config, plant, sink), QStringList{baseVars});
    // A damaged record remembers nothing.
    suite::writeFileBytes(UploadRecordPath(baseVars), "not a digest");
    EXPECT_TRUE(UploadPending(baseVars));
    // A file that does not exist has nothing to send, so it is not pending although it has no
    // record either.
    EXPECT_FALSE(UploadPending(dir.filePath("missing.js")));
}

// A portal file whose write failed goes nowhere, neither written now nor left
// over from before; the others go up.
TEST_F(WebSpace, AFileWhoseWriteFailedIsNotUploaded)
{
    PortalFilesConfig config;
    config.htmlPath = dir.filePath("index.html");
    config.writeFiles = true;
    // Where "days_hist.js" belongs stands a folder: its write fails.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("days_hist.js")));
    // The returned list holds the files that were really written, and it is passed on unchanged as
    // the upload list.
    const QStringList written =
        WritePortalFiles(config, {QStringLiteral("mo[mx++]=\"15.06.24|15000\"")},
                         {QStringLiteral("da[dx++]=\"15.06.24|15000;4100\"")}, {}, 1, QDate(2024, 6, 15), sink);
    EXPECT_EQ(written, QStringList{dir.filePath("months.js")});
    EXPECT_EQ(sink.takeErrors(), QStringList{QStringLiteral("days_hist.js Speichern nicht möglich!")});
    ASSERT_TRUE(UploadFiles(client, account, written, sink, lampRecorder()));
    EXPECT_EQ(QDir(server->homePath("www")).entryList(QDir::Files, QDir::Name), QStringList{"months.js"});
}
