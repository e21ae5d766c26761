/*
 * Drives FtpClient against a fixture server whose home folder lies on disk, so a transfer can be
 * checked by reading the files on both sides. The tests set the client's public fields first and
 * then connect, because the login works with them. Failures arrive as FtpError, and where the
 * server refused a request the message starts with its reply code. Arguments given to the server
 * switch on single faults, such as a transfer cut midway or a missing REST command.
 */
#include "ftpclient.h"
#include "ftptestserver.h"
#include "testdata.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using lumora::FtpClient;
using lumora::FtpError;
using lumora::test::FtpTestServer;
using lumora::test::readAll;
using lumora::test::SilentListener;

namespace {

// Fills in the fixture account and connects; a failed login leaves as an exception. `Passive` is
// not touched here, so a test that wants a certain mode sets it before the call. The status
// handler goes in before Connect(), otherwise the login lines would be missing from the log.
void logIn(FtpClient &client, const FtpTestServer &server, QStringList *log = nullptr)
{
    client.Host = server.host();
    client.Username = FtpTestServer::user;
    client.Password = FtpTestServer::password;
    client.ReadTimeout = 2000;
    if (log)
        client.setStatusHandler([log](const QString &line) { log->append(line); });
    client.Connect();
}

// Day file content with CRLF line ends and a byte above 127: a text-mode
// transfer would change both.
const QByteArray kDayFile = "20240615;000000;pv;TLX;+0100\r\n[wr]\r\n12:00;4711;\xb0\r\n";

} // namespace

// The parameter becomes the client's `Passive` flag, so the whole sequence runs once in active
// mode and once in passive mode.
class FtpClientModes : public ::testing::TestWithParam<bool> {};

TEST_P(FtpClientModes, FolderListGetPutRenameInOneConnection)
{
    FtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    server.putFile(QStringLiteral("pv/data/pv-240615.csv"), kDayFile);
    server.putFile(QStringLiteral("pv/data/notes.txt"), "x");
    QTemporaryDir local;

    FtpClient client;
    client.Passive = GetParam();
    QStringList log;
    logIn(client, server, &log);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.RetrieveCurrentDir(), QStringLiteral("/"));
    // The trailing slash is accepted on the way in, and the folder reported back comes without it.
    // The later calls pass bare names and rely on this folder.
    client.ChangeDir(QStringLiteral("pv/data/"));
    EXPECT_EQ(client.RetrieveCurrentDir(), QStringLiteral("/pv/data"));

    QStringList names = client.ListNames();
    // Sorted first, so that the check does not depend on the order in which the server lists its
    // files.
    names.sort();
    EXPECT_EQ(names, (QStringList{"notes.txt", "pv-240615.csv"}));

    const QString target = local.filePath(QStringLiteral("pv-240615.csv"));
    // The last argument asks for a resume. With false the target must not exist yet, as
    // ResumeContinuesTheLocalFile shows.
    client.Get(QStringLiteral("pv-240615.csv"), target, false);
    EXPECT_EQ(readAll(target), kDayFile);
    // Hidden entries are listed too, so a temporary file left beside the target would show up as a
    // second name.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"pv-240615.csv"});

    client.Put(target, QStringLiteral("arch_days_hist.csv"));
    EXPECT_EQ(readAll(server.homePath(QStringLiteral("pv/data/arch_days_hist.csv"))), kDayFile);
    client.Rename(QStringLiteral("notes.txt"), QStringLiteral("arch_notes.txt"));
    EXPECT_TRUE(QFile::exists(server.homePath(QStringLiteral("pv/data/arch_notes.txt"))));

    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    // One login for all the steps.
    EXPECT_EQ(log.filter(QStringLiteral("USER ")).size(), 1);
    // The password command is logged with its argument masked. The loop then makes sure that the
    // plain password is in no other line either.
    EXPECT_TRUE(log.contains(QStringLiteral("PASS ****")));
    for (const QString &line : log)
        EXPECT_FALSE(line.contains(FtpTestServer::password)) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ActiveAndPassive, FtpClientModes, ::testing::Values(false, true));

TEST(FtpClient, AbsoluteFolderAndMissingFolder)
{
    FtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    server.putFile(QStringLiteral("www/index.html"), "<html>");
    FtpClient client;
    logIn(client, server);
    client.ChangeDir(QStringLiteral("www/"));
    // Starts from "www", so a client that took "/" as relative or ignored it would still be there
    // and fail the next check.
    client.ChangeDir(QStringLiteral("/"));
    EXPECT_EQ(client.RetrieveCurrentDir(), QStringLiteral("/"));
    // EXPECT_THROW would check the type alone; the try block gives access to the message and its
    // reply code. FAIL() is reached when no exception comes.
    try {
        client.ChangeDir(QStringLiteral("nowhere/"));
        FAIL() << "a missing folder must fail";
    } catch (const FtpError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("550"))) << e.message().toStdString();
    }
    // The failed change leaves the folder as it was.
    EXPECT_EQ(client.RetrieveCurrentDir(), QStringLiteral("/"));
}

