/*
 * Drives the converter's main window through child widgets found by object name, and checks the
 * protocol memo, the status panels, the day list and the files on disk. Driven replaces the open
 * dialog, the save dialog and the document opener with callbacks that return prepared answers and
 * record what was asked. A test sets the answers first, then clicks a button or emits a signal,
 * then reads widgets and folders; the click has done its work when it returns. Fixtures are copied
 * to temporary folders because the window writes day files beside the datalog.
 */
#include "mainwindow.h"

#include "fullfilesystem.h"
#include "textfile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using dlconv::TForm1;

namespace {

// The macro is a string literal joined to the slash at compile time, so relative must start
// without one.
QString dataPath(const QString &relative)
{
    return QStringLiteral(DLC_TEST_DATA_DIR "/") + relative;
}

// Keeps empty items: a memo text that ends in a line feed gives a last item "", and an empty memo
// gives one empty item, not an empty list. Expected lists in the tests count on this.
QStringList memoLines(TForm1 &w)
{
    return w.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText().split(QLatin1Char('\n'));
}

QComboBox *combo(TForm1 &w)
{
    return w.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
}
QLineEdit *account(TForm1 &w)
{
    return w.findChild<QLineEdit *>(QStringLiteral("LabeledEdit1"));
}
// The name must be the object name of an existing push button, since the callers use the result at
// once.
QPushButton *button(TForm1 &w, const char *name)
{
    return w.findChild<QPushButton *>(QString::fromLatin1(name));
}

QStringList comboItems(TForm1 &w)
{
    QStringList items;
    for (int i = 0; i < combo(w)->count(); ++i)
        items << combo(w)->itemText(i);
    return items;
}

// Copies a fixture datalog into dir (with the given line ends) and returns its path.
QString copyDatalog(const QString &fixture, QTemporaryDir &dir, const QString &lineEnd = QStringLiteral("\n"))
{
    // Splitting and joining again drops the fixture's own line ends, so the copy has exactly the
    // ends asked for, one after the last line included.
    const QStringList lines = suite::readTextLines(dataPath(fixture + QStringLiteral("/datalog.csv")));
    const QString path = dir.filePath(QStringLiteral("datalog.csv"));
    suite::writeFileBytes(path, (lines.join(lineEnd) + lineEnd).toUtf8());
    return path;
}

// Lists folders as well as files, so a directory in the way shows up in a comparison too. Hidden
// entries are left out.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Sorts its own copy, to bring an expected list into the order in which filesIn returns these
// names.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// A window whose dialogs answer from the test.
struct Driven {
    TForm1 w;
    // Path the open dialog returns; empty, as at the start, plays a cancelled dialog.
    QString openAnswer;
    QStringList saveAnswers; // taken one per save dialog; "" cancels
    // One path per save dialog shown, so the size counts the dialogs and an empty list proves that
    // none was opened.
    QStringList saveProposals;
    QStringList openedDocuments;
    // Titles of open and save dialogs together, in the order in which they appeared.
    QStringList dialogTitles;

    // The callbacks capture this, so they write into the very object built here and must not be
    // called after its end.
    Driven()
    {
        w.setOpenDialog([this](QWidget *, const QString &title, const QString &) {
            dialogTitles << title;
            return openAnswer;
        });
        w.setSaveDialog([this](QWidget *, const QString &title, const QString &proposal) {
            dialogTitles << title;
            saveProposals << proposal;
            // With no answer left the dialog counts as cancelled, so a test that expects no saving
            // need not prepare anything.
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        });
        w.setDocumentOpener([this](const QString &path) {
            openedDocuments << path;
            // Reports success to the window without opening a document.
            return true;
        });
    }

    // click() runs the connected slot directly, so the load is finished, or refused, when this
    // returns. An empty path plays a cancelled dialog.
    void load(const QString &path)
    {
        openAnswer = path;
        button(w, "btnLoad")->click();
    }
};

} // namespace

class TestConverterWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startState();
    void captionsAndHints();
    void loadShowsHeaderStatusAndDays();
    void controlsWaitWhileDaysAreListed();
    void secondLoadReplacesFirst();
    void cancelledLoadOnlyClearsProtocol();
    // QtTest calls a slot ending in _data before the test of the same name and then runs that test
    // once per row added there.
    void refusedFileKeepsLoadedDatalog_data();
    void refusedFileKeepsLoadedDatalog();
    void convertAllWritesDayFilesBesideDatalog_data();
    void convertAllWritesDayFilesBesideDatalog();
    void badAccountWritesNothing_data();
    void badAccountWritesNothing();
    void chosenDayIsSavedWhereTheDialogSays();
    void typingConvertsAtEachChange();
    void failedWriteIsReported();
    void fullDiskIsReportedAndKeepsTheDayFiles();
    void infoOpensHelpTextBesideProgram();
    void closeButtonClosesWindow();
};

void TestConverterWindow::startState()
{
    TForm1 w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Convert Danfoss inverter datalog format to datawarehouse format"));
    // The second, empty item shows that the greeting ends with a line feed.
    QCOMPARE(memoLines(w), (QStringList{"Ready to load datalog file from Danfoss inverters.", ""}));
    QCOMPARE(account(w)->text(), QStringLiteral("account"));
    QCOMPARE(account(w)->placeholderText(), QStringLiteral("Account name"));
    QCOMPARE(combo(w)->currentText(), QString());
    // Before a load there is no item at all, not even the empty one that the test datalogs bring.
    QCOMPARE(combo(w)->count(), 0);
    QCOMPARE(w.statusPanelText(0), QString());
    QCOMPARE(w.statusPanelText(1), QString());
}

void TestConverterWindow::captionsAndHints()
{
    TForm1 w;
    struct Row {
        const char *name;
        const char *text; // nullptr: no caption to check
        const char *hint;
    };
    // The ampersand marks the shortcut letter and is part of what text() returns, so the expected
    // captions hold it, just as "Step1: Select a datalog file " holds its trailing blank.
    const Row rows[] = {
        {"btnLoad", "&Load datalog", "Select input file."},
        {"Label1", "Step1: Select a datalog file ", "Select input file..."},
        {"ComboBox1", nullptr, "Select day to restore."},
        {"Label2", "Step2: Select day to convert only one day", ""},
        {"LabeledEdit1Label", "FTP account", ""},
        {"LabeledEdit1", "account", "Only used to create result file names."},
        {"btnConvert", "Convert &all", "Convert whole datalog file and create a result file for each available day."},
        {"btnClose", "&Close", "Close application."},
        {"btnInfo", "&Info", "Daten_retten_mit_datalog.txt"},
        {"Memo1", nullptr, "Protocol output"},
    };
    for (const Row &r : rows) {
        QWidget *c = w.findChild<QWidget *>(QString::fromLatin1(r.name));
        // Stops the test with the widget's name if it is missing, because the lines below
        // dereference c.
        QVERIFY2(c, r.name);
        if (r.text) {
            // QWidget has no text(), so the class decides where the caption comes from. A widget
            // of some other class would leave this empty and fail the comparison.
            QString text;
            if (auto *b = qobject_cast<QPushButton *>(c))
                text = b->text();
            else if (auto *l = qobject_cast<QLabel *>(c))
                text = l->text();
            else if (auto *e = qobject_cast<QLineEdit *>(c))
                text = e->text();
            QCOMPARE(text, QString::fromUtf8(r.text));
        }
        QCOMPARE(c->toolTip(), QString::fromUtf8(r.hint));
    }
    QCOMPARE(w.toolTip(), QStringLiteral("Load a datalog-file from Danfoss inverter"));
    // Needed for typing a day, as typingConvertsAtEachChange does through the line edit.
    QVERIFY(combo(w)->isEditable());
}

