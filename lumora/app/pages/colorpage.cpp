/*
 * Holds the colour scheme in the colour buttons themselves: there is no second copy, so a chart
 * asking for a role's colour, the scheme text and a saved file all read the buttons. A click, a
 * reset and a loaded scheme text change colours through setColor, which recolours the button and
 * then writes the whole scheme to the settings store. The constructor fills m_buttons, so it has
 * to succeed before connectHandlers can wire the clicks. The three dialogs are stored functions,
 * and an empty path or an invalid colour from them means that nothing is changed or written.
 */
#include "colorpage.h"

#include "appinfo.h"
#include "datetime.h"
#include "errorreport.h"
#include "errors.h"
#include "schemecolor.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "textfile.h"
#include "texts.h"
#include "windowservices.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

using namespace lumora;

namespace {

// The 20 colours that have a name in a scheme text are offered first in the
// colour dialog, so that a scheme made of named colours stays readable.
void offerNamedColours()
{
    // The standard colours belong to QColorDialog as a whole, not to one page, so setting them
    // once per process is enough.
    static bool done = false;
    if (done)
        return;
    done = true;
    const LclColor named[] = {color::clBlack,      color::clMaroon,  color::clGreen, color::clOlive,
                              color::clNavy,       color::clPurple,  color::clTeal,  color::clGray,
                              color::clSilver,     color::clRed,     color::clLime,  color::clYellow,
                              color::clBlue,       color::clFuchsia, color::clAqua,  color::clWhite,
                              color::clMoneyGreen, color::clSkyBlue, color::clCream, color::clMedGray};
    int i = 0;
    for (LclColor c : named)
        QColorDialog::setStandardColor(i++, toQColor(c));
}

QString fileDialog(QWidget *parent, const FileDialogRequest &request, bool save)
{
    // QStringList::value gives an empty string for an index outside the list, so a wrong
    // filterIndex preselects no filter instead of failing. The filter picked in the dialog ends up
    // in this local and is not handed back.
    QString selected = request.filters.value(request.filterIndex);
    const QString filter = request.filters.join(QStringLiteral(";;"));
    // Saving joins directory and proposed name into one start path; opening starts in the
    // directory alone. Both return an empty string when the dialog is cancelled.
    if (save)
        return QFileDialog::getSaveFileName(parent, request.title, QDir(request.directory).filePath(request.fileName),
                                            filter, &selected);
    return QFileDialog::getOpenFileName(parent, request.title, request.directory, filter, &selected);
}

} // namespace

ColorPage::ColorPage(WindowServices &window, suite::SettingsStore &store, const Controls &controls)
    : m_window(window), m_store(store), m_c(controls)
{
    offerNamedColours();
    // The default colours go straight onto the buttons and not through setColor, which would
    // overwrite the stored scheme while the page is being built.
    for (int i = 0; i < kColorRoleCount; ++i) {
        QPushButton *b = m_c.buttons[size_t(i)];
        // Stops at the first missing button, counted from 1 in the message: index 0 is reported as
        // button 1. After this loop button() can be used without a null check.
        if (!b)
            throw suite::Error(QStringLiteral("The window has no colour button %1").arg(i + 1));
        m_buttons[size_t(i)] = b;
        // The colours of the window's design, before any stored scheme.
        setButtonLclColor(b, defaultColorScheme()[size_t(i)]);
    }
    // The stored functions capture this and ask for the dialog parent at each call, so they must
    // not be run after the page is gone.
    colorDialog = [this](const QColor &current, const QString &title) {
        return QColorDialog::getColor(current, m_window.dialogParent(), title);
    };
    saveFileDialog = [this](const FileDialogRequest &r) { return fileDialog(m_window.dialogParent(), r, true); };
    openFileDialog = [this](const FileDialogRequest &r) { return fileDialog(m_window.dialogParent(), r, false); };
}

void ColorPage::connectHandlers()
{
    // Saving and loading meet the file system: like every handler, they run
    // inside the window's error routine.
    const auto guarded = [this](auto work) { return [this, work] { runGuarded(m_window, work); }; };
    // The dialog parent is the context object, so these connections end with it. The page is no
    // QObject and Qt does not disconnect it, so it has to live as long as clicks can arrive.
    for (int i = 0; i < kColorRoleCount; ++i)
        QObject::connect(m_buttons[size_t(i)], &QPushButton::clicked, m_window.dialogParent(),
                         guarded([this, i] { ColorButtonClick(ColorRole(i)); }));
    const Controls *ui = &m_c;
    QObject::connect(ui->btnColorsReset, &QPushButton::clicked, m_window.dialogParent(),
                     guarded([this] { btnColorsResetClick(); }));
    QObject::connect(ui->btnColorsSave, &QPushButton::clicked, m_window.dialogParent(),
                     guarded([this] { btnColorsSaveClick(); }));
    QObject::connect(ui->btnColorsLoad, &QPushButton::clicked, m_window.dialogParent(),
                     guarded([this] { btnColorsLoadClick(); }));
}