TEST(FtpClient, WrongPasswordFailsWithTheServersRefusal)
{
    FtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    FtpClient client;
    // Set by hand and not through logIn(), which would put in the right password.
    client.Host = server.host();
    client.Username = FtpTestServer::user;
    client.Password = QStringLiteral("wrong-pw");
    QStringList log;
    client.setStatusHandler([&log](const QString &line) { log.append(line); });
    try {
        client.Connect();
        FAIL() << "login must fail";
    } catch (const FtpError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("530"))) << e.message().toStdString();
    }
    // The server was reached and has answered, yet a refused login must not count as a connection.
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("wrong-pw")));
}

TEST(FtpClient, SilentServerRunsIntoTheReadTimeout)
{
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    FtpClient client;
    client.Host = silent.host();
    client.Username = QStringLiteral("u");
    client.Password = QStringLiteral("p");
    client.ReadTimeout = 1000;
    QElapsedTimer clock;
    // Started right before Connect(). The limit of 20 seconds below is wide against the read
    // timeout, so a loaded machine does not fail the test, but a wait of minutes does.
    clock.start();
    EXPECT_THROW(client.Connect(), FtpError);
    // Bounded by the timeout, not by the library's own minutes.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_FALSE(client.Connected());
}

TEST(FtpClient, CutTransferLeavesNoFile)
{
    // The knob takes a file name: the server breaks off the transfer of that file and serves
    // others whole, which the next test relies on for "ok.csv".
    FtpTestServer server({QStringLiteral("--cut"), QStringLiteral("pv-240615.csv")});
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    server.putFile(QStringLiteral("pv-240615.csv"), QByteArray(20000, 'x'));
    QTemporaryDir local;
    FtpClient client;
    logIn(client, server);
    EXPECT_THROW(client.Get(QStringLiteral("pv-240615.csv"), local.filePath(QStringLiteral("pv-240615.csv")), false),
                 FtpError);
    // Hidden entries count as well: a partial file may remain neither under its own name nor under
    // a temporary one.
    EXPECT_TRUE(QDir(local.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(FtpClient, CutTransferInActiveModeNamesItsOwnFailure)
{
    FtpTestServer server({QStringLiteral("--cut"), QStringLiteral("pv-240615.csv")});
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    server.putFile(QStringLiteral("pv-240615.csv"), QByteArray(20000, 'x'));
    QTemporaryDir local;
    FtpClient client;
    client.Passive = false;
    logIn(client, server);
    // A transfer that worked first: its notes must not stay behind either.
    server.putFile(QStringLiteral("ok.csv"), kDayFile);
    client.Get(QStringLiteral("ok.csv"), local.filePath(QStringLiteral("ok.csv")), false);
    try {
        client.Get(QStringLiteral("pv-240615.csv"), local.filePath(QStringLiteral("pv-240615.csv")), false);
        FAIL() << "no error";
    } catch (const FtpError &e) {
        // `inet_ntop` is a socket address function, so its name in the message would mean that a
        // leftover note was reported in place of the cut transfer.
        EXPECT_FALSE(e.message().contains(QStringLiteral("inet_ntop"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().isEmpty());
    }
}

// The owner's page on the web space, or the summary file on the
// datawarehouse server, is either the old file or the whole new one: an
// upload cut off midway (a kill, a lost line) leaves the old file, and one
// that arrives leaves nothing else behind, also what a cut one left.
TEST(FtpClient, AnUploadReplacesTheServersFileWholeOrNotAtAll)
{
    QTemporaryDir local;
    const QString page = local.filePath(QStringLiteral("index.html"));
    const QByteArray content(20000, 'n');
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Lists hidden entries too, so leftovers are seen, and sorts by name to give a fixed order. It
    // serves both the cutting server and the ones started later.
    const auto files = [](const FtpTestServer &server) {
        return QDir(server.homePath(QStringLiteral("www")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };

    FtpTestServer cutting({QStringLiteral("--cut-uploads")});
    ASSERT_TRUE(cutting.isRunning()) << cutting.startError().toStdString();
    cutting.putFile(QStringLiteral("www/index.html"), "old page\n");
    {
        // Lives in its own scope, so the client is gone before the server's files are examined.
        FtpClient client;
        logIn(client, cutting);
        client.ChangeDir(QStringLiteral("www/"));
        EXPECT_THROW(client.Put(page, QStringLiteral("index.html")), FtpError);
    }
    EXPECT_EQ(readAll(cutting.homePath(QStringLiteral("www/index.html"))), QByteArray("old page\n"));
    // What else the cut upload left is hidden from every file mask.
    for (const QString &name : files(cutting))
        EXPECT_TRUE(name == u"index.html" || name.startsWith(u'.')) << name.toStdString();

    // A server that renames over an existing file, and one that does not.
    for (const QStringList &knobs : {QStringList{}, QStringList{QStringLiteral("--no-rename-over")}}) {
        FtpTestServer server(knobs);
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        // Copies what the cut upload left, the old page and a possible hidden remainder, to the
        // fresh server. The next upload thus starts from the state after a failure and has to
        // clear it.
        for (const QString &name : files(cutting))
            server.putFile(QStringLiteral("www/") + name, readAll(cutting.homePath(QStringLiteral("www/") + name)));
        FtpClient client;
        logIn(client, server);
        client.ChangeDir(QStringLiteral("www/"));
        client.Put(page, QStringLiteral("index.html"));
        EXPECT_EQ(readAll(server.homePath(QStringLiteral("www/index.html"))), content)
            << knobs.join(u' ').toStdString();
        // One entry may be left with hidden names counted, so the upload's temporary file must be
        // gone also where a rename over the old page is refused.
        EXPECT_EQ(files(server), QStringList{QStringLiteral("index.html")}) << knobs.join(u' ').toStdString();
    }
}

TEST(FtpClient, ResumeContinuesTheLocalFile)
{
    FtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    server.putFile(QStringLiteral("spot-20240102.csv"), "line 1\nline 2\nline 3\n");
    QTemporaryDir local;
    const QString target = local.filePath(QStringLiteral("spot-20240102.csv"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("line 1\n"); // what an earlier run fetched
    }
    FtpClient client;
    logIn(client, server);
    // An assertion that ends the test, since the resume below means nothing on a server without
    // REST.
    ASSERT_TRUE(client.CanResume());
    client.Get(QStringLiteral("spot-20240102.csv"), target, true);
    EXPECT_EQ(readAll(target), QByteArray("line 1\nline 2\nline 3\n"));
    // Nothing new on the server: resuming a complete file is no error.
    EXPECT_NO_THROW(client.Get(QStringLiteral("spot-20240102.csv"), target, true));
    EXPECT_EQ(readAll(target), QByteArray("line 1\nline 2\nline 3\n"));
    // Without resume an existing file is not touched.
    EXPECT_THROW(client.Get(QStringLiteral("spot-20240102.csv"), target, false), FtpError);
    EXPECT_EQ(readAll(target), QByteArray("line 1\nline 2\nline 3\n"));
}

TEST(FtpClient, ServerWithoutRestCannotResume)
{
    FtpTestServer server({QStringLiteral("--no-rest")});
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    FtpClient client;
    logIn(client, server);
    // Asked after the login, as the answer depends on the connected server and not on a setting of
    // the client.
    EXPECT_FALSE(client.CanResume());
}

TEST(FtpClient, UnsafeNamesAndHostsAreRefused)
{
    // Refused are the empty name, the two dot entries, names with either slash and names with
    // control characters. FTP commands end at a line break, so "a\r\nDELE x" inside a command
    // would start a second one.
    for (const char *name : {"", ".", "..", "../x.csv", "a/b.csv", "a\\b.csv", "a\r\nDELE x", "a\x01.csv"})
        EXPECT_FALSE(FtpClient::isSafeName(QString::fromUtf8(name))) << name;
    // Dots are no reason to refuse a longer name: "wr..csv" and even "..." pass, as do blanks and
    // letters outside ASCII.
    for (const char *name : {"pv-240615.csv", "arch_pv-240615.csv", ".hidden", "a b.csv", "ä.csv", "wr..csv", "..."})
        EXPECT_TRUE(FtpClient::isSafeName(QString::fromUtf8(name))) << name;

    FtpClient client;
    QStringList log;
    client.setStatusHandler([&log](const QString &line) { log.append(line); });
    // The host must be a bare name or address, here without scheme, login, blank or path, and a
    // port part must be a number. The check comes before the connection, so the status handler
    // stays silent.
    for (const char *host :
         {"ftp://example.org", "user:pw@example.org", "a b", "example.org/x", "", "127.0.0.1:99999x"}) {
        client.Host = QString::fromUtf8(host);
        EXPECT_THROW(client.Connect(), FtpError) << host;
    }
    EXPECT_TRUE(log.isEmpty()) << "no connection attempt: " << log.join(u'|').toStdString();
}