void TestConverterWindow::loadShowsHeaderStatusAndDays()
{
    QTemporaryDir dir;
    Driven d;
    d.load(copyDatalog(QStringLiteral("standard"), dir));
    // The first eight lines are the header. The memo must show them unchanged and nothing of the
    // greeting that stood there before.
    const QStringList header = suite::readTextLines(dataPath(QStringLiteral("standard/datalog.csv"))).mid(0, 8);
    QCOMPARE(memoLines(d.w), header + QStringList{""});
    QCOMPARE(d.w.statusPanelText(0), QStringLiteral("TLX 8k"));
    QCOMPARE(d.w.statusPanelText(1), QStringLiteral("139F0123"));
    QCOMPARE(comboItems(d.w), (QStringList{"", "2024-03-05", "2024-03-06", "2024-03-07"}));
    // The last day is the one left selected after a load.
    QCOMPARE(combo(d.w)->currentText(), QStringLiteral("2024-03-07"));
    // Filling the day list converts nothing.
    QVERIFY(d.saveProposals.isEmpty());
    QCOMPARE(filesIn(dir.path()), QStringList{"datalog.csv"});

    // A picture for a person to look at, when asked for.
    const QString shots = qEnvironmentVariable("LUMORA_SHOTS");
    if (!shots.isEmpty()) {
        d.w.resize(640, 460);
        d.w.show();
        // Waits for the window to be on screen before it is grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(&d.w));
        QVERIFY(d.w.grab().save(shots + QStringLiteral("/datalogconverter-loaded.png")));
    }
}

// The dialog callback queues a zero timer before it returns the path. The timer can fire within
// the click only if the load processes events, and it then samples the three controls. A load that
// processed no events would leave the list empty and fail the comparison.
void TestConverterWindow::controlsWaitWhileDaysAreListed()
{
    QTemporaryDir dir;
    Driven d;
    const QString path = copyDatalog(QStringLiteral("standard"), dir);
    QList<bool> enabledDuringListing;
    d.w.setOpenDialog([&](QWidget *, const QString &, const QString &) {
        // Runs from the pending events of the listing.
        QTimer::singleShot(0, &d.w, [&] {
            enabledDuringListing << button(d.w, "btnLoad")->isEnabled() << button(d.w, "btnConvert")->isEnabled()
                                 << combo(d.w)->isEnabled();
            // A click on the disabled buttons starts nothing.
            button(d.w, "btnConvert")->click();
            button(d.w, "btnLoad")->click();
        });
        return path;
    });
    button(d.w, "btnLoad")->click();
    // Three entries also mean that the timer fired once. A second dialog, opened by the nested
    // click on Load, would have queued another timer that adds to this list.
    QCOMPARE(enabledDuringListing, (QList<bool>{false, false, false}));
    QVERIFY(button(d.w, "btnLoad")->isEnabled());
    QVERIFY(button(d.w, "btnConvert")->isEnabled());
    QVERIFY(combo(d.w)->isEnabled());
    // No day file beside the datalog: the nested click on Convert did nothing either.
    QCOMPARE(filesIn(dir.path()), QStringList{"datalog.csv"});
    QCOMPARE(comboItems(d.w).size(), 4);
}

// The two fixtures differ in type, serial and days, so anything left over from the first load
// would show in one of the comparisons.
void TestConverterWindow::secondLoadReplacesFirst()
{
    QTemporaryDir dir1;
    QTemporaryDir dir2;
    Driven d;
    d.load(copyDatalog(QStringLiteral("standard"), dir1));
    d.load(copyDatalog(QStringLiteral("s0"), dir2));
    const QStringList header = suite::readTextLines(dataPath(QStringLiteral("s0/datalog.csv"))).mid(0, 8);
    // The second header stands alone in the memo, so loading replaces the protocol and does not
    // append to it.
    QCOMPARE(memoLines(d.w), header + QStringList{""});
    QCOMPARE(d.w.statusPanelText(0), QStringLiteral("TLXPro"));
    QCOMPARE(d.w.statusPanelText(1), QStringLiteral("SN 0042"));
    // The days of the first datalog are gone; the lists are not merged.
    QCOMPARE(comboItems(d.w), (QStringList{"", "2024-12-31", "2025-01-01"}));
    QCOMPARE(combo(d.w)->currentText(), QStringLiteral("2025-01-01"));
}

