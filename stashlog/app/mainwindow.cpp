/*
 * Connects the main window's controls to the mask test, the archive run and the saving of the
 * protocol. Button clicks go through guarded(), which passes errors to showError(), so they reach
 * both the protocol and a message box. The protocol is held twice, in m_protocol for saving and in
 * the memo for display; appendProtocol() and clearProtocol() keep the two in step. The first show
 * restores the folder, mask and window size from m_store, and closing the window writes them back.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "archiverun.h"
#include "busycursor.h"
#include "dayfilenames.h"
#include "errorguard.h"
#include "errors.h"
#include "icons.h"
#include "textfile.h"
#include "texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

using namespace stashlog;

namespace {

// The window's properties kept in the settings file between sessions.
const QString kDirectory = QStringLiteral("deArchDir.Directory");
const QString kDirectoryText = QStringLiteral("deArchDir.Text");
const QString kMask = QStringLiteral("ebMask.Text");
const QString kHeight = QStringLiteral("Height");
const QString kWidth = QStringLiteral("Width");
const QString kWindowState = QStringLiteral("WindowState");
const QString kNormal = QStringLiteral("wsNormal");
const QString kMaximized = QStringLiteral("wsMaximized");
const QString kMinimized = QStringLiteral("wsMinimized");

// The run's protocol goes into the window's memo.
class WindowReport : public ArchiveReport {
public:
    explicit WindowReport(TForm1 &window) : m_window(window) {}
    void clearProtocol() override { m_window.clearProtocol(); }
    void protocol(const QString &line) override { m_window.appendProtocol(line); }
    // Delivers waiting clicks and repaints in the middle of a run, so the window's handlers can be
    // entered while runArchive() is still on the stack.
    void processEvents() override { QCoreApplication::processEvents(); }

private:
    // Only a reference: the report must not outlive the window. Both uses are locals of the
    // window's own methods.
    TForm1 &m_window;
};

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent), ui(new Ui::TForm1), m_store({})
{
    ui->setupUi(this);
    ui->btnArch->setIcon(icons::archive());
    ui->btnProt->setIcon(icons::protocol());
    ui->btnClose->setIcon(icons::close());
    ui->deArchDir->setPlaceholderText(res::txtarchdir);
    ui->ebMask->setPlaceholderText(res::txtmask);
    ui->deArchDir->installEventFilter(this);
    // Wheel events of a scroll area arrive at its viewport, so a filter on the memo itself would
    // not see them in time.
    ui->memProt->viewport()->installEventFilter(this);
    // btnProtClick() asks for the path through this function value; an empty result means that the
    // user cancelled.
    m_chooseSaveFile = [this](const QString &proposed) {
        return QFileDialog::getSaveFileName(this, QString(), proposed);
    };

    // Turns a member function into a guarded slot. The pointer is captured by value because the
    // parameter is gone by the time a click arrives.
    const auto handler = [this](void (TForm1::*work)()) {
        return [this, work] { guarded([this, work] { (this->*work)(); }); };
    };
    connect(ui->ebMaskButton, &QToolButton::clicked, this, handler(&TForm1::ebMaskButtonClick));
    connect(ui->deArchDirButton, &QToolButton::clicked, this, handler(&TForm1::chooseDirectory));
    connect(ui->btnArch, &QPushButton::clicked, this, handler(&TForm1::btnArchClick));
    connect(ui->btnProt, &QPushButton::clicked, this, handler(&TForm1::btnProtClick));
    connect(ui->btnClose, &QPushButton::clicked, this, handler(&TForm1::btnCloseClick));
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    // The caption is more than decoration: proposedProtocolFile() builds the file name from it.
    setWindowTitle(res::capform);
    ui->btnArch->setText(res::caparch);
    ui->btnArch->setToolTip(res::hntarch);
    ui->btnProt->setText(res::capprot);
    ui->btnProt->setToolTip(res::hntprot);
    ui->btnClose->setText(res::capclose);
    ui->btnClose->setToolTip(res::hntclose);
    ui->deArchDir->setToolTip(res::hntarchdir);
    ui->deArchDirButton->setToolTip(res::hntarchdir);
    ui->ebMask->setToolTip(res::hntmask);
    ui->ebMaskButton->setToolTip(res::hntmask);
    clearProtocol();
}

void TForm1::appendProtocol(const QString &line)
{
    m_protocol.append(line);
    ui->memProt->appendPlainText(line);
}

void TForm1::showError(const QString &message)
{
    // Recorded first, because the message box blocks until it is dismissed.
    appendProtocol(message);
    QMessageBox::critical(this, windowTitle(), message);
}

void TForm1::guarded(const std::function<void()> &work)
{
    suite::runGuarded([this](const QString &message) { showError(message); }, work);
}

void TForm1::clearProtocol()
{
    m_protocol.clear();
    ui->memProt->clear();
}

int TForm1::protocolFontSize() const
{
    return ui->memProt->font().pointSize();
}

void TForm1::setProtocolFontSize(int size)
{
    QFont font = ui->memProt->font();
    font.setPointSize(size);
    ui->memProt->setFont(font);
}

// A font of size 0 or less cannot be drawn: the size stops at 1.
void TForm1::memProtMouseWheelDown()
{
    setProtocolFontSize(qMax(1, protocolFontSize() - 1));
}

void TForm1::memProtMouseWheelUp()
{
    setProtocolFontSize(protocolFontSize() + 1);
}

void TForm1::ebMaskButtonClick()
{
    WindowReport report(*this);
    runMaskTest(ui->deArchDir->text(), ui->ebMask->text(), report);
}

void TForm1::deArchDirDblClick()
{
    const QString dir = ui->deArchDir->text();
    if (!dir.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}

void TForm1::chooseDirectory()
{
    const QString dir = QFileDialog::getExistingDirectory(this, res::hntarchdir, ui->deArchDir->text());
    if (!dir.isEmpty())
        ui->deArchDir->setText(dir);
}

QString TForm1::proposedProtocolFile() const
{
    // The caption's version "03/2023" would make the proposal a path into a
    // folder that does not exist; the file name keeps it as "03-2023".
    QString name = windowTitle() + res::fn_proto;
    // Done before the folder is put in front, whose own separators must stay.
    name.replace(u'/', u'-');
    return withTrailingDelimiter(ui->deArchDir->text()) + name;
}

void TForm1::btnProtClick()
{
    if (m_protocol.isEmpty())
        return;
    const QString path = m_chooseSaveFile(proposedProtocolFile());
    if (path.isEmpty())
        return;
    // A file that cannot be written ends the command with the error.
    suite::writeTextLines(path, m_protocol);
}

void TForm1::btnCloseClick()
{
    close();
}

void TForm1::btnArchClick()
{
    // Pending events run between the months: a second click must not start
    // a second run over the same files.
    if (m_running)
        return;
    m_running = true;
    ui->btnArch->setEnabled(false);
    {
        suite::BusyCursor busy;
        WindowReport report(*this);
        // Folder, mask and date are read once, so editing the fields or passing midnight during
        // the run does not change its configuration.
        const ArchiveRunConfig config{ui->deArchDir->text(), ui->ebMask->text(), QDate::currentDate()};
        // Guarded here although the slot already is: a reported error then returns to this method,
        // and the lines below enable the button and clear the flag again.
        guarded([&] { runArchive(config, report); });
    }
    ui->btnArch->setEnabled(true);
    m_running = false;
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window gets a show event each time it is shown again, but the session is restored once.
    // The flag is set before the work, since an error box runs its own event loop and another show
    // event could arrive during it.
    if (!m_restored) {
        m_restored = true;
        guarded([this] { restoreSession(); });
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    saveSession();
    QMainWindow::closeEvent(event);
}

void TForm1::restoreSession()
{
    for (const QString &line : m_store.load())
        appendProtocol(line);
    if (m_store.hasSessionProperty(kDirectory))
        ui->deArchDir->setText(m_store.sessionProperty(kDirectory));
    // Read after the directory, so this value wins when both are stored. saveSession() writes the
    // same text to both.
    if (m_store.hasSessionProperty(kDirectoryText))
        ui->deArchDir->setText(m_store.sessionProperty(kDirectoryText));
    if (m_store.hasSessionProperty(kMask))
        ui->ebMask->setText(m_store.sessionProperty(kMask));
    bool okW = false;
    bool okH = false;
    const int w = m_store.sessionProperty(kWidth).toInt(&okW);
    const int h = m_store.sessionProperty(kHeight).toInt(&okH);
    // Both numbers must parse and be positive. With a width of "800" and an empty height, okH is
    // false and the window keeps its size.
    if (okW && okH && w > 0 && h > 0)
        resize(w, h);
    const QString state = m_store.sessionProperty(kWindowState);
    // Adds the flag to the present state instead of replacing it. The size was set before, so it
    // remains the one to return to from the maximized state.
    if (state == kMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (state == kMinimized)
        setWindowState(windowState() | Qt::WindowMinimized);
    // Temporaries of writes that a kill or a power cut cut short: of the
    // settings file in the home folder, and in the archive folder.
    const QFileInfo settings(m_store.fileName());
    suite::removeOwnTemporaries(settings.absolutePath(), settings.fileName());
    // Uses the folder field, so it has to come after the stored folder has been put there.
    removeArchiveLeftovers(ui->deArchDir->text());
}

void TForm1::saveSession()
{
    m_store.setSessionProperty(kDirectory, ui->deArchDir->text());
    m_store.setSessionProperty(kDirectoryText, ui->deArchDir->text());
    m_store.setSessionProperty(kMask, ui->ebMask->text());
    // A maximized or minimized window stores the size it would return to: one of 800 by 600 that
    // fills a 1920 by 1080 screen is saved as 800 by 600.
    const QRect normal = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    m_store.setSessionProperty(kHeight, QString::number(normal.height()));
    m_store.setSessionProperty(kWidth, QString::number(normal.width()));
    m_store.setSessionProperty(kWindowState, isMaximized() ? kMaximized : isMinimized() ? kMinimized : kNormal);
    // closeEvent() calls this without guarded(), so the error is caught here; after the warning
    // the window still closes.
    try {
        for (const QString &line : m_store.save())
            appendProtocol(line);
    } catch (const suite::Error &e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->deArchDir && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { deArchDirDblClick(); });
        // The event ends here, so the line edit does not also select a word.
        return true;
    }
    if (watched == ui->memProt->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Only the sign counts: a delta of 120 or 240 changes the size by one point, and a
            // purely sideways movement, with 0, leaves it alone.
            const int dy = wheel->angleDelta().y();
            if (dy < 0)
                memProtMouseWheelDown();
            else if (dy > 0)
                memProtMouseWheelUp();
            // The memo still scrolls as for a plain wheel step; its own
            // Ctrl-wheel zoom would change the size a second time.
            QWheelEvent plain(wheel->position(), wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                              wheel->buttons(), wheel->modifiers() & ~Qt::ControlModifier, wheel->phase(),
                              wheel->inverted());
            // The copy passes through this filter again. Without the Ctrl modifier it skips this
            // branch and reaches the memo; with it, the filter would call itself without end.
            QCoreApplication::sendEvent(watched, &plain);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
