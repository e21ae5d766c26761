/*
 * Drives the real main window through its controls and slots and checks what a user would see,
 * along with the files left on disk. The home directory is redirected once, before the first
 * window is built, and is then shared by the tests. A session saved by one test can therefore be
 * restored by the first show of a window in a later one, which is why tests that show a window
 * fill its edits only afterwards. Day files and archives go into a temporary directory of each
 * test's own.
 */
#include "mainwindow.h"

#include "dayfile.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

namespace {

// A control of the window by its object name.
template <typename T>
T *control(const QWidget &window, const char *name)
{
    // The search covers nested children too, so the layout may change as long as object names
    // stay. A missing control ends the whole program: QVERIFY returns without a value and cannot
    // be used in a function that has to return one.
    T *c = window.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

QLineEdit *deArchDir(const QWidget &w)
{
    return control<QLineEdit>(w, "deArchDir");
}
QLineEdit *ebMask(const QWidget &w)
{
    return control<QLineEdit>(w, "ebMask");
}
QPushButton *btnArch(const QWidget &w)
{
    return control<QPushButton>(w, "btnArch");
}
QPlainTextEdit *memProt(const QWidget &w)
{
    return control<QPlainTextEdit>(w, "memProt");
}

} // namespace

class StashlogWindowTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so settings pass from one test to the next; the directory
    // is removed at the end.
    QTemporaryDir m_home;

    // A finished month of three day files in dir.
    static void writeMonth(const QString &dir)
    {
        // Gives "plant-240101235500" to "plant-240103235500". The month starts with day 01 and has
        // no missing day, so a run writes it without a complaint. The "0%1" pattern holds for
        // one-digit days only.
        for (int day = 1; day <= 3; ++day) {
            const QString dd = QStringLiteral("0%1").arg(day);
            // The archive run takes a line as data only when it is longer than 100 characters and
            // does not contain "INT". This line must stay above that length, or the expected count
            // of 3 drops to 0.
            const QString data = QStringLiteral("300;2024-01-") + dd
                                 + QStringLiteral(" 12:00:00;139F1234AB;6480;11.020;46;233;233;234;232;9.270;50.02;"
                                                  "352.4;9.215;349.8;9.187;0.0;0.000;1;0;0;9.270;9.268;9.272;2160");
            // Of these five lines only the data line reaches the month file; the run writes its
            // own header and end line there.
            suite::writeTextLines(dir + QStringLiteral("/plant-2401") + dd + QStringLiteral("235500"),
                                  {QStringLiteral("202401") + dd + QStringLiteral(";000000;plant;TLXPro10k;+0100"),
                                   suite::dayfile::kDataStart, suite::dayfile::kColumnLine, data,
                                   suite::dayfile::kDataEnd});
        }
    }

    static void wheel(TForm1 &w, int steps, Qt::KeyboardModifiers modifiers)
    {
        // Wheel events of a scroll area arrive at its viewport, not at the edit itself, so they
        // are sent there.
        QWidget *viewport = memProt(w)->viewport();
        for (int i = 0; i < qAbs(steps); ++i) {
            // 120 is one notch of a usual mouse wheel; a negative value turns it towards the user.
            // Each notch is an event of its own, as from a real wheel.
            const QPoint delta(0, steps < 0 ? -120 : 120);
            QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), delta, Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            // Delivered before the call returns, so the font size can be compared right after.
            QCoreApplication::sendEvent(viewport, &event);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The settings file lives in the home directory: a fresh one here.
        QVERIFY(m_home.isValid());
        // Must come before any window exists, or the user's own settings would be read and
        // overwritten.
        qputenv("HOME", m_home.path().toLocal8Bit());
    }

