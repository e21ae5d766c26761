/*
 * Runs the folder normaliser over a table of spellings and drives the FTP connection test through
 * a recorder for lamps, sink output and client lines. Incomplete accounts must end before the
 * client is touched; the other runs log in to a test server started by the test itself. Every run
 * takes a fresh recorder, because its lists only grow.
 */
#include "ftpsession.h"
#include "ftptestserver.h"
#include "recordingsink.h"

#include <gtest/gtest.h>

using namespace lumora;
using lumora::test::FtpTestServer;
using lumora::test::RecordingSink;

// One leading separator goes and one closing slash is added, so "//pv" becomes "/pv/". A lone
// separator stays "/", while blank text stays empty.
TEST(NormalizeFtpFolder, Forms)
{
    const struct {
        const char *text;
        const char *folder;
    } cases[] = {
        {"\\data\\pv", "data/pv/"},
        {"/www/", "www/"},
        {"www", "www/"},
        {"", ""},
        {"   ", ""},
        {"/", "/"},
        {"\\", "/"},
        {" \\pv\\data ", "pv/data/"},
        {"/pv/data/", "pv/data/"},
        {"//pv", "/pv/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeFtpFolder(QString::fromUtf8(c.text)), QString::fromUtf8(c.folder)) << c.text;
}

namespace {

// The handlers capture this, and the client keeps its handler after test() returns, so a TestRun
// must not be copied or moved once used.
struct TestRun {
    FtpClient client;
    RecordingSink sink;
    QList<FtpLamp> lamps;
    QStringList clientLines;

    void test(const FtpAccount &account, FtpAccountKind kind)
    {
        client.ReadTimeout = 2000;
        client.setStatusHandler([this](const QString &line) { clientLines.append(line); });
        TestFtpConnection(client, account, kind, sink, [this](FtpLamp state) { lamps.append(state); });
    }
};

} // namespace

// With everything missing only the password is reported, so it is checked first, then host, then
// user. The host is logged once its check has passed, as the third row shows.
TEST(TestFtpConnection, MissingFieldsStopBeforeAnyConnection)
{
    const struct {
        FtpAccount account;
        const char *status;
        QStringList log;
    } cases[] = {
        {{"", "", "", ""}, "Passwort fehlt!", {"", "Test FTP datawarehouse"}},
        {{"", "user", "pw", ""}, "Hostname fehlt!", {"", "Test FTP datawarehouse"}},
        {{"ftp.example.org", "", "pw", ""}, "Benutzername fehlt!", {"", "Test FTP datawarehouse", "ftp.example.org"}},
    };
    for (const auto &c : cases) {
        TestRun run;
        run.test(c.account, FtpAccountKind::Datawarehouse);
        EXPECT_EQ(run.sink.status[2], QString::fromUtf8(c.status));
        // The network question is shown before the fields are checked; the final status then
        // replaces it.
        EXPECT_EQ(run.sink.statusHistory[2].first(), QStringLiteral("Netzwerk vorhanden?"));
        EXPECT_EQ(run.sink.protocolLines, c.log);
        EXPECT_TRUE(run.lamps.isEmpty());
        EXPECT_TRUE(run.clientLines.isEmpty());
    }
}

TEST(TestFtpConnection, ShowsTheServersFolderOrTheFailure)
{
    FtpTestServer server;
    // Without a running server the later checks would mean nothing, so the test stops here.
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    server.putFile(QStringLiteral("www/index.html"), "<html></html>\n");

    TestRun ok;
    ok.test({server.host(), FtpTestServer::user, FtpTestServer::password, QStringLiteral("/www/")},
            FtpAccountKind::Homepage);
    EXPECT_EQ(ok.sink.status[2], QStringLiteral("/www"));
    // The log holds host, user and the folder in the server's form, but not the password.
    EXPECT_EQ(ok.sink.protocolLines,
              (QStringList{"", "Test FTP homepage", server.host(), FtpTestServer::user, "/www"}));
    EXPECT_EQ(ok.lamps, (QList<FtpLamp>{FtpLamp::Test, FtpLamp::Idle}));
    EXPECT_FALSE(ok.client.Connected());

    TestRun refused;
    refused.test({server.host(), FtpTestServer::user, QStringLiteral("wrong"), QString()},
                 FtpAccountKind::Datawarehouse);
    // The server's reply reaches status and log word for word.
    EXPECT_EQ(refused.sink.status[2], QStringLiteral("530 Authentication failed."));
    EXPECT_EQ(refused.sink.protocolLines.constLast(), QStringLiteral("530 Authentication failed."));
    // A failed test leaves the lamp red.
    EXPECT_EQ(refused.lamps, (QList<FtpLamp>{FtpLamp::Test, FtpLamp::Idle, FtpLamp::Error}));

    // Here the login works and the folder change fails; the connection must be closed all the
    // same.
    TestRun noFolder;
    noFolder.test({server.host(), FtpTestServer::user, FtpTestServer::password, QStringLiteral("missing")},
                  FtpAccountKind::Datawarehouse);
    EXPECT_TRUE(noFolder.sink.status[2].startsWith(QStringLiteral("550"))) << noFolder.sink.status[2].toStdString();
    EXPECT_EQ(noFolder.lamps.constLast(), FtpLamp::Error);
    EXPECT_FALSE(noFolder.client.Connected());
}