// Cancelling costs the user the protocol text and nothing else: the status panels, the day list
// and the loaded datalog stay as the first load left them.
void TestConverterWindow::cancelledLoadOnlyClearsProtocol()
{
    QTemporaryDir dir;
    Driven d;
    d.load(copyDatalog(QStringLiteral("standard"), dir));
    d.load(QString());
    QCOMPARE(d.w.toolTip().isEmpty(), false);
    // Reads the text directly, as memoLines would turn an empty memo into one empty item.
    QCOMPARE(d.w.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText(), QString());
    QCOMPARE(d.w.statusPanelText(0), QStringLiteral("TLX 8k"));
    // The empty item and the three days of the first load.
    QCOMPARE(comboItems(d.w).size(), 4);
    QCOMPARE(d.w.loadedDatalog().path, dir.filePath(QStringLiteral("datalog.csv")));
}

void TestConverterWindow::refusedFileKeepsLoadedDatalog_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    const QStringList header{"SN 9", "Other", "h2", "h3", "h4", "h5", "h6", "h7"};
    QTest::newRow("empty file") << QStringList{} << QStringLiteral("has 0 lines");
    QTest::newRow("header only") << header << QStringLiteral("has 8 lines");
    QTest::newRow("date that does not exist")
        << header + QStringList{"\"05-03-2024 10:00:00\",1", "\"31-04-2024 10:00:00\",1"} << QStringLiteral("line 10");
    // Minute 60 is out of range although the date is good.
    QTest::newRow("time that does not exist")
        << header + QStringList{"\"05-03-2024 10:60:00\",1"} << QStringLiteral("line 9");
}

void TestConverterWindow::refusedFileKeepsLoadedDatalog()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    QTemporaryDir dir;
    Driven d;
    const QString good = copyDatalog(QStringLiteral("standard"), dir);
    d.load(good);
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    suite::writeTextLines(bad, lines);
    // Taken when bad.csv already exists, so the last comparison expects it beside the new day
    // files.
    const QStringList before = filesIn(dir.path());

    d.load(bad);
    const QString memo = memoLines(d.w).join(QLatin1Char('\n'));
    QVERIFY2(memo.contains(QStringLiteral("Datalog not loaded: \"") + bad + QStringLiteral("\" is no datalog")),
             qPrintable(memo));
    QVERIFY2(memo.contains(message), qPrintable(memo));
    QVERIFY2(memo.contains(QStringLiteral("Still loaded: ") + good), qPrintable(memo));
    // The path must still be the good one: a refused file must not take over part of the window's
    // state while the rest stays old.
    QCOMPARE(d.w.loadedDatalog().path, good);
    QCOMPARE(d.w.statusPanelText(0), QStringLiteral("TLX 8k"));
    QCOMPARE(d.w.statusPanelText(1), QStringLiteral("139F0123"));
    QCOMPARE(comboItems(d.w), (QStringList{"", "2024-03-05", "2024-03-06", "2024-03-07"}));
    QVERIFY(button(d.w, "btnConvert")->isEnabled());

    // The datalog loaded before still converts.
    button(d.w, "btnConvert")->click();
    // A day file's name is the account, a dash, the day as yymmdd and six zeros: 2024-03-05
    // becomes account-240305000000.
    const QStringList written{"account-240305000000", "account-240306000000", "account-240307000000"};
    QCOMPARE(filesIn(dir.path()), sorted(before + written));
}

void TestConverterWindow::convertAllWritesDayFilesBesideDatalog_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<QStringList>("dayFiles");
    QTest::addColumn<QStringList>("protocol");
    const QStringList standard{"account-240305000000", "account-240306000000", "account-240307000000"};
    const QStringList s0{"pv-241231000000", "pv-250101000000"};
    // One line per day in the order of the days, with the count of data lines written; the empty
    // item adds none.
    const QStringList standardLog{"3 data lines converted.", "3 data lines converted.", "1 data lines converted."};
    const QStringList s0Log{"2 data lines converted.", "1 data lines converted."};
    // The LF and CRLF rows of a fixture share their expected values, because the line ends of the
    // datalog must not change the result.
    QTest::newRow("standard LF") << "standard"
                                 << "account"
                                 << "\n"
                                 << standard << standardLog;
    QTest::newRow("standard CRLF") << "standard"
                                   << "account"
                                   << "\r\n"
                                   << standard << standardLog;
    QTest::newRow("S0 LF") << "s0"
                           << "pv"
                           << "\n"
                           << s0 << s0Log;
    QTest::newRow("S0 CRLF") << "s0"
                             << "pv"
                             << "\r\n"
                             << s0 << s0Log;
}

