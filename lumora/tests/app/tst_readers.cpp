/*
 * Runs the window's reading pass over copies of export folders and checks what arrives in the raw
 * data, the status bar, the protocol and the settings. One table-driven test covers Kaco, Sunny
 * Boy, SMA Spot and DW Migration with the same steps. Two more tests cover a value that breaks off
 * a pass and a change of inverter type between two passes. Format errors have two outcomes here:
 * some are only noted in the protocol while the pass goes on, others end it and appear in
 * f.errors.
 */
#include "settingskeys.h"
#include "testdata.h"
#include "windowfixture.h"

#include <QtTest>

using lumora::test::WindowFixture;

// Each export format read by a reading pass of the window, from a data
// directory holding a fixture folder.
class TestReaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this slot with readsExportFolder by its name and runs that test once for each
    // row, so the two names must change together.
    void readsExportFolder_data();
    void readsExportFolder();
    void unreadableValueEndsThePassAndKeepsTheSamples();
    void typeChangeForgetsTheOldInverter();
};

void TestReaders::readsExportFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("inverterType");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("inverter");
    QTest::addColumn<QString>("identification");
    QTest::addColumn<QStringList>("protocolLines"); // their beginnings; file names as %1/<name>

    // The casts to int are needed because a value must have exactly the type its column was
    // declared with. This row's empty list means that no protocol line is looked for, not that the
    // protocol must be empty.
    QTest::newRow("kaco") << "kaco/plant"
                          << "*.csv" << int(lumora::TypeKaco) << "kaco/expected-plant.txt"
                          << "Powador 4000 supreme"
                          << "KA-4711-0815" << QStringList{};
    QTest::newRow("sunnyboy") << "sunnyboy/plant"
                              << "SB-*" << int(lumora::TypeSunnyBoy) << "sunnyboy/expected-plant.txt"
                              << "Sunny Boy 3800"
                              << "2000123456" << QStringList{"Format error in file %1/SB-20120518.csv, line 8: "};
    QTest::newRow("smaspot") << "smaspot/plant"
                             << "SMA-*" << int(lumora::TypeSMASpot) << "smaspot/expected-plant.txt"
                             << "SB 3000HF-30"
                             << "2130012345"
                             << QStringList{"Format error in file %1/SMA-20120518.csv, line 8: ",
                                            "Format error in file %1/SMA-20120518.csv, line 10: "};
    QTest::newRow("dwmigration") << "dwmigration/plant"
                                 << "DW-*" << int(lumora::TypeDWMigration) << "dwmigration/expected-plant.txt"
                                 << "TLX Pro 10k"
                                 << "TLX-1234567"
                                 << QStringList{"2013-05-01 12:00:00h - Wechselrichter Fehler: Code 115"};
}

void TestReaders::readsExportFolder()
{
    // The names and types fetched here must match the columns added in readsExportFolder_data, or
    // the row fails when it runs.
    QFETCH(QString, folder);
    QFETCH(QString, filter);
    QFETCH(int, inverterType);
    QFETCH(QString, expected);
    QFETCH(QString, inverter);
    QFETCH(QString, identification);
    QFETCH(QStringList, protocolLines);

    WindowFixture f;
    f.copyFixture(folder);
    f.useDataDirectory(filter, inverterType);
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));

    const auto same =
        lumora::test::sameLines(suite::readTextLines(lumora::test::dataPath(expected)), f.window().Model.RawData);
    QVERIFY2(bool(same), same.message());
    QCOMPARE(f.window().statusText(0), inverter);
    QCOMPARE(f.window().statusText(1), identification);

    // What the reader reported stands in the protocol, in order.
    const QStringList protocol = f.ui().SynMemo1->toPlainText().split(u'\n');
    qsizetype from = 0;
    for (const QString &line : protocolLines) {
        // The data directory differs between runs, so it is filled in here. Lines without %1 skip
        // arg(), which would warn about a missing place marker.
        const QString wanted = line.contains(QLatin1String("%1")) ? line.arg(f.dataDir()) : line;
        qsizetype at = from;
        while (at < protocol.size() && !protocol[at].startsWith(wanted))
            ++at;
        QVERIFY2(at < protocol.size(), qPrintable(QStringLiteral("not in the protocol: ") + wanted));
        from = at + 1;
    }
    // The row's tag keeps the pictures of the four formats from overwriting each other.
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    f.saveScreenshot(QStringLiteral("readers_") + tag);
    f.ui().pcSettings->setCurrentWidget(f.ui().tsProt);
    f.saveScreenshot(QStringLiteral("readers_") + tag + QStringLiteral("_protocol"));
}