LclColor ColorPage::color(ColorRole role) const
{
    return buttonLclColor(button(role));
}

QColor ColorPage::colorOf(ColorRole role) const
{
    return buttonColor(button(role));
}

QColor ColorPage::buttonFace() const
{
    return m_window.dialogParent()->palette().color(QPalette::Button);
}

void ColorPage::setColor(ColorRole role, LclColor c)
{
    // An unchanged colour stores nothing. Callers that need the scheme stored in any case must do
    // it themselves, as btnColorsResetClick does.
    if (color(role) == c)
        return;
    // The button has to hold the new colour before the handler runs, because the handler builds
    // the stored text from the buttons.
    setButtonLclColor(button(role), c);
    ColorButton1ColorChanged();
}

void ColorPage::ColorButtonClick(ColorRole role)
{
    // QColorDialog returns an invalid colour when it is cancelled; the button then keeps its
    // colour.
    const QColor chosen = colorDialog(toQColor(color(role)), button(role)->text());
    if (chosen.isValid())
        setColor(role, toLclColor(chosen));
}

ColorScheme ColorPage::scheme() const
{
    ColorScheme s{};
    for (int i = 0; i < kColorRoleCount; ++i)
        s[size_t(i)] = color(ColorRole(i));
    return s;
}

QString ColorPage::BuildColorMatrix() const
{
    return buildColorMatrix(scheme());
}

// If 3 of the 20 colours differ, the scheme is stored 3 times, first as mixtures of old and new,
// and the last store holds the complete new scheme. A scheme equal to the shown one stores
// nothing.
void ColorPage::setScheme(const ColorScheme &scheme)
{
    // Button by button: every changed colour stores the scheme as it then is.
    for (int i = 0; i < kColorRoleCount; ++i)
        setColor(ColorRole(i), scheme[size_t(i)]);
}

bool ColorPage::ApplyColorMatrix(const QString &text)
{
    // The whole text is parsed before a button is touched, so a refused text cannot leave a
    // half-changed scheme.
    const ColorMatrixParse parsed = parseColorMatrix(text);
    switch (parsed.outcome) {
    case ColorMatrixParse::Outcome::TooFewItems:
        return false;
    // badIndex counts from 0 and the message from 1: index 4 is reported as colour 5.
    case ColorMatrixParse::Outcome::BadItem: {
        const QString message =
            res::msgnocolor + QString::number(parsed.badIndex + 1) + QStringLiteral(": ") + parsed.badItem;
        m_window.protocol(message);
        m_window.setStatusText(2, message);
        return false;
    }
    case ColorMatrixParse::Outcome::Applied:
        break;
    }
    setScheme(parsed.colors);
    return true;
}

void ColorPage::ColorButton1ColorChanged()
{
    m_store.setValue(key::clMatrix, BuildColorMatrix());
}

void ColorPage::btnColorsResetClick()
{
    setScheme(defaultColorScheme());
    // Stored once more because setScheme writes nothing when the buttons already show the
    // defaults; after a reset the store holds the default scheme either way.
    m_store.setValue(key::clMatrix, BuildColorMatrix());
}

void ColorPage::btnColorsSaveClick()
{
    // One reading of the clock serves both the file's lines and the proposed file name, so the two
    // agree however long the dialog stays open.
    const suite::DateTime now = suite::fromQDateTime(m_window.now());
    // Built before the dialog opens: the time stamp is the moment of the click.
    const QStringList lines = colorSchemeFileLines(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                                   kVersionText, res::capbb14, now, scheme());
    QString directory = QCoreApplication::applicationDirPath();
    // The program's own directory may be read-only for the user; the home directory is then
    // proposed instead.
    if (!QFileInfo(directory).isWritable())
        directory = QDir::homePath();
    // The last value is the preselected filter, counted from 0: 1 picks the ColorMatrix entry, the
    // second of the three.
    const FileDialogRequest request{
        res::capbb14 + QStringLiteral("..."),
        directory,
        proposedColorSchemeFileName(now),
        {QStringLiteral("PNG (*.png)"), QStringLiteral("ColorMatrix (*.clm)"), QStringLiteral("alle Dateien (*)")},
        1};
    const QString path = saveFileDialog(request);
    if (path.isEmpty())
        return;
    suite::writeTextLines(path, lines);
}

void ColorPage::btnColorsLoadClick()
{
    const FileDialogRequest request{res::capbb13 + QStringLiteral("..."),
                                    QCoreApplication::applicationDirPath(),
                                    QString(),
                                    {QStringLiteral("Backup-Dateien (*.csv)"), QStringLiteral("ColorMartix (*.clm)"),
                                     QStringLiteral("alle Dateien (*)")},
                                    1};
    const QString path = openFileDialog(request);
    if (path.isEmpty())
        return;
    // A file without a scheme line leaves the buttons and the stored scheme as they are.
    if (const std::optional<QString> line = findColorSchemeLine(suite::readTextLines(path)))
        ApplyColorMatrix(*line);
}
