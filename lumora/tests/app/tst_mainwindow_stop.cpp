#include "settingskeys.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The program itself, started with the option "stop": it ends after its
// first reading pass, with exit status 0 unless an error ended the pass.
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
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("fixture");  // below lumora/tests/data; empty: no settings file
    QTest::addColumn<bool>("failure");
    QTest::addColumn<QString>("stderrPart");

    QTest::newRow("first start, nothing found") << "-s" << "" << false << "";
    QTest::newRow("day files") << "--stop" << "window/plant" << false << "";
    QTest::newRow("broken day file") << "-s" << "window/broken" << true << "1x200";
}

void TestMainWindowStop::endsAfterFirstPass()
{
    QFETCH(QString, option);
    QFETCH(QString, fixture);
    QFETCH(bool, failure);
    QFETCH(QString, stderrPart);

    QTemporaryDir home;
    QTemporaryDir data;
    if (!fixture.isEmpty()) {
        const QDir source(QStringLiteral(LUMORA_TEST_DATA_DIR "/") + fixture);
        for (const QString &name : source.entryList(QDir::Files))
            QVERIFY(QFile::copy(source.filePath(name), QDir(data.path()).filePath(name)));
        // The settings of an earlier session: data directory and filter.
        suite::SettingsStore store(lumora::settingDefinitions());
        store.setFileName(QDir(home.path()).filePath(QStringLiteral(".Lumora")));
        store.setValue(lumora::key::DatawarehouseRoot, data.path());
        store.setValue(lumora::key::FileFilter, QStringLiteral("plant-*"));
        store.save();
    }

    QProcess lumora;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    lumora.setProcessEnvironment(env);
    lumora.start(m_program, {option});
    QVERIFY(lumora.waitForStarted());
    QVERIFY2(lumora.waitForFinished(60000), "the program did not end after its first pass");
    const QString errors = QString::fromLocal8Bit(lumora.readAllStandardError());
    QCOMPARE(lumora.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lumora.exitCode() != 0, failure);
    if (!stderrPart.isEmpty())
        QVERIFY2(errors.contains(stderrPart), qPrintable(errors));
}

QTEST_MAIN(TestMainWindowStop)
#include "tst_mainwindow_stop.moc"
