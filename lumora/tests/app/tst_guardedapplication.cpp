#include "errorguard.h"
#include "windowfixture.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

using lumora::test::WindowFixture;

// The application object the programs run under, with the window's error
// routine installed as the program installs it: an exception that leaves a
// handler anyway is shown and written to the protocol, and the event loop
// goes on.
class TestGuardedApplication : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapedErrorIsShownAndTheProgramRuns();
};

void TestGuardedApplication::escapedErrorIsShownAndTheProgramRuns()
{
    WindowFixture f;
    f.show();
    suite::GuardedApplication::setErrorReporter([&f](const QString &message) { ShowError(f.window(), message); });

    // A handler outside every guard, reached by a click and by a timer.
    QPushButton button(&f.window());
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw suite::FileError(QStringLiteral("Cannot write file \"/gone/x.clm\"")); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(f.errors, QStringList{QStringLiteral("Cannot write file \"/gone/x.clm\"")});

    QTimer::singleShot(0, [] { throw std::runtime_error("out of range"); });
    bool later = false;
    QTimer::singleShot(5, [&later] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(f.errors.size(), 2);
    QCOMPARE(f.errors.at(1), QStringLiteral("out of range"));
    const QString protocol = f.ui().SynMemo1->toPlainText();
    QVERIFY(protocol.contains(QStringLiteral("Cannot write file \"/gone/x.clm\"")));
    QVERIFY(protocol.contains(QStringLiteral("out of range")));
    QVERIFY(f.window().isVisible());
    suite::GuardedApplication::setErrorReporter(nullptr);
}

int main(int argc, char *argv[])
{
    suite::GuardedApplication app(argc, argv);
    TestGuardedApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guardedapplication.moc"
