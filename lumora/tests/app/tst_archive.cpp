#include "archive.h"
#include "ftptestserver.h"
#include "testdata.h"
#include "textfile.h"
#include "windowfixture.h"

#include <QtTest>

using lumora::test::FtpTestServer;
using lumora::test::SilentListener;
using lumora::test::WindowFixture;

namespace {

const QStringList kDayFiles{QStringLiteral("plant-230408235500"), QStringLiteral("plant-230409235500"),
                            QStringLiteral("plant-230410235500"), QStringLiteral("plant-230411235500")};
const QString kOldSummary = QStringLiteral("2023-04-01;3000;15000;07:10;19:20");

// The archive fixture (four day files from 8 to 11 April 2023 and one
// archived day) in the data directory, on 10 April 2024 at 15:00 with the
// default archive period of 365 days: 8 to 10 April are old.
void prepare(WindowFixture &f, const QString &host)
{
    f.copyFixture(QStringLiteral("archive/old_days"));
    for (const QString &name : QDir(f.dataDir()).entryList({QStringLiteral("expected*")}, QDir::Files))
        f.removeFile(name);
    f.useDataDirectory(QStringLiteral("plant-*"));
    f.form->Sink.clock = [] { return QDateTime(QDate(2024, 4, 10), QTime(15, 0)); };
    Ui::TForm1 &ui = f.ui();
    ui.edPeak->setText(QStringLiteral("4231"));
    ui.edKorrFak->setText(QStringLiteral("0"));
    ui.edMinPower->setText(QStringLiteral("100"));
    ui.speArchPeriod->setValue(365);
    ui.SpinEdit4->setValue(1);
    ui.edServerName->setText(host);
    ui.edUser->setText(FtpTestServer::user);
    ui.edPasw->setText(FtpTestServer::password);
    ui.edFolder->setText(QStringLiteral("dw"));
    ui.cbActFTP->setChecked(true);
}

QStringList names(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// The data directory and the server's folder as a run left them.
struct Disk {
    lumora::test::Files local;
    lumora::test::Files server;
};

QString namesOf(const lumora::test::Files &files)
{
    return files.keys().join(u' ');
}

} // namespace

class TestArchive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void archivesLocallyAndOnTheServerThenReadsAfresh()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.startError()));
        for (const QString &name : kDayFiles)
            server.putFile(QStringLiteral("dw/") + name,
                           suite::readFileBytes(lumora::test::dataPath(QStringLiteral("archive/old_days/") + name)));
        WindowFixture f;
        prepare(f, server.host());
        TForm1 &w = f.window();

        w.btnArchClick();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        const QStringList expectedLocal{"arch_days_hist.csv", "arch_plant-230408235500", "arch_plant-230409235500",
                                        "arch_plant-230410235500", "plant-230411235500"};
        QCOMPARE(names(f.dataDir()), expectedLocal);
        QCOMPARE(names(server.homePath(QStringLiteral("dw"))), expectedLocal);
        const QStringList summaries =
            suite::readTextLines(lumora::test::dataPath(QStringLiteral("archive/old_days/expected_days_hist.csv")));
        QCOMPARE(suite::readTextLines(QDir(f.dataDir()).filePath(QStringLiteral("arch_days_hist.csv"))), summaries);
        QCOMPARE(suite::readTextLines(server.homePath(QStringLiteral("dw/arch_days_hist.csv"))), summaries);

        // The pass after the archive read the one remaining file afresh.
        QCOMPARE(w.Model.DaysHist, summaries);
        QCOMPARE(w.Model.ReadFileList, QStringList{QDir(f.dataDir()).filePath(QStringLiteral("plant-230411235500"))});
        QVERIFY(!w.Model.RawData.isEmpty());
        QVERIFY(w.Model.RawData.first().startsWith(QStringLiteral("2023-04-11")));

        const QString log = f.ui().SynMemo1->toPlainText();
        QVERIFY(log.contains(QStringLiteral("Archive started at: 15:00:00")));
        QVERIFY(log.contains(QStringLiteral("Archive up to 2023-04-10")));
        QVERIFY(log.contains(QStringLiteral("plant-230409235500 --> arch_plant-230409235500")));
        QVERIFY(log.contains(QStringLiteral("Fehler bei Archivierung: ")));
        QVERIFY(log.contains(QStringLiteral("arch_days_hist.csv uploaded")));
        QVERIFY(log.trimmed().endsWith(QStringLiteral("Archive done at   : 15:00:00")));
        QVERIFY(!log.contains(FtpTestServer::password));
        f.ui().pcMain->setCurrentIndex(5);
        f.ui().pcSettings->setCurrentIndex(1);
        f.saveScreenshot(QStringLiteral("archive_tools_page"));
        f.ui().pcSettings->setCurrentIndex(4);
        f.saveScreenshot(QStringLiteral("archive_protocol"));
    }

    void anUnreachableServerLeavesEverythingAsItWas()
    {
        SilentListener silent;
        WindowFixture f;
        prepare(f, silent.host());
        // The pass after the failed archive reads every day file: the one
        // line the reader would refuse is mended first.
        const QString day10 = QDir(f.dataDir()).filePath(kDayFiles[2]);
        suite::writeFileBytes(day10, suite::readFileBytes(day10).replace("x.yz", "0.070"));
        TForm1 &w = f.window();

        w.btnArchClick();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        QStringList before = kDayFiles;
        before.prepend(QStringLiteral("arch_days_hist.csv"));
        QCOMPARE(names(f.dataDir()), before);
        QCOMPARE(suite::readTextLines(QDir(f.dataDir()).filePath(QStringLiteral("arch_days_hist.csv"))),
                 QStringList{kOldSummary});
        QVERIFY(f.ui().SynMemo1->toPlainText().contains(QStringLiteral("Exception during archive files: ")));
        // The pass that follows reads the day files as they are.
        QCOMPARE(w.Model.ReadFileList.size(), 4);
        QCOMPARE(w.Model.DaysHist, QStringList{kOldSummary});
    }

    // An archive stopped after any of its steps (the step hook records the
    // files as a kill at that moment leaves them) is finished by the next
    // reading run of the read button, here and on the server, once its
    // summaries were saved; before that, everything is as before the
    // archive. The download that comes first in that run fetches nothing.
    void aReadingRunFinishesAnArchiveStoppedMidway()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.startError()));
        const QString serverDir = server.homePath(QStringLiteral("dw"));
        QVERIFY(QDir().mkpath(serverDir));
        const auto prepareMended = [&](WindowFixture &f) {
            prepare(f, server.host());
            // The pass reads every day file when the archive did not happen:
            // the line the reader would refuse is mended.
            const QString day10 = QDir(f.dataDir()).filePath(kDayFiles[2]);
            suite::writeFileBytes(day10, suite::readFileBytes(day10).replace("x.yz", "0.070"));
        };
        Disk before, archived;
        QList<Disk> stops;
        {
            WindowFixture f;
            prepareMended(f);
            QVERIFY(lumora::test::putFiles(serverDir, lumora::test::filesOf(f.dataDir())));
            const auto disk = [&] {
                return Disk{lumora::test::filesOf(f.dataDir()), lumora::test::filesOf(serverDir)};
            };
            before = disk();
            lumora::SetArchiveStepHook([&] { stops.append(disk()); });
            f.window().btnArchClick();
            lumora::SetArchiveStepHook({});
            archived = disk();
            QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        }
        QVERIFY(stops.size() >= 8);
        QCOMPARE(namesOf(archived.server), namesOf(archived.local));
        const QString summary = QStringLiteral("arch_days_hist.csv");

        for (qsizetype i = 0; i < stops.size(); ++i) {
            const bool saved = stops[i].local.value(summary) == archived.local.value(summary);
            const Disk &expected = saved ? archived : before;
            WindowFixture f;
            prepareMended(f);
            QVERIFY(lumora::test::putFiles(f.dataDir(), stops[i].local));
            QVERIFY(lumora::test::putFiles(serverDir, stops[i].server));

            f.window().btnEinlesenClick();
            const QByteArray at = "stopped after step " + QByteArray::number(i);
            QVERIFY2(f.errors.isEmpty(), at + ": " + f.errors.join(u'\n').toUtf8());
            QCOMPARE(namesOf(lumora::test::filesOf(f.dataDir())), namesOf(expected.local));
            QVERIFY2(lumora::test::filesOf(f.dataDir()) == expected.local, at);
            QCOMPARE(namesOf(lumora::test::filesOf(serverDir)), namesOf(expected.server));
            QVERIFY2(lumora::test::filesOf(serverDir) == expected.server, at);
            QCOMPARE(f.window().Model.DaysHist, suite::splitLines(QString::fromUtf8(expected.local.value(summary))));
            QCOMPARE(f.window().Model.ReadFileList.size(), saved ? 1 : 4);
            // The protocol says what became of the stopped archive.
            const QString log = f.ui().SynMemo1->toPlainText();
            if (stops[i].local.contains(QStringLiteral(".arch_renames")))
                QVERIFY2(log.contains(saved ? QStringLiteral("Completing the interrupted archive")
                                            : QStringLiteral("Interrupted archive had not saved its summaries")),
                         at);
        }
    }
};

QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
