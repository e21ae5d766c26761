/*
 * Main window that loads a datalog, lists its days and converts them to CSV files. btnLoadClick
 * fills DatalogLines and the day box; ConvertDay then builds one day's file from DatalogLines and
 * the account field, either for each listed day beside the datalog or for one chosen day at a
 * place the user picks. The handlers that load, convert or show the help run inside guarded(),
 * which puts the program's own errors into the protocol memo. DatalogLines is replaced only after
 * a load has fully succeeded, so a refused file leaves the earlier one usable.
 */
#include "mainwindow.h"

#include "busycursor.h"
#include "dayconversion.h"
#include "errorguard.h"
#include "textfile.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QUrl>

namespace dlconv {

const QString kApplicationTitle = QStringLiteral("Convert Danfoss inverter datalog format to datawarehouse format");
const QString kHelpFileName = QStringLiteral("Daten_retten_mit_datalog.txt");
// While the days are listed, pending events run at least this often.
constexpr qint64 kEventPeriodMs = 10;

TForm1::TForm1(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);

    // Panel 0 shows the inverter type, panel 1 the serial number.
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
    }
    m_panels[0]->setFixedWidth(300);
    m_panels[1]->setMinimumWidth(50);
    ui->StatusBar1->addWidget(m_panels[0]);
    ui->StatusBar1->addWidget(m_panels[1], 1);

    // The handlers reach the file dialogs and the help viewer only through these three members, so
    // what a member holds decides what is shown. An empty path from a dialog means the user
    // cancelled.
    m_openDialog = [](QWidget *parent, const QString &title, const QString &dir) {
        return QFileDialog::getOpenFileName(parent, title, dir);
    };
    m_saveDialog = [](QWidget *parent, const QString &title, const QString &proposal) {
        return QFileDialog::getSaveFileName(parent, title, proposal);
    };
    m_openDocument = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    // Load and info are wrapped in guarded() here; btnConvertClick and ComboBox1Change call it
    // themselves.
    connect(ui->btnLoad, &QPushButton::clicked, this, [this] { guarded([this] { btnLoadClick(); }); });
    connect(ui->btnInfo, &QPushButton::clicked, this, [this] { guarded([this] { btnInfoClick(); }); });
    connect(ui->btnConvert, &QPushButton::clicked, this, &TForm1::btnConvertClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TForm1::B);
    // Only the user's choice or typing converts; filling the list from code
    // emits neither signal.
    connect(ui->ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    connect(ui->ComboBox1->lineEdit(), &QLineEdit::textEdited, this, &TForm1::ComboBox1Change);

    // Comes last because it writes to the widgets that setupUi created.
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::FormCreate()
{
    ui->Memo1->clear();
    ui->LabeledEdit1->setText(QStringLiteral("account"));
    setWindowTitle(kApplicationTitle);
    DatalogLines = Datalog();
    protocol(QStringLiteral("Ready to load datalog file from Danfoss inverters."));
    protocol(QString());
    {
        const QSignalBlocker block(ui->ComboBox1);
        ui->ComboBox1->clearEditText();
    }
    ui->btnInfo->setToolTip(kHelpFileName);
}

void TForm1::FormDestroy()
{
    DatalogLines = Datalog();
    // Override cursors form a stack in Qt, so each one still set has to be restored separately.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QString TForm1::statusPanelText(int panel) const
{
    return (panel >= 0 && panel < 2) ? m_panels[panel]->text() : QString();
}

void TForm1::protocol(const QString &line)
{
    ui->Memo1->appendPlainText(line);
}

void TForm1::showError(const QString &message)
{
    // The protocol gets the message first, since the message box blocks until it is dismissed.
    protocol(message);
    QMessageBox::critical(this, kApplicationTitle, message);
}

// Runs work with two layers of handling: a suite::Error is caught inside and becomes a line in the
// protocol, while runGuarded around it gets showError as the way to report, which also opens a
// message box.
void TForm1::guarded(const std::function<void()> &work)
{
    suite::runGuarded([this](const QString &message) { showError(message); },
                      [&] {
                          try {
                              work();
                          } catch (const suite::Error &e) {
                              // The program's own errors are told in the protocol.
                              protocol(e.message());
                          }
                      });
}

void TForm1::setStartControlsEnabled(bool enabled)
{
    ui->btnLoad->setEnabled(enabled);
    ui->btnConvert->setEnabled(enabled);
    ui->ComboBox1->setEnabled(enabled);
}

// Asks for a file, reads its lines, shows the header lines and lists the days. The results go into
// locals first, and the window's state changes only at the end.
void TForm1::btnLoadClick()
{
    ui->Memo1->clear();
    // The dialog starts in the folder of the loaded datalog, or with no folder given when nothing
    // is loaded.
    const QString dir = DatalogLines.isEmpty() ? QString() : QFileInfo(DatalogLines.path).absolutePath();
    const QString path = m_openDialog(this, QStringLiteral("Load datalog file..."), dir);
    if (path.isEmpty())
        return;

    guarded([&] {
        const suite::BusyCursor busy;
        DatalogText lines;
        try {
            lines = ReadDatalogLines(path);
        } catch (const suite::Error &e) {
            // DatalogLines has not been touched yet, so the earlier datalog and its days stay in
            // use.
            refuseLoad(e.message());
            return;
        }
        // Has to run before lines is moved into ListDatalogDays below, and needs at least
        // kHeaderLineCount lines in it.
        for (int i = 0; i < kHeaderLineCount; ++i)
            protocol(lines[i].toString());
        protocol(QString());

        // Pending events run after each line while the days are listed: the
        // controls that would start a load or a conversion wait meanwhile.
        setStartControlsEnabled(false);
        // The destructor enables the controls again on every way out: after success, after a
        // refusal and when an exception passes through.
        struct Reenable {
            TForm1 *w;
            ~Reenable() { w->setStartControlsEnabled(true); }
        } reenable{this};

        // Pending events run after the first line and then every few
        // milliseconds of the listing: after each of a datalog's millions of
        // lines they would cost more than the listing itself.
        QElapsedTimer sinceEvents; // invalid until events first ran
        qsizetype listed = 0;
        const auto afterLine = [&] {
            if (listed++ % 1024 != 0 || (sinceEvents.isValid() && !sinceEvents.hasExpired(kEventPeriodMs)))
                return;
            QCoreApplication::processEvents();
            sinceEvents.start();
        };
        Datalog log;
        // Only a DatalogError is told as a refused load here; other exceptions go on to guarded().
        try {
            log = ListDatalogDays(path, std::move(lines), afterLine);
        } catch (const DatalogError &e) {
            refuseLoad(e.message());
            return;
        }
        // From here on the new datalog counts, and the panels and the day box are brought in line
        // with it.
        DatalogLines = std::move(log);
        m_panels[0]->setText(DatalogLines.inverterType);
        m_panels[1]->setText(DatalogLines.serial);
        const QSignalBlocker block(ui->ComboBox1);
        ui->ComboBox1->clear();
        ui->ComboBox1->addItems(DatalogLines.days);
        // Selects the last day listed. With no days the index is -1, which in Qt means no
        // selection.
        ui->ComboBox1->setCurrentIndex(ui->ComboBox1->count() - 1);
    });
}

// Also names the datalog that stays loaded, because conversions go on using that one.
void TForm1::refuseLoad(const QString &why)
{
    protocol(QStringLiteral("Datalog not loaded: ") + why);
    if (!DatalogLines.isEmpty())
        protocol(QStringLiteral("Still loaded: ") + DatalogLines.path);
}

void TForm1::btnInfoClick()
{
    QString path = GetAppDir() + kHelpFileName;
    const QString installed = QDir::cleanPath(GetAppDir() + QStringLiteral(DLC_INSTALLED_HELP_DIR "/") + kHelpFileName);
    // The help text beside the program wins over the installed one. If neither exists, path still
    // names the first place, and the message below shows it.
    if (!QFileInfo::exists(path) && QFileInfo::exists(installed))
        path = installed;
    if (!QFileInfo::exists(path)) {
        protocol(QStringLiteral("Help text not found: ") + path);
        return;
    }
    if (!m_openDocument(path))
        protocol(QStringLiteral("Could not open the help text ") + path);
}

// Tells the user why nothing is converted when the account name is refused; callers only have to
// stop on false.
bool TForm1::checkAccount()
{
    const QString account = ui->LabeledEdit1->text();
    if (IsValidAccountName(account))
        return true;
    protocol(QStringLiteral("The FTP account \"%1\" cannot name a day file: it must not be empty or hold \"/\" "
                            "or \"\\\". Nothing converted.")
                 .arg(account));
    return false;
}

void TForm1::saveDayFile(const QString &path, const QStringList &lines)
{
    suite::writeTextLines(path, lines);
}

// Converts one day and saves it. With saveBeside the file goes into the datalog's folder without a
// question; otherwise the save dialog asks for the target. An empty day is passed over silently,
// as when the day field has been cleared.
void TForm1::ConvertDay(const QString &day, bool saveBeside)
{
    if (day.isEmpty())
        return;
    if (!checkAccount())
        return;
    DayFile file;
    {
        // Not around the save dialog: the person choosing a file should see
        // the normal cursor there.
        const suite::BusyCursor busy;
        file = BuildDayFile(DatalogLines, day, ui->LabeledEdit1->text());
    }
    protocol(QString::number(file.dataLineCount) + QStringLiteral(" data lines converted."));

    // A typed day may hold anything; only its file-name part is proposed.
    const QString name = QString(file.fileName).remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    const QString dir = DatalogLines.isEmpty() ? QString() : QFileInfo(DatalogLines.path).absolutePath();
    // A failed save is reported here and not passed on, so btnConvertClick goes on with the next
    // day. An error from BuildDayFile above is not caught in this method and ends the whole run.
    try {
        if (saveBeside) {
            saveDayFile(dir + QLatin1Char('/') + name, file.lines);
        } else {
            const QString target = m_saveDialog(this, QStringLiteral("Save converted CSV file..."),
                                                dir.isEmpty() ? name : dir + QLatin1Char('/') + name);
            // Cancelling writes nothing and adds no further line to the protocol.
            if (target.isEmpty())
                return;
            saveDayFile(target, file.lines);
            protocol(QStringLiteral("Result saved in ") + target);
        }
    } catch (const suite::FileError &e) {
        protocol(QStringLiteral("Not saved: ") + e.message());
    }
}

void TForm1::btnConvertClick()
{
    guarded([&] {
        // ConvertDay checks the account as well, but checking it before the loop gives one message
        // instead of one for each day.
        if (!checkAccount())
            return;
        const suite::BusyCursor busy;
        for (int i = 0; i < ui->ComboBox1->count(); ++i)
            ConvertDay(ui->ComboBox1->itemText(i), true);
    });
}

void TForm1::ComboBox1Change()
{
    // currentText() also covers a typed day that is not in the list.
    guarded([&] { ConvertDay(ui->ComboBox1->currentText(), false); });
}

void TForm1::B()
{
    close();
}

// The application object must exist before the form, as Qt allows no widget without it; it is also
// destroyed after the form.
int RunMainProgram(int argc, char *argv[])
{
    suite::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DatalogConverter"));
    TForm1 Form1;
    suite::GuardedApplication::setErrorReporter([&Form1](const QString &message) { Form1.showError(message); });
    Form1.show();
    const int status = app.exec();
    // The reporter holds a reference to Form1, so it is taken away before Form1 is destroyed at
    // the end of this function.
    suite::GuardedApplication::setErrorReporter(nullptr);
    return status;
}

} // namespace dlconv
