/*
 * Turns mouse and drag events of a window into small actions, caught by one event filter that the
 * constructor installs on the link labels, the top box and the window. A dropped file passes from
 * the filter through dropTargetAt and DecideDrop into the text of an edit. A click on a link or on
 * the top box ends in the replaceable openUrl and showAbout functions. The constructor changes the
 * child widgets it finds, so the complete form has to exist before it runs.
 */
#include "smallcommands.h"

#include "abouttext.h"
#include "appinfo.h"
#include "commandline.h"
#include "deployment.h"
#include "plantsettings.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "windowimages.h"
#include "windowservices.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QColor kLinkColour(0x00, 0x00, 0x80);    // navy, as designed
const QColor kVisitedColour(0x80, 0x00, 0x80); // purple once opened

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void setBold(QLabel *label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

// The first dropped name that is a local path.
QString firstLocalName(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    // Only the first entry is tested: a web address followed by a local file gives an empty name,
    // and the drop is refused.
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

} // namespace

// The window services, the store and the settings are held by reference and have to outlive this
// object. The controls are copied as pointers, and the window, labels, top box, buttons and
// picture label are used at once, so none of these may be null.
SmallCommands::SmallCommands(WindowServices &window, const suite::SettingsStore &store, const PlantSettings &settings,
                             const Controls &controls)
    : m_window(window), m_store(store), m_settings(settings),
      m_c(controls), m_links{controls.Label51, controls.Label52, controls.Label53}, m_topBox(controls.GroupBox1)
{
    setObjectName(QStringLiteral("smallCommands"));
    // The result matters: LinkLabelClick recolours a link only when this returns true.
    openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    showAbout = [this](const QString &text) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text,
                        QMessageBox::Ok | QMessageBox::Help, m_window.dialogParent());
        // Blocks until the box is closed. Closing it without pressing Help gives false.
        box.exec();
        return box.clickedButton() == box.button(QMessageBox::Help);
    };

    for (QLabel *label : m_links)
        setUpLinkLabel(label);
    m_topBox->installEventFilter(this);
    setUpDrops();
    applyImages();
}

void SmallCommands::setUpLinkLabel(QLabel *label)
{
    QFont font = label->font();
    font.setUnderline(true);
    font.setBold(false);
    label->setFont(font);
    setTextColour(label, kLinkColour);
    label->installEventFilter(this);
}

void SmallCommands::setUpDrops()
{
    // Dropped files are the window's business: no edit may take the dropped
    // name as text, so the drop reaches the window.
    m_c.window->setAcceptDrops(true);
    // The search is recursive, so it also reaches the line edits inside spin boxes and editable
    // combo boxes. It sees only what exists now: an edit created later would keep its own drop
    // handling.
    for (QLineEdit *edit : m_c.window->findChildren<QLineEdit *>())
        edit->setAcceptDrops(false);
    for (QAbstractSpinBox *spin : m_c.window->findChildren<QAbstractSpinBox *>())
        spin->setAcceptDrops(false);
    for (QComboBox *combo : m_c.window->findChildren<QComboBox *>())
        combo->setAcceptDrops(false);
    for (QPlainTextEdit *memo : m_c.window->findChildren<QPlainTextEdit *>()) {
        // The viewport is a widget of its own that receives the drags over the text, so it has to
        // refuse them as well as the memo.
        memo->setAcceptDrops(false);
        memo->viewport()->setAcceptDrops(false);
    }
    // Drags that the children refuse travel up to the window, where eventFilter takes them.
    m_c.window->installEventFilter(this);
}