void TestReaders::unreadableValueEndsThePassAndKeepsTheSamples()
{
    // A third DW Migration day whose energy field is no number: the pass
    // ends with a message naming the file; the two good days stay read.
    WindowFixture f;
    f.copyFixture(QStringLiteral("dwmigration/plant"));
    QStringList broken = suite::readTextLines(f.dataDir() + QStringLiteral("/DW-20130502.txt"));
    // The new date makes the copy a third day of its own instead of a second version of May 2.
    for (QString &line : broken)
        line.replace(QStringLiteral("2013-05-02"), QStringLiteral("2013-05-03"));
    QStringList fields = broken[5].split(u'\t');
    // The letter O stands among the digits, so the field looks like a number but cannot be
    // converted.
    fields[6] = QStringLiteral("13,0O0");
    broken[5] = fields.join(u'\t');
    suite::writeTextLines(f.dataDir() + QStringLiteral("/DW-20130503.txt"), broken);

    f.useDataDirectory(QStringLiteral("DW-*"), lumora::TypeDWMigration);
    f.readPass();
    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors[0].startsWith(QStringLiteral("Format error in file ") + f.dataDir()
                                    + QStringLiteral("/DW-20130503.txt, line 6: ")),
             qPrintable(f.errors[0]));
    // The two good days and the third day's lines before the bad one.
    const QStringList rawData = f.window().Model.RawData;
    QCOMPARE(rawData.size(), 16 + 3);
    QCOMPARE(rawData.last().left(16), QStringLiteral("2013-05-03;10:00"));
}

// SMA files read, then the type switched to Kaco: the SMA inverter's name
// and serial leave the status bar and the settings, and a Kaco pass over
// files without the year file (which alone names the inverter) shows none.
void TestReaders::typeChangeForgetsTheOldInverter()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("sunnyboy/plant"));
    suite::SettingsStore &store = f.window().XMLPropStorage1;
    // These values must be in the store before show(), which restores them as if from an earlier
    // session. The name differs from the files' Sunny Boy 3800, so the check after the pass shows
    // that the name came from the files.
    store.setValue(lumora::key::InverterType, QString::number(lumora::TypeSunnyBoy));
    store.setValue(lumora::key::InverterName, QStringLiteral("SB 3300"));
    store.setValue(lumora::key::InverterID, QStringLiteral("2001122827"));
    f.presetDataDirectory(QStringLiteral("SB-*"));
    f.show();
    // Restoring the stored type is no change of it.
    QCOMPARE(f.window().statusText(0), QStringLiteral("SB 3300"));
    QCOMPARE(f.window().statusText(1), QStringLiteral("2001122827"));
    f.readPass();
    QCOMPARE(f.window().statusText(0), QStringLiteral("Sunny Boy 3800"));

    // The change of type alone must clear both fields, before any new pass runs.
    f.ui().RadioGroup6->setItemIndex(lumora::TypeKaco);
    QCOMPARE(f.window().statusText(0), QString());
    QCOMPARE(f.window().statusText(1), QString());
    // Picks page 2 when page 1 is showing and page 1 otherwise, so the page really changes. The
    // change must not bring the old name back.
    f.ui().pcMain->setCurrentIndex(f.ui().pcMain->currentIndex() == 1 ? 2 : 1);
    QCOMPARE(f.window().statusText(0), QString());
    QCOMPARE(f.window().statusText(1), QString());

    f.copyFixture(QStringLiteral("kaco/plant"));
    // The year file would match the filter 2012*.csv as well and name the inverter. The SB- files
    // still in the folder do not match it.
    f.removeFile(QStringLiteral("2012.csv"));
    f.ui().edFilter->setText(QStringLiteral("2012*.csv"));
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    // Without this check the empty names below would also pass if no file had been read at all.
    QVERIFY(!f.window().Model.RawData.isEmpty());
    QCOMPARE(f.window().statusText(0), QString());
    QCOMPARE(f.window().statusText(1), QString());
    QCOMPARE(store.value(lumora::key::InverterName), QString());
    QCOMPARE(store.value(lumora::key::InverterID), QString());
}

QTEST_MAIN(TestReaders)
#include "tst_readers.moc"
