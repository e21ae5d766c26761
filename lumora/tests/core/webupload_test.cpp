#include "ftptestserver.h"
#include "recordingsink.h"
#include "testdata.h"
#include "textfile.h"
#include "webupload.h"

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

class WebSpace : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<FtpTestServer>();
        ASSERT_TRUE(server->isRunning()) << server->startError().toStdString();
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
    ShowFtpStatus lampRecorder()
    {
        return [this](FtpLamp state) { lamps.append(state); };
    }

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
    const QStringList paths{local("months.js", "a\n"), dir.filePath("days_hist.js"), local("index.html", "b\n")};
    EXPECT_FALSE(UploadFiles(client, account, paths, sink, lampRecorder()));
    EXPECT_EQ(sink.takeErrors(), QStringList{QStringLiteral("FTP Upload nicht erfolgreich!")});
    EXPECT_TRUE(QFile::exists(server->homePath("www/months.js")));
    EXPECT_FALSE(QFile::exists(server->homePath("www/index.html")));
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Upload, FtpLamp::Idle, FtpLamp::Error}));
    EXPECT_FALSE(client.Connected());
}

TEST_F(WebSpace, AWrongPasswordIsAFailedUpload)
{
    account.password = QStringLiteral("wrong");
    EXPECT_FALSE(UploadFiles(client, account, {local("months.js", "a\n")}, sink, lampRecorder()));
    EXPECT_EQ(sink.takeErrors(), QStringList{QStringLiteral("FTP Upload nicht erfolgreich!")});
    EXPECT_FALSE(sink.protocolLines.join(u'\n').contains(QStringLiteral("wrong")));
    EXPECT_EQ(lamps.last(), FtpLamp::Error);
}

TEST_F(WebSpace, FetchesTheMissingHtmlFile)
{
    server->putFile(QStringLiteral("www/pv.html"), "<html>\r\n<body>\r\n");
    const QString target = dir.filePath("index.html");
    ASSERT_TRUE(FetchHTMLFile(client, account, QStringLiteral("pv.html"), target, sink, lampRecorder()));
    EXPECT_EQ(readAll(target), QByteArray("<html>\r\n<body>\r\n"));
    EXPECT_TRUE(sink.protocolLines.contains(QStringLiteral("pv.html downloaded")));
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Idle}));

    lamps.clear();
    EXPECT_FALSE(
        FetchHTMLFile(client, account, QStringLiteral("gone.html"), dir.filePath("gone.html"), sink, lampRecorder()));
    EXPECT_EQ(sink.takeErrors(), QStringList{QStringLiteral("HTML Download nicht erfolgreich!")});
    EXPECT_FALSE(QFile::exists(dir.filePath("gone.html")));
    EXPECT_EQ(lamps, (QList<FtpLamp>{FtpLamp::Download, FtpLamp::Idle, FtpLamp::Error}));
}