    void textsAndControls()
    {
        // Never shown: everything checked here has to be in place when the constructor returns.
        TForm1 w;
        QCOMPARE(w.objectName(), QStringLiteral("Form1"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Stashlog - Version 03/2023"));
        QCOMPARE(w.minimumSize(), QSize(500, 250));
        auto *protButton = control<QPushButton>(w, "btnProt");
        auto *closeButton = control<QPushButton>(w, "btnClose");
        QCOMPARE(btnArch(w)->text(), QStringLiteral("Archivieren"));
        QCOMPARE(protButton->text(), QStringLiteral("Protokoll speichern"));
        QCOMPARE(closeButton->text(), QStringLiteral("Beenden"));
        QCOMPARE(closeButton->toolTip(), QStringLiteral("Programm beenden."));
        QCOMPARE(ebMask(w)->toolTip(),
                 QStringLiteral("Filter der Dateinamen im Datawarehouse. Test des Filters mit \"T\"."));
        QCOMPARE(control<QToolButton>(w, "ebMaskButton")->text(), QStringLiteral("T"));
        QCOMPARE(deArchDir(w)->placeholderText(), QStringLiteral("PV Daten Verzeichnis"));
        QCOMPARE(ebMask(w)->placeholderText(), QStringLiteral("Dateimaske"));
        QVERIFY(memProt(w)->isReadOnly());
        for (const QPushButton *b : {btnArch(w), protButton, closeButton})
            QVERIFY(!b->icon().isNull());
        QVERIFY(w.protocolLines().isEmpty());
    }

    void sessionSurvivesRestart()
    {
        const QString dataDir = m_home.path() + QStringLiteral("/pv data");
        {
            // The inner scope destroys the first window before the second is built, so the values
            // can reach the second only through the settings file.
            TForm1 w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            deArchDir(w)->setText(dataDir);
            ebMask(w)->setText(QStringLiteral("plant-"));
            w.resize(720, 480);
            w.close();
        }
        const QString file = m_home.path() + QStringLiteral("/.") + QCoreApplication::applicationName();
        QVERIFY2(QFile::exists(file), qPrintable(file));
        TForm1 again;
        // Still empty, as the session is restored by the first show and not by the constructor.
        QCOMPARE(deArchDir(again)->text(), QString());
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(deArchDir(again)->text(), dataDir);
        QCOMPARE(ebMask(again)->text(), QStringLiteral("plant-"));
        QCOMPARE(again.size(), QSize(720, 480));
        again.close();
    }

    // Temporaries of writes cut short by a kill go at the next start: the
    // settings file's and those in the archive folder, nothing else.
    void leftoversOfInterruptedWritesGoAtTheNextStart()
    {
        QTemporaryDir data;
        const QDir arc(data.path() + QStringLiteral("/arc"));
        QVERIFY(QDir(data.path()).mkdir(QStringLiteral("arc")));
        {
            // This first session only stores the data directory; from it the next start knows
            // whose archive folder to clear.
            TForm1 w;
            w.show();
            deArchDir(w)->setText(data.path());
            w.close();
        }
        const QDir home(m_home.path());
        const QString settings = u'.' + QCoreApplication::applicationName();
        // A temporary is named ".", the target's name, eight characters and ".lumoratmp". The
        // settings file's name starts with a dot itself, so its temporary starts with two.
        const QStringList leftovers{home.filePath(u'.' + settings + QStringLiteral(".Ab12Cd34.lumoratmp")),
                                    arc.filePath(QStringLiteral(".Stashlog_202401.csv.Ab12Cd34.lumoratmp"))};
        // Near misses that must survive: a temporary of another settings name, a finished month
        // file, and a dot file without the temporary ending.
        const QStringList kept{home.filePath(QStringLiteral("..Lumora.Ab12Cd34.lumoratmp")),
                               arc.filePath(QStringLiteral("Stashlog_202401.csv")),
                               arc.filePath(QStringLiteral(".Stashlog_202402.csv.notes"))};
        // Empty files will do, as the names alone decide here. The unnamed QFile closes each one
        // at once.
        for (const QString &path : leftovers + kept)
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));

        TForm1 again;
        // No waiting afterwards: the leftovers must be gone by the time show() returns.
        again.show();
        for (const QString &path : leftovers)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        for (const QString &path : kept)
            QVERIFY2(QFile::exists(path), qPrintable(path));
        again.close();
        // The home directory is shared with later tests; the two other kept files vanish with
        // data.
        QFile::remove(kept[0]);
    }

    void ctrlWheelChangesProtocolFont()
    {
        TForm1 w;
        QCOMPARE(w.protocolFontSize(), 10);
        // Three notches down take 10 to 7, two up give 9, and a notch without Ctrl changes
        // nothing. Twenty down would reach -11, but the size stops at 1.
        wheel(w, -3, Qt::ControlModifier);
        QCOMPARE(w.protocolFontSize(), 7);
        wheel(w, 2, Qt::ControlModifier);
        QCOMPARE(w.protocolFontSize(), 9);
        wheel(w, -1, Qt::NoModifier);
        QCOMPARE(w.protocolFontSize(), 9);
        wheel(w, -20, Qt::ControlModifier);
        QCOMPARE(w.protocolFontSize(), 1);
    }