void SmallCommands::applyImages()
{
    const Controls &ui = m_c;
    const std::pair<QAbstractButton *, WindowImage> buttons[] = {
        {ui.btnEinlesen, WindowImage::ReadData},
        {ui.btnClose, WindowImage::Close},
        {ui.btnSave, WindowImage::OpenFolder},
        {ui.btnLoad, WindowImage::Floppy},
        {ui.SpeedButton1, WindowImage::ArrowLeft},
        {ui.SpeedButton4, WindowImage::ArrowLeft},
        {ui.SpeedButton6, WindowImage::ArrowLeft},
        {ui.SpeedButton2, WindowImage::ArrowRight},
        {ui.SpeedButton3, WindowImage::ArrowRight},
        {ui.SpeedButton5, WindowImage::ArrowRight},
        {ui.btnStarten, WindowImage::LineChart},
        {ui.btnBackup, WindowImage::Drive},
        {ui.btnTag, WindowImage::CraneCar},
        {ui.btnAbout, WindowImage::Question},
        {ui.btnSimu, WindowImage::PowerLimit},
        {ui.btnArch, WindowImage::Heap},
        {ui.btnColorsReset, WindowImage::BrushCanvas},
        {ui.btnColorsLoad, WindowImage::FolderGreen},
        {ui.btnColorsSave, WindowImage::FloppyGrey},
        {ui.btnSaveProt, WindowImage::FloppyDocument},
    };
    for (const auto &[button, image] : buttons) {
        // A tool button with an arrow type draws that arrow instead of its icon, so the arrow has
        // to go first. For push buttons the cast gives null and the step is skipped.
        if (auto *tool = qobject_cast<QToolButton *>(button))
            tool->setArrowType(Qt::NoArrow);
        button->setIcon(windowIcon(image));
        const int size = windowImageSize(image);
        // Without this the style's default icon size would apply and the picture could be scaled
        // down.
        button->setIconSize(QSize(size, size));
    }
    ui.imgStrings->setPixmap(stringPlanPixmap());
    ui.imgStrings->setAlignment(Qt::AlignCenter);
}

bool SmallCommands::isLinkLabel(QObject *object) const
{
    // Compares addresses only and never looks into the object, so it can be asked about any
    // watched object.
    return object == m_links[0] || object == m_links[1] || object == m_links[2];
}