void TestConverterWindow::convertAllWritesDayFilesBesideDatalog()
{
    QFETCH(QString, fixture);
    QFETCH(QString, account);
    QFETCH(QString, lineEnd);
    QFETCH(QStringList, dayFiles);
    QFETCH(QStringList, protocol);
    QTemporaryDir dir;
    Driven d;
    d.load(copyDatalog(fixture, dir, lineEnd));
    ::account(d.w)->setText(account);

    for (int run = 0; run < 2; ++run) {
        // The second run must replace what the first wrote.
        if (run == 1)
            suite::writeTextLines(dir.filePath(dayFiles.first()), {"stale"});
        // New lines follow what is there. After a load the memo has 9 items, eight header lines
        // and an empty one, so the first run on the standard datalog is compared from index 9 and
        // the second from 12.
        const int memoBefore = memoLines(d.w).size();
        button(d.w, "btnConvert")->click();
        // The empty item of the day list writes nothing.
        QCOMPARE(filesIn(dir.path()), sorted(QStringList{"datalog.csv"} + dayFiles));
        // Compares bytes and not lines, so the line ends of the day files must match as well, for
        // CRLF datalogs too.
        for (const QString &name : dayFiles)
            QCOMPARE(suite::readFileBytes(dir.filePath(name)),
                     suite::readFileBytes(dataPath(fixture + QLatin1Char('/') + name)));
        QCOMPARE(memoLines(d.w).mid(memoBefore), protocol);
        // Converting all days writes beside the datalog without asking for a path.
        QVERIFY(d.saveProposals.isEmpty());
    }
}

// The account becomes part of a file name, so a name holding a slash or a backslash is refused, as
// is an empty one.
void TestConverterWindow::badAccountWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("slash") << QStringLiteral("../up");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
}

void TestConverterWindow::badAccountWritesNothing()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    Driven d;
    d.load(copyDatalog(QStringLiteral("standard"), dir));
    account(d.w)->setText(name);
    QTemporaryDir target;
    // An answer is ready in case the save dialog opens after all; a file written through it would
    // then appear in target.
    d.saveAnswers = {target.filePath(QStringLiteral("day"))};

    button(d.w, "btnConvert")->click();
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is emitted by hand.
    combo(d.w)->setCurrentIndex(1);
    Q_EMIT combo(d.w)->activated(1);

    QCOMPARE(filesIn(dir.path()), QStringList{"datalog.csv"});
    QCOMPARE(filesIn(target.path()), QStringList{});
    QVERIFY(d.saveProposals.isEmpty());
    const QString refusal = QStringLiteral("The FTP account \"%1\" cannot name a day file").arg(name);
    // One refusal from the button and one from the chosen day. Converting all days reports the
    // account once, not once per day.
    QCOMPARE(memoLines(d.w).filter(refusal).size(), 2);
    QCOMPARE(d.w.loadedDatalog().days.size(), 4);
}

void TestConverterWindow::chosenDayIsSavedWhereTheDialogSays()
{
    QTemporaryDir dir;
    QTemporaryDir target;
    Driven d;
    d.load(copyDatalog(QStringLiteral("standard"), dir));
    const QString chosen = target.filePath(QStringLiteral("restored.csv"));
    // The first dialog is confirmed and the second one cancelled.
    d.saveAnswers = {chosen, QString()};

    combo(d.w)->setCurrentIndex(1);
    Q_EMIT combo(d.w)->activated(1);
    // The proposal lies beside the datalog, though the answer puts the file into another folder.
    QCOMPARE(d.saveProposals, QStringList{dir.filePath(QStringLiteral("account-240305000000"))});
    QCOMPARE(d.dialogTitles, (QStringList{"Load datalog file...", "Save converted CSV file..."}));
    QCOMPARE(suite::readFileBytes(chosen),
             suite::readFileBytes(dataPath(QStringLiteral("standard/account-240305000000"))));
    // The count is logged before the place of the file, since the day is converted before the
    // dialog asks where to save it.
    const QStringList saved{"3 data lines converted.", QStringLiteral("Result saved in ") + chosen};
    QCOMPARE(memoLines(d.w).mid(memoLines(d.w).size() - 2), saved);

    // Cancelling the dialog writes and logs nothing after the count.
    combo(d.w)->setCurrentIndex(2);
    Q_EMIT combo(d.w)->activated(2);
    // The count was logged before the dialog was answered, so it stays the last line after a
    // cancel.
    QCOMPARE(memoLines(d.w).last(), QStringLiteral("3 data lines converted."));
    QCOMPARE(filesIn(target.path()), QStringList{"restored.csv"});
    // Neither the confirmed nor the cancelled dialog put anything at the proposed place.
    QCOMPARE(filesIn(dir.path()), QStringList{"datalog.csv"});
}