    void maskTestAndSavedProtocol()
    {
        QTemporaryDir data;
        writeMonth(data.path());
        TForm1 w;
        int asked = 0;
        QString proposed;
        const QString target = data.path() + QStringLiteral("/protocol.txt");
        // Stands in for the file dialog, which would wait for a user, and records how often it is
        // asked and with which proposal.
        w.setSaveFileChooser([&](const QString &p) {
            ++asked;
            proposed = p;
            return target;
        });
        // Nothing to save yet: not even the dialog.
        w.btnProtClick();
        QCOMPARE(asked, 0);

        deArchDir(w)->setText(data.path());
        ebMask(w)->setText(QStringLiteral("plant-"));
        QTest::mouseClick(control<QToolButton>(w, "ebMaskButton"), Qt::LeftButton);
        // The mask test only counts files and adds an empty line; no archive folder is made.
        QCOMPARE(w.protocolLines(), (QStringList{QStringLiteral("3 Dateien gefunden"), QString()}));

        w.btnProtClick();
        QCOMPARE(asked, 1);
        // The caption's "03/2023" must not make the proposal a subfolder.
        QCOMPARE(proposed, data.path() + QStringLiteral("/Stashlog - Version 03-2023_Protokoll_1.txt"));
        // The empty last line has to survive the way through the file as well.
        QCOMPARE(suite::readTextLines(target), w.protocolLines());
    }

    // A protocol file that cannot be written: the message box names it, the
    // protocol keeps the message, and the window goes on.
    void unwritableProtocolFileIsReported()
    {
        QTemporaryDir data;
        writeMonth(data.path());
        TForm1 w;
        w.show();
        deArchDir(w)->setText(data.path());
        ebMask(w)->setText(QStringLiteral("plant-"));
        QTest::mouseClick(control<QToolButton>(w, "ebMaskButton"), Qt::LeftButton);
        // A plain file used as a folder makes the write fail for any user, while missing
        // permissions would not stop an administrator.
        const QString blocker = data.path() + QStringLiteral("/plain");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        w.setSaveFileChooser([&](const QString &) { return blocker + QStringLiteral("/protocol.txt"); });

        QStringList shown;
        QTimer closer;
        // The message box runs its own event loop inside the click, so the test cannot go on until
        // something closes it. The timer fires within that loop, notes the text and accepts the
        // box.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown.append(box->text());
                box->accept();
            }
        });
        // Has to run before the click, which does not return while the box is open.
        closer.start(10);
        QTest::mouseClick(control<QPushButton>(w, "btnProt"), Qt::LeftButton);
        // One error, one box: a second would have been noted too.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.constFirst().contains(blocker), qPrintable(shown.constFirst()));
        QCOMPARE(w.protocolLines().constLast(), shown.constFirst());
        QVERIFY(w.isVisible());
        w.close();
    }

    void archiveRunFromTheButton()
    {
        QTemporaryDir data;
        writeMonth(data.path());
        TForm1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // After the first show, which restores the last session's values.
        deArchDir(w)->setText(data.path());
        ebMask(w)->setText(QStringLiteral("plant-"));
        // The run lets pending events through between months: the button is
        // off meanwhile, and a second request starts nothing.
        bool enabledDuringRun = true;
        // The nested request may itself change the protocol; without this flag the handler could
        // call itself again and again.
        bool once = true;
        connect(memProt(w)->document(), &QTextDocument::contentsChanged, &w, [&] {
            if (!once)
                return;
            once = false;
            enabledDuringRun = btnArch(w)->isEnabled();
            // Reaches the slot directly, past the disabled button, so the window itself must turn
            // it away. A second run would alter the protocol compared below.
            w.btnArchClick();
        });
        QTest::mouseClick(btnArch(w), Qt::LeftButton);
        QVERIFY(!enabledDuringRun);
        QVERIFY(btnArch(w)->isEnabled());
        const QString arc = data.path() + QStringLiteral("/arc/");
        // Three files with one data line each make 3 records. The folder line comes first because
        // the directory is new, and no gap line follows the month.
        QCOMPARE(w.protocolLines(),
                 (QStringList{arc + QStringLiteral(" angelegt"), QStringLiteral("3 Dateien gefunden"), QString(),
                              QStringLiteral("Stashlog_202401.csv mit 3 Datensätzen gespeichert"), QString(),
                              QStringLiteral("1 Dateien mit 3 Datensätzen in ") + arc + QStringLiteral("  angelegt")}));
        // The edit must show just the lines the window keeps, with nothing added by the display.
        QCOMPARE(memProt(w)->toPlainText(), w.protocolLines().join(u'\n'));
        QVERIFY(QFile::exists(arc + QStringLiteral("Stashlog_202401.csv")));

        // For a person to look at: the window after a run.
        const QString shots = qEnvironmentVariable("LUMORA_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            w.grab().save(shots + QStringLiteral("/stashlog_after_run.png"));
        }
        w.close();
    }
};

// Creates the QApplication that widgets need and runs the private slots in the order of their
// declaration, initTestCase first.
QTEST_MAIN(StashlogWindowTest)
#include "tst_stashlogwindow.moc"
