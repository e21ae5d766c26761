#include "backupcommands.h"
#include "charttools.h"
#include "colorpage.h"
#include "ftppage.h"
#include "settingspage.h"
#include "windowfixture.h"

#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using lumora::test::WindowFixture;

namespace {

// Closes every message box that opens while it lives and keeps its text, as
// a person would read and dismiss it.
class MessageBoxReader {
public:
    MessageBoxReader()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->accept();
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// Runs a command as the event loop delivers a click: from a timer event, to
// its end.
void deliver(const std::function<void()> &command)
{
    bool done = false;
    QTimer::singleShot(0, [&] {
        command();
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
}

} // namespace

// Every command of the window that writes or reads a file the user names,
// pointed at a file that cannot be written or read: the user is told, and
// the program goes on (its settings are still written when it closes).
class TestFileCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedFilesAreReportedAndTheProgramRuns();
};

void TestFileCommands::failedFilesAreReportedAndTheProgramRuns()
{
    WindowFixture f;
    f.copyFixture(QStringLiteral("backups/window"));
    f.useDataDirectory(QStringLiteral("plant-*"));
    f.ui().edPeak->setText(QStringLiteral("4231"));
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    TForm1 &w = f.window();
    Ui::TForm1 &ui = f.ui();

    // A plain file where a folder should be: nobody, root included, can
    // write below it or read from it.
    QTemporaryDir scratch;
    const QString blocker = scratch.filePath(QStringLiteral("plain"));
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString badPath = blocker + QStringLiteral("/file");

    ColorPage &colors = w.settingsPage->colors();
    colors.saveFileDialog = [&](const FileDialogRequest &) { return badPath + QStringLiteral(".clm"); };
    colors.openFileDialog = [&](const FileDialogRequest &) { return badPath + QStringLiteral(".clm"); };
    w.chartTools->setProcessEvents({});
    w.chartTools->setFileChooser([&](const QString &, const QString &) { return badPath + QStringLiteral(".png"); });
    w.ftpPage->saveDialog = [&](QWidget *, const QString &, const QString &, const QString &, const QString &) {
        return badPath + QStringLiteral(".txt");
    };
    w.backupCommands->openFileDialog = [&](const FileDialogRequest &) { return badPath + QStringLiteral(".csv"); };

    // The real message box, read and closed by the reader.
    const ErrorDialog recorder = setErrorDialog({});
    MessageBoxReader boxes;

    struct Command {
        const char *name;
        std::function<void()> run;
        QString message; // part of the message box's text; empty: told in the status bar
        QString status;  // part of the status text; empty: not checked
    } commands[] = {
        {"colour scheme save", [&] { ui.btnColorsSave->click(); }, badPath, {}},
        {"colour scheme load", [&] { ui.btnColorsLoad->click(); }, badPath, {}},
        {"chart image",
         [&] {
             ui.pcMain->setCurrentIndex(1);
             w.MenuItem1->trigger();
         },
         badPath,
         {}},
        {"connection log", [&] { ui.btnSaveProt->click(); }, badPath, {}},
        {"backup restore", [&] { ui.btnTag->click(); }, badPath, {}},
        {"raw state save",
         [&] {
             w.backupCommands->programDirectory = badPath;
             ui.btnSave->click();
         },
         {},
         QStringLiteral("Speichern nicht möglich!")},
        {"raw state load",
         [&] {
             ui.btnLoad->setEnabled(true);
             ui.btnLoad->click();
         },
         {},
         QStringLiteral("rawdata.csv nicht gefunden!")},
        {"backup",
         [&] {
             ui.deLocal->setText(badPath);
             ui.btnBackup->click();
             ui.deLocal->setText(f.dataDir());
         },
         {},
         QStringLiteral("Speichern nicht möglich!")},
    };
    for (const Command &c : commands) {
        boxes.texts.clear();
        w.setStatusText(2, QString());
        deliver(c.run);
        if (!c.message.isEmpty()) {
            QVERIFY2(boxes.texts.size() == 1, c.name);
            QVERIFY2(boxes.texts.constFirst().contains(c.message), qPrintable(boxes.texts.constFirst()));
            QVERIFY2(ui.SynMemo1->toPlainText().contains(boxes.texts.constFirst()), c.name);
        }
        if (!c.status.isEmpty())
            QVERIFY2(w.statusText(2).contains(c.status),
                     qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + w.statusText(2)));
        QVERIFY2(!QFileInfo::exists(badPath), c.name);
    }

    // Still running: a colour change is stored and the settings file is
    // written at close.
    setErrorDialog(recorder);
    colors.setColor(lumora::ColorRole::ComparisonLeft, lumora::color::clNavy);
    w.close();
    suite::SettingsStore stored(lumora::settingDefinitions());
    stored.setFileName(w.XMLPropStorage1.fileName());
    stored.load();
    QVERIFY(stored.value(lumora::key::clMatrix).startsWith(QStringLiteral("clNavy;")));
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