void TestConverterWindow::typingConvertsAtEachChange()
{
    QTemporaryDir dir;
    QTemporaryDir target;
    Driven d;
    d.load(copyDatalog(QStringLiteral("standard"), dir));
    QLineEdit *edit = combo(d.w)->lineEdit();
    // A change made by the program must not convert, unlike the key clicks below, which count as
    // typing by the user.
    edit->clear();
    QVERIFY(d.saveProposals.isEmpty());
    // Each typed character converts; only the last dialog is confirmed.
    for (int i = 0; i < 9; ++i)
        d.saveAnswers << QString();
    // "2024-03-05" has ten characters, so nine cancels come before the one path.
    d.saveAnswers << target.filePath(QStringLiteral("typed"));
    QTest::keyClicks(edit, QStringLiteral("2024-03-05"));
    QCOMPARE(d.saveProposals.size(), 10);
    // The last proposal is made from the complete day.
    QCOMPARE(d.saveProposals.last(), dir.filePath(QStringLiteral("account-240305000000")));
    QCOMPARE(suite::readFileBytes(target.filePath(QStringLiteral("typed"))),
             suite::readFileBytes(dataPath(QStringLiteral("standard/account-240305000000"))));
    QCOMPARE(memoLines(d.w).filter(QStringLiteral(" data lines converted.")).size(), 10);

    // A day the datalog does not hold gives a file without data lines.
    edit->clear();
    // The second keystroke already saves to this path. That does no harm, as the conversion after
    // the last key writes the same file again.
    d.saveAnswers = {QString(), target.filePath(QStringLiteral("empty"))};
    // Types the first nine characters, "2024-03-0", so that the answers can be set anew before the
    // tenth.
    QTest::keyClicks(edit, QStringLiteral("2024-03-09").left(9));
    d.saveAnswers = {target.filePath(QStringLiteral("empty"))};
    QTest::keyClicks(edit, QStringLiteral("9"));
    const QStringList empty = suite::readTextLines(target.filePath(QStringLiteral("empty")));
    // Seven lines are the frame of a day file without a data line.
    QCOMPARE(empty.size(), 7);
    QCOMPARE(empty.first(), QStringLiteral("20240309;000000;account;TLX 8k;+0100"));
    // The last line tells where the file was saved; the count is the one before it.
    QCOMPARE(memoLines(d.w).mid(memoLines(d.w).size() - 2).first(), QStringLiteral("0 data lines converted."));
}

void TestConverterWindow::failedWriteIsReported()
{
    QTemporaryDir dir;
    Driven d;
    d.load(copyDatalog(QStringLiteral("standard"), dir));
    // A folder of the day file's name: the file cannot take its place.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("account-240306000000")));
    button(d.w, "btnConvert")->click();
    const QStringList log = memoLines(d.w);
    // A single failure is reported; the other two days do not add to it.
    QCOMPARE(log.filter(QStringLiteral("Not saved: ")).size(), 1);
    QVERIFY(log.filter(QStringLiteral("Not saved: ")).first().contains(QStringLiteral("account-240306000000")));
    // The other days are written all the same.
    QCOMPARE(suite::readFileBytes(dir.filePath(QStringLiteral("account-240307000000"))),
             suite::readFileBytes(dataPath(QStringLiteral("standard/account-240307000000"))));
    // The failed save must leave the folder in place and not clear it away.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("account-240306000000"))).isDir());
}