bool SmallCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (isLinkLabel(watched)) {
        auto *label = static_cast<QLabel *>(watched);
        switch (event->type()) {
        case QEvent::Enter:
            label->setCursor(Qt::PointingHandCursor);
            setBold(label, true);
            break;
        case QEvent::Leave:
            setBold(label, false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                LinkLabelClick(label);
            break;
        default:
            break;
        }
        // The label still gets the event, as the filter only adds to its normal behaviour.
        return false;
    }
    if (watched == m_topBox && event->type() == QEvent::MouseButtonRelease) {
        // A child that ignores the mouse passes the event on to the box, so the release alone does
        // not show where the click fell. The position is in the box's coordinates, as childAt
        // expects.
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A click on the box itself, not on a control inside it.
        if (mouse->button() == Qt::LeftButton && !m_topBox->childAt(mouse->position().toPoint()))
            GroupBox1Click();
        return false;
    }
    if (watched == m_c.window) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Returning true
            // keeps the window's own handler from changing the answer; a drag without a local file
            // is left to that handler.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (firstLocalName(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QString name = firstLocalName(drop->mimeData());
            if (name.isEmpty())
                return false;
            drop->acceptProposedAction();
            // The event was sent to the window, so its position is already in the window
            // coordinates that dropTargetAt needs.
            FormDropFiles({name}, drop->position().toPoint());
            return true;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Compares the innermost widget only, without climbing to its parents. The bare area of GroupBox2
// counts as the data directory, but a label lying inside that box is itself the innermost widget
// and gives None.
lumora::DropTarget SmallCommands::dropTargetAt(const QPoint &position) const
{
    const Controls &ui = m_c;
    const QWidget *w = m_c.window->childAt(position);
    if (w == ui.GroupBox2 || w == ui.deLocal || w == ui.deLocalButton)
        return lumora::DropTarget::DataDirectory;
    if (w == ui.deServer || w == ui.deServerButton)
        return lumora::DropTarget::HtmlFile;
    if (w == ui.edFilter)
        return lumora::DropTarget::Filter;
    return lumora::DropTarget::None;
}

void SmallCommands::FormDropFiles(const QStringList &fileNames, const QPoint &position)
{
    if (fileNames.isEmpty())
        return;
    // DecideDrop is asked even when the target is None, and its result alone says what to set. The
    // four values are independent optionals, so one drop can fill several edits or none.
    const lumora::DropResult result = lumora::DecideDrop(dropTargetAt(position), fileNames.first());
    const Controls &ui = m_c;
    // The edits store their values through their own change handlers.
    if (result.dataDirectory)
        ui.deLocal->setText(*result.dataDirectory);
    if (result.htmlFile)
        ui.deServer->setText(*result.htmlFile);
    if (result.filter)
        ui.edFilter->setText(*result.filter);
    if (result.account)
        ui.edUser->setText(*result.account);
    // The window comes to the front even when the drop set nothing.
    m_c.window->raise();
    m_c.window->activateWindow();
}

void SmallCommands::GroupBox1Click()
{
    const Controls &ui = m_c;
    const QString dataDir = ui.deLocal->text();
    // The state is worked out anew at each click: the text has to name a directory that exists at
    // this moment.
    ui.btnEinlesen->setEnabled(!dataDir.isEmpty() && QFileInfo(dataDir).isDir());
    ui.btnLoad->setEnabled(
        QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rawdata.csv"))).isFile());

    lumora::AboutInputs in;
    // Only the last part of the path is shown: "/opt/tool/bin/app" becomes "app".
    in.programFileName = QFileInfo(m_window.options().programPath).fileName();
    in.versionText = lumora::kVersionText;
    in.authorLines = lumora::deployment::kAuthorLines;
    in.inverterId = m_store.value(lumora::key::InverterID);
    in.inverterName = m_store.value(lumora::key::InverterName);
    in.peakPower = m_settings.peakText();
    in.tariff = m_settings.tariffText();
    in.currency = m_settings.currencyText();
    // Help in the about box leads to the manual. Whether it opened is ignored here, and no link
    // label changes colour.
    if (showAbout(lumora::AboutText(in)))
        openUrl(manualUrl());
}

// A configured address wins. Otherwise the file beside the program is preferred, and the installed
// one is taken only if it exists and the first does not. If neither exists, the path beside the
// program is still returned, so the result is never empty for that reason.
QUrl SmallCommands::manualUrl()
{
    if (!lumora::deployment::kManualUrl.isEmpty())
        return QUrl(lumora::deployment::kManualUrl);
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString besideProgram = programDir.filePath(lumora::deployment::kManualFileName);
    // cleanPath folds the steps upwards: "/opt/app/bin/../doc/m.html" becomes
    // "/opt/app/doc/m.html".
    const QString installed = QDir::cleanPath(
        programDir.filePath(lumora::deployment::kInstalledManualDir + u'/' + lumora::deployment::kManualFileName));
    return QUrl::fromLocalFile(!QFileInfo::exists(besideProgram) && QFileInfo::exists(installed) ? installed
                                                                                                 : besideProgram);
}

QUrl SmallCommands::linkAddress(const QLabel *label) const
{
    const Controls &ui = m_c;
    if (label == ui.Label51)
        return manualUrl();
    if (label == ui.Label52)
        return QUrl(lumora::deployment::kHomepageUrl);
    // Any label other than Label51 and Label52 ends here, so a fourth link would need its own case
    // above.
    return QUrl(lumora::deployment::kUpdateUrl);
}

void SmallCommands::LinkLabelClick(QLabel *label)
{
    // A failed opening leaves the colour as it was. Nothing here sets it back to navy, so a
    // visited link stays purple while the label lives.
    if (openUrl(linkAddress(label)))
        setTextColour(label, kVisitedColour);
}
