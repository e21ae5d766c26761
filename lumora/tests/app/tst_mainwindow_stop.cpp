#include "settingskeys.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The program itself, started with the option "stop": it ends after its
// first reading pass, whatever page it starts on, and waits for nobody. Its
// exit status tells a scheduled run how the pass went: 0 when it read, 1 when
// an error ended it or a step of it failed, 2 when it found nothing to read;
// the reason stands on standard error.
class TestMainWindowStop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void endsAfterFirstPass_data();
    void endsAfterFirstPass();

private:
    QString m_program;
};

void TestMainWindowStop::initTestCase()
{
    m_program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app/Lumora"));
    QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
}

void TestMainWindowStop::endsAfterFirstPass_data()
{
    QTest::addColumn<QString>("option");    // the command line, options separated by blanks
    QTest::addColumn<QString>("fixture");   // below lumora/tests/data; empty: no settings file
    QTest::addColumn<QString>("subfolder"); // the data directory below the copy; may be missing
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("stderrParts");
    // Further settings of the earlier session as "key=value", "{DATA}" for the
    // data directory; "damaged" writes a settings file that cannot be read.
    QTest::addColumn<QStringList>("settings");

    const QString nothing = QStringLiteral("Nichts gefunden! Prüfe ");
    QTest::newRow("first start, no data directory")
        << "-s"
        << ""
        << ""
        << "" << 2 << QStringList{nothing, QStringLiteral("Datenverzeichnis (Kopie Datawarehouse) nicht gefunden!")}
        << QStringList{};
    QTest::newRow("day files") << "--stop"
                               << "window/plant"
                               << ""
                               << "plant-*" << 0 << QStringList{} << QStringList{};
    QTest::newRow("data directory missing")
        << "-s"
        << "window/plant"
        << "moved"
        << "plant-*" << 2 << QStringList{nothing, QStringLiteral("/moved nicht gefunden!")} << QStringList{};
    QTest::newRow("filter matches nothing") << "-s"
                                            << "window/plant"
                                            << ""
                                            << "other-*" << 2 << QStringList{nothing} << QStringList{};
    QTest::newRow("broken day file") << "-s"
                                     << "window/broken"
                                     << ""
                                     << "plant-*" << 1 << QStringList{"1x200"} << QStringList{};

    // Nobody clicks another page tab in a scheduled run.
    const QStringList settingsPage{QStringLiteral("LastTabSheet=5")};
    QTest::newRow("closed on the settings page") << "-s"
                                                 << "window/plant"
                                                 << ""
                                                 << "plant-*" << 0 << QStringList{} << settingsPage;
    QTest::newRow("settings page by option") << "-o --stop"
                                             << "window/plant"
                                             << ""
                                             << "plant-*" << 0 << QStringList{} << QStringList{};
    QTest::newRow("closed on the settings page, broken day file")
        << "-s"
        << "window/broken"
        << ""
        << "plant-*" << 1 << QStringList{"1x200"} << settingsPage;
    QTest::newRow("damaged settings file")
        << "-s"
        << "window/plant"
        << ""
        << "plant-*" << 2 << QStringList{nothing} << QStringList{QStringLiteral("damaged")};
    // The portal files cannot reach the web space (nothing listens there).
    QTest::newRow("upload refused") << "-s"
                                    << "window/plant"
                                    << ""
                                    << "plant-*" << 1
                                    << QStringList{QStringLiteral("FTP Upload nicht erfolgreich! 127.0.0.1:1: ")}
                                    << QStringList{QStringLiteral("JSDateienAnlegen=-1"),
                                                   QStringLiteral("ProtHTMDat={DATA}/index.html"),
                                                   QStringLiteral("FTP_HPakt=-1"),
                                                   QStringLiteral("FTP_HPserver=127.0.0.1:1")};
}

void TestMainWindowStop::endsAfterFirstPass()
{
    QFETCH(QString, option);
    QFETCH(QString, fixture);
    QFETCH(QString, subfolder);
    QFETCH(QString, filter);
    QFETCH(int, exitCode);
    QFETCH(QStringList, stderrParts);
    QFETCH(QStringList, settings);

    QTemporaryDir home;
    QTemporaryDir data;
    if (!fixture.isEmpty()) {
        const QDir source(QStringLiteral(LUMORA_TEST_DATA_DIR "/") + fixture);
        for (const QString &name : source.entryList(QDir::Files))
            QVERIFY(QFile::copy(source.filePath(name), QDir(data.path()).filePath(name)));
        // The settings of an earlier session: data directory and filter.
        suite::SettingsStore store(lumora::settingDefinitions());
        store.setFileName(QDir(home.path()).filePath(QStringLiteral(".Lumora")));
        store.setValue(lumora::key::DatawarehouseRoot,
                       subfolder.isEmpty() ? data.path() : QDir(data.path()).filePath(subfolder));
        store.setValue(lumora::key::FileFilter, filter);
        for (const QString &setting : settings) {
            const qsizetype eq = setting.indexOf(u'=');
            if (eq > 0)
                store.setValue(setting.left(eq), setting.mid(eq + 1).replace(QStringLiteral("{DATA}"), data.path()));
        }
        store.save();
        if (settings.contains(QStringLiteral("damaged"))) {
            QFile file(QDir(home.path()).filePath(QStringLiteral(".Lumora")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("<settings format=\"1\"><values><value key=");
        }
    }

    QProcess lumora;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    lumora.setProcessEnvironment(env);
    lumora.start(m_program, option.split(u' '));
    QVERIFY(lumora.waitForStarted());
    // A guard, not a measure: a run that waits for a person never ends.
    if (!lumora.waitForFinished(60000)) {
        lumora.kill();
        lumora.waitForFinished();
        QFAIL("the program did not end after its first pass");
    }
    const QString errors = QString::fromLocal8Bit(lumora.readAllStandardError());
    QCOMPARE(lumora.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lumora.exitCode(), exitCode);
    for (const QString &part : stderrParts)
        QVERIFY2(errors.contains(part), qPrintable(errors));
}

QTEST_MAIN(TestMainWindowStop)
#include "tst_mainwindow_stop.moc"