// On a full disk no day file is reported as saved, and one written before
// keeps its content; a day saved through the dialog likewise.
void TestConverterWindow::fullDiskIsReportedAndKeepsTheDayFiles()
{
    // The test needs a file system small enough to fill, and is skipped with the reason where none
    // can be set up.
    suite::test::FullFileSystem disk;
    if (!disk.available())
        QSKIP(qPrintable(disk.whyUnavailable()));
    const QString datalog = disk.filePath(QStringLiteral("datalog.csv"));
    QVERIFY(QFile::copy(dataPath(QStringLiteral("standard/datalog.csv")), datalog));
    const QString earlier = disk.filePath(QStringLiteral("account-240306000000"));
    // Gives the middle day a file before the disk is full, so that there is content that a failed
    // write could destroy.
    suite::writeTextLines(earlier, {QStringLiteral("an earlier conversion")});
    Driven d;
    d.load(datalog);
    // Has to come after the datalog is copied, the earlier file written and the load done.
    disk.fill();

    button(d.w, "btnConvert")->click();
    // Three days, three failures, the day with an existing file among them.
    QCOMPARE(memoLines(d.w).filter(QStringLiteral("Not saved: ")).size(), 3);
    QCOMPARE(suite::readTextLines(earlier), QStringList{QStringLiteral("an earlier conversion")});

    // Aims the dialog at the existing file. Index 2 below is 2024-03-06, the day that file belongs
    // to, as index 0 is the empty item.
    d.saveAnswers = {earlier};
    combo(d.w)->setCurrentIndex(2);
    Q_EMIT combo(d.w)->activated(2);
    const QStringList log = memoLines(d.w);
    QVERIFY2(log.last().startsWith(QStringLiteral("Not saved: ")), qPrintable(log.last()));
    QVERIFY(log.filter(QStringLiteral("Result saved in ")).isEmpty());
    QCOMPARE(suite::readTextLines(earlier), QStringList{QStringLiteral("an earlier conversion")});
    // The other two days have no file here, not even an empty or partial one.
    QCOMPARE(filesIn(disk.path()), (QStringList{"account-240306000000", "datalog.csv", "filler"}));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Hidden | QDir::Files).size(), 2);
}

void TestConverterWindow::infoOpensHelpTextBesideProgram()
{
    const QString help = QCoreApplication::applicationDirPath() + QStringLiteral("/Daten_retten_mit_datalog.txt");
    // A help text left behind by an earlier run would be found by the first click, which has to
    // find none.
    QFile::remove(help);
    Driven d;
    button(d.w, "btnInfo")->click();
    QVERIFY(d.openedDocuments.isEmpty());
    // The message names the path beside the program, even though the installed folder is a
    // possible place too.
    QCOMPARE(memoLines(d.w).last(), QStringLiteral("Help text not found: ") + help);

    suite::writeTextLines(help, {"help"});
    button(d.w, "btnInfo")->click();
    // Removed before the comparison, because a failing QCOMPARE leaves the function at once and
    // the file would stay. With it gone, the last click can find the installed copy alone.
    QFile::remove(help);
    QCOMPARE(d.openedDocuments, QStringList{help});

    // Installed, the help text lies in the prefix's documentation folder.
    const QString docDir =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" DLC_INSTALLED_HELP_DIR));
    // True only if the folder was absent and this test created it, so a folder that existed before
    // is not removed below.
    const bool madeDocDir = !QFileInfo::exists(docDir) && QDir().mkpath(docDir);
    const QString installed = docDir + QStringLiteral("/Daten_retten_mit_datalog.txt");
    suite::writeTextLines(installed, {"help"});
    button(d.w, "btnInfo")->click();
    QFile::remove(installed);
    if (madeDocDir)
        QDir(docDir).removeRecursively();
    QCOMPARE(d.openedDocuments, (QStringList{help, installed}));
}

void TestConverterWindow::closeButtonClosesWindow()
{
    TForm1 w;
    // The window has to be visible first, or the last check would pass without any closing.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    button(w, "btnClose")->click();
    QVERIFY(!w.isVisible());
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output must be included below.
QTEST_MAIN(TestConverterWindow)
#include "tst_converterwindow.moc"
