#include "windowfixture.h"

#include <QtTest>

using lumora::test::WindowFixture;

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formHoldsPagesInOrder();
    void firstPassReadsAllDayFiles();
};

void TestMainWindow::formHoldsPagesInOrder()
{
    WindowFixture f;
    f.show();
    const QStringList pages{"tsTag", "tsMonat", "tsJahr", "tsStatistik", "tsSpiel", "tsSetOpt", "tsPlan"};
    QCOMPARE(f.ui().pcMain->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(f.ui().pcMain->widget(i)->objectName(), pages[i]);
    const QStringList settings{"tsBasics", "tsOptions", "tsFTP", "tsColors", "tsProt"};
    for (int i = 0; i < settings.size(); ++i)
        QCOMPARE(f.ui().pcSettings->widget(i)->objectName(), settings[i]);
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Auswertung Wechselrichterdaten "));
}

void TestMainWindow::firstPassReadsAllDayFiles()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("window/plant"));
    f.useDataDirectory();
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    QCOMPARE(f.window().Model.ReadFileList.size(), 3);
    QCOMPARE(f.window().Model.RawData.size(), 6);
    QCOMPARE(f.window().Model.RawData.first(),
             QStringLiteral("2024-06-01;08:00;500;250;30;3000;1000;3000;1000;0;0;230;5000;300;1800;0"));
    QCOMPARE(f.window().statusText(2), QStringLiteral("Stand: 17:45 Uhr"));
    f.saveScreenshot(QStringLiteral("after_first_pass"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
