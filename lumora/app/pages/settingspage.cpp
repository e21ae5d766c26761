/*
 * Carries settings between a key/value store and the widgets of a settings page. readSettingsFile
 * fills the store, restoreStoredValues and then restoreRemainingValues put its values into the
 * widgets, the change handlers write a widget's value back under its key, and writeSettingsFile
 * saves the store at the end. connectHandlers has to run before the restore, because a value that
 * differs from what a widget shows reaches its handler through the Qt signal alone. The
 * PlantSettings getters read the widgets and not the store, so they give the stored settings only
 * once the restore is done.
 */
#include "settingspage.h"

#include "colorpage.h"
#include "errorreport.h"
#include "model.h"
#include "radiogroup.h"
#include "settingskeys.h"
#include "settingsrules.h"
#include "settingsstore.h"
#include "texts.h"
#include "windowservices.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTimer>
#include <QToolButton>

#include <climits>

using namespace lumora;

namespace {

// The row of the target-weight grid that holds the 12 weights.
constexpr int kWeightRow = 1;

// Names of the session properties shared by readSettingsFile and writeSettingsFile. A renamed one
// no longer finds what was saved under the old name, and the window then opens with its default
// size or state.
const QString kWindowState = QStringLiteral("WindowState");
const QString kHeight = QStringLiteral("Height");
const QString kWidth = QStringLiteral("Width");

// Putting a value into a control runs its change handler as a user's change
// would. Qt signals only a change, so an equal value runs the handler here.
void putText(QLineEdit *edit, const QString &text, const std::function<void()> &handler)
{
    // An empty stored text put into an empty edit shows the need for this branch: setText would
    // emit nothing, and whatever else the handler does, such as enabling a button or setting a
    // label, would not happen. Just one of the two branches runs, so the handler is not run twice.
    if (edit->text() == text) {
        if (handler)
            handler();
    } else {
        edit->setText(text);
    }
}

// A null handler is allowed and skipped; restoreStoredValues passes one for cbPassivFTP.
void putChecked(QCheckBox *box, bool on, const std::function<void()> &handler)
{
    if (box->isChecked() == on) {
        if (handler)
            handler();
    } else {
        box->setChecked(on);
    }
}

// Serves spin boxes and sliders alike; the control needs value, minimum, maximum and setValue.
template <class Control>
void putValue(Control *control, int value, const std::function<void()> &handler)
{
    // The value is clamped before the comparison because setValue clamps too. With the range 10 to
    // 6000, a control showing 10 and a stored 5, setValue(5) would leave 10 in place and emit
    // nothing. Comparing with the clamped 10 runs the handler instead, which writes 10 over the
    // stored 5.
    if (control->value() == qBound(control->minimum(), value, control->maximum())) {
        if (handler)
            handler();
    } else {
        control->setValue(value);
    }
}

// A QTableWidget has no item for a cell that was not filled yet, so item() can return null. The
// new item belongs to the grid after setItem and must not be deleted here.
QTableWidgetItem *gridCell(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    return item;
}

void setGridWeights(QTableWidget *grid, const QStringList &cells)
{
    // Each setText would otherwise emit cellChanged and run StringGrid1Click, which stores the
    // whole row, so the store would take rows made half of old and half of new weights. The
    // blocker ends with the function; a caller that wants the row stored has to do it itself.
    const QSignalBlocker blocker(grid);
    for (int c = 0; c < 12 && c < cells.size(); ++c)
        gridCell(grid, kWeightRow, c)->setText(cells[c]);
}

} // namespace

// Keeps a copy of the widget pointers and uses them without null tests, so the struct has to be
// filled before the page is built. The widgets are not owned here. No handler is connected yet, so
// the ranges and start contents set below do not reach the store.
SettingsPage::SettingsPage(WindowServices &window, suite::SettingsStore &store, const lumora::DataModel &model,
                           const Controls &controls, const ColorPage::Controls &colorControls)
    : m_window(window), m_store(store), m_model(model), m_c(controls),
      m_colors(std::make_unique<ColorPage>(window, store, colorControls))
{
    const Controls *ui = &m_c;
    // Ranges of the window's design; the three that it leaves open are
    // bounded where the value would no longer fit: the reload timer counts
    // milliseconds in 32 bits, and the FTP timeout's hint asks 1 to 30 s.
    ui->TrackBar1->setRange(1, 10);
    ui->TrackBar2->setRange(1, 20);
    ui->speArchPeriod->setRange(10, 6000);
    ui->spePeriod->setRange(0, kLongestReloadPeriod);
    ui->SpinEdit4->setRange(1, 30);
    ui->edHTMLzeile->setRange(0, INT_MAX);

    // The design's contents of the controls whose stored value may be
    // ignored at start: the default target weights and string peaks.
    const auto weights = targetWeightCells(m_store.definition(key::Sollertrag).defaultValue);
    // Row and columns have to exist before the weights go in, because the grid does not accept an
    // item outside its size. A grid that is already larger keeps its size.
    if (ui->StringGrid1->rowCount() <= kWeightRow)
        ui->StringGrid1->setRowCount(kWeightRow + 1);
    if (ui->StringGrid1->columnCount() < 12)
        ui->StringGrid1->setColumnCount(12);
    // The result is dereferenced without a test, so the default in the store's definition has to
    // be a complete weight list. The user's stored text carries no such promise, and
    // restoreRemainingValues tests it.
    setGridWeights(ui->StringGrid1, *weights);
    // The month names stand in the header; the rows above the weights are
    // the old grid's title rows and stay out of sight, and the 12 months
    // share the width so that the whole year shows at once.
    for (int r = 0; r < kWeightRow; ++r)
        ui->StringGrid1->setRowHidden(r, true);
    ui->StringGrid1->verticalHeader()->hide();
    ui->StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A peak that is missing from the stored text leaves its edit untouched in
    // restoreRemainingValues, so the 0 set here stays.
    for (QLineEdit *e : {ui->LabeledEdit17, ui->LabeledEdit18, ui->LabeledEdit19}) {
        const QSignalBlocker blocker(e);
        e->setText(QStringLiteral("0"));
    }

    // The password edits show "*" for every character.
    for (QLineEdit *e : {ui->edPasw, ui->edHTMLpasw}) {
        e->setEchoMode(QLineEdit::Password);
        // 42 is the character code of the asterisk. The style sheet sets just the mask character;
        // whether the mask is shown depends on the echo mode, so the two show-password boxes need
        // to switch nothing else.
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }

    // Both dialogs return an empty string when the user cancels, and the button handlers take that
    // as "leave the edit alone". A function put in their place has to keep to this.
    chooseDirectory = [this](const QString &title, const QString &start) {
        return QFileDialog::getExistingDirectory(m_window.dialogParent(), title, start);
    };
    chooseHtmlFile = [this](const QString &title, const QString &start) {
        return QFileDialog::getOpenFileName(m_window.dialogParent(), title, start);
    };
}

SettingsPage::~SettingsPage() = default;

// Call this once: a second call would connect every handler twice. The window is the context
// object, so the connections end with the window and not with the page. The page is captured as a
// plain pointer and must live as long as its widgets can send signals.
void SettingsPage::connectHandlers()
{
    const Controls *ui = &m_c;
    QObject *f = m_window.dialogParent();
    SettingsPage *page = this;
    // The signal's argument is dropped and the handler reads its widget itself. That lets the same
    // handler serve the signal here and the direct call from the put helpers.
    const auto onText = [f, page](QLineEdit *e, void (SettingsPage::*handler)()) {
        QObject::connect(e, &QLineEdit::textChanged, f,
                         [page, handler] { runGuarded(page->m_window, [&] { (page->*handler)(); }); });
    };
    const auto onCheck = [f, page](QCheckBox *b, void (SettingsPage::*handler)()) {
        QObject::connect(b, &QCheckBox::toggled, f,
                         [page, handler] { runGuarded(page->m_window, [&] { (page->*handler)(); }); });
    };
    const auto onSpin = [f, page](QSpinBox *s, void (SettingsPage::*handler)()) {
        QObject::connect(s, &QSpinBox::valueChanged, f,
                         [page, handler] { runGuarded(page->m_window, [&] { (page->*handler)(); }); });
    };
    const auto onSlider = [f, page](QSlider *s, void (SettingsPage::*handler)()) {
        QObject::connect(s, &QSlider::valueChanged, f,
                         [page, handler] { runGuarded(page->m_window, [&] { (page->*handler)(); }); });
    };

    onText(ui->deLocal, &SettingsPage::deLocalChange);
    onText(ui->deServer, &SettingsPage::deServerChange);
    onText(ui->edFilter, &SettingsPage::edFilterChange);
    onText(ui->edPeak, &SettingsPage::edPeakChange);
    onText(ui->edSpezJE, &SettingsPage::edSpezJEChange);
    onText(ui->edVerg, &SettingsPage::edVergChange);
    onText(ui->edMinPower, &SettingsPage::edMinPowerChange);
    onText(ui->edServerName, &SettingsPage::edServerNameChange);
    onText(ui->edUser, &SettingsPage::edUserChange);
    onText(ui->edPasw, &SettingsPage::edPaswChange);
    onText(ui->edFolder, &SettingsPage::edFolderChange);
    onText(ui->edHTMLserver, &SettingsPage::edHTMLserverChange);
    onText(ui->edHTMLuser, &SettingsPage::edHTMLuserChange);
    onText(ui->edHTMLpasw, &SettingsPage::edHTMLpaswChange);
    onText(ui->edHTMLfolder, &SettingsPage::edHTMLfolderChange);
    onText(ui->edHTMLfile, &SettingsPage::edHTMLfileChange);
    onText(ui->edEuro, &SettingsPage::edEuroChange);
    onText(ui->edKorrFak, &SettingsPage::edKorrFakChange);
    // The three edits share one handler because their texts are stored together under one key.
    for (QLineEdit *e : {ui->LabeledEdit17, ui->LabeledEdit18, ui->LabeledEdit19})
        onText(e, &SettingsPage::LabeledEdit17Change);

    onCheck(ui->CheckBox1, &SettingsPage::CheckBox1Change);
    onCheck(ui->cbActFTP, &SettingsPage::cbActFTPChange);
    onCheck(ui->cbActFTPhtml, &SettingsPage::cbActFTPhtmlChange);
    onCheck(ui->cbSameAccount, &SettingsPage::cbSameAccountChange);
    onCheck(ui->cbPassShow, &SettingsPage::cbPassShowChange);
    onCheck(ui->cbPassShowHTML, &SettingsPage::cbPassShowHTMLChange);
    onCheck(ui->CheckBox7, &SettingsPage::CheckBox7Change);
    onCheck(ui->CheckBox8, &SettingsPage::CheckBox8Change);
    onCheck(ui->CheckBox10, &SettingsPage::CheckBox10Change);
    onCheck(ui->CheckBox12, &SettingsPage::CheckBox12Change);
    onCheck(ui->CheckBox13, &SettingsPage::CheckBox13Change);
    onCheck(ui->cbxSommerzeit, &SettingsPage::cbxSommerzeitChange);

    onSpin(ui->edHTMLzeile, &SettingsPage::edHTMLzeileChange);
    onSpin(ui->speArchPeriod, &SettingsPage::speArchPeriodChange);
    onSpin(ui->spePeriod, &SettingsPage::spePeriodChange);
    onSlider(ui->TrackBar1, &SettingsPage::TrackBar1Change);
    onSlider(ui->TrackBar2, &SettingsPage::TrackBar2Change);

    // The grid stores its weights when it is clicked and whenever a cell has
    // been edited.
    QObject::connect(ui->StringGrid1, &QTableWidget::cellClicked, f,
                     [page] { runGuarded(page->m_window, [page] { page->StringGrid1Click(); }); });
    // cellChanged also fires when the program sets a cell's text, not just after typing;
    // setGridWeights therefore blocks the grid's signals.
    QObject::connect(ui->StringGrid1, &QTableWidget::cellChanged, f,
                     [page] { runGuarded(page->m_window, [page] { page->StringGrid1Click(); }); });

    QObject::connect(ui->deLocalButton, &QToolButton::clicked, f,
                     [page] { runGuarded(page->m_window, [page] { page->deLocalButtonClick(); }); });
    QObject::connect(ui->deServerButton, &QToolButton::clicked, f,
                     [page] { runGuarded(page->m_window, [page] { page->deServerButtonClick(); }); });

    m_colors->connectHandlers();
}

// ---------------------------------------------------------------------------
// The settings file
// ---------------------------------------------------------------------------

void SettingsPage::readSettingsFile()
{
    suite::SettingsStore &store = m_store;
    store.setKeyString(settingsKeyString());
    // The assignment drops the lines of an earlier read. The notice about the missing key is
    // appended after the lines from load, and restoreStoredValues shows them in that order.
    m_pendingProtocol = store.load();
    if (!store.hasKeyString())
        m_pendingProtocol << QStringLiteral("No settings key (\"%1\" or LUMORA_SETTINGS_KEY): account names and "
                                            "passwords are not saved.")
                                 .arg(settingsKeyFilePath());

    // toInt reports false for an empty or non-numeric property. Both numbers have to be valid and
    // positive: a Width of "1200" with an empty Height leaves the window's size as it is, rather
    // than mixing a stored side with a current one.
    bool okWidth = false, okHeight = false;
    const int width = store.sessionProperty(kWidth).toInt(&okWidth);
    const int height = store.sessionProperty(kHeight).toInt(&okHeight);
    if (okWidth && okHeight && width > 0 && height > 0)
        m_window.dialogParent()->resize(width, height);
    // A window closed minimised opens normal: a program started into the
    // task bar looks as if it had not started.
    const QString state = store.sessionProperty(kWindowState);
    QWidget *window = m_window.dialogParent();
    // The stored size was set first, so it becomes the size that the window returns to when it
    // leaves the maximised or full-screen state. The flag is added to the present state instead of
    // replacing it. The values "0" and "1", and a missing property, change nothing.
    if (state == QStringLiteral("2"))
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    else if (state == QStringLiteral("3"))
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
}

// Puts the window's state and size into the store before save, since what is set after save would
// miss the file.
void SettingsPage::writeSettingsFile()
{
    suite::SettingsStore &store = m_store;
    const QWidget *window = m_window.dialogParent();
    const Qt::WindowStates state = window->windowState();
    // The flags can be set together, so the order of the tests decides. A window that was
    // maximised and then minimised carries both flags, gets "2" and opens maximised next time; "1"
    // is left for a window that was minimised from its normal state.
    QString stateText = QStringLiteral("0");
    if (state & Qt::WindowFullScreen)
        stateText = QStringLiteral("3");
    else if (state & Qt::WindowMaximized)
        stateText = QStringLiteral("2");
    else if (state & Qt::WindowMinimized)
        stateText = QStringLiteral("1");
    // normalGeometry is the size outside the maximised and full-screen states. A window of 1200 x
    // 800 maximised to 1920 x 1080 thus stores 1200 and 800 beside the state "2". Where Qt gives
    // no valid normal geometry, the present one is used.
    const QRect normal = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    store.setSessionProperty(kWindowState, stateText);
    store.setSessionProperty(kHeight, QString::number(normal.height()));
    store.setSessionProperty(kWidth, QString::number(normal.width()));

    const QStringList lines = store.save();
    for (const QString &line : lines) {
        m_window.protocol(line);
        // The window is closing: the protocol may not be seen any more.
        qWarning().noquote() << line;
    }
}

// ---------------------------------------------------------------------------
// The restore block of the set-up
// ---------------------------------------------------------------------------

void SettingsPage::restoreStoredValues()
{
    const Controls *ui = &m_c;
    suite::SettingsStore &s = m_store;
    for (const QString &line : m_pendingProtocol)
        m_window.protocol(line);
    // Cleared so that another call does not show the same lines again.
    m_pendingProtocol.clear();

    // Binds a member handler to this page in the form that the put helpers take.
    const auto h = [this](void (SettingsPage::*handler)()) {
        return std::function<void()>([this, handler] { (this->*handler)(); });
    };

    // 1.
    putText(ui->deLocal, s.value(key::DatawarehouseRoot), h(&SettingsPage::deLocalChange));
    // deServerChange takes the start directory of the file dialog from deLocal, so deLocal has to
    // be filled before this line.
    putText(ui->deServer, s.value(key::ProtHTMDat), h(&SettingsPage::deServerChange));
    putValue(ui->edHTMLzeile, s.intValue(key::ProtHTMZeiNr), h(&SettingsPage::edHTMLzeileChange));

    // 2. Texts.
    putText(ui->edFilter, s.value(key::FileFilter), h(&SettingsPage::edFilterChange));
    putText(ui->edPeak, s.value(key::PeakLeistungAnlage), h(&SettingsPage::edPeakChange));
    putText(ui->edSpezJE, s.value(key::SpezJErtragSoll), h(&SettingsPage::edSpezJEChange));
    putText(ui->edVerg, s.value(key::EEG_Verguetung), h(&SettingsPage::edVergChange));
    putText(ui->edMinPower, s.value(key::SchwellwertLeistung), h(&SettingsPage::edMinPowerChange));
    putText(ui->edServerName, s.value(key::FTP_DWserver), h(&SettingsPage::edServerNameChange));
    putText(ui->edUser, s.value(key::FTP_DWaccount), h(&SettingsPage::edUserChange));
    putText(ui->edPasw, s.value(key::FTP_DWpsw), h(&SettingsPage::edPaswChange));
    putText(ui->edFolder, s.value(key::FTP_DWpath), h(&SettingsPage::edFolderChange));
    putText(ui->edHTMLserver, s.value(key::FTP_HPserver), h(&SettingsPage::edHTMLserverChange));
    putText(ui->edHTMLuser, s.value(key::FTP_HPaccount), h(&SettingsPage::edHTMLuserChange));
    putText(ui->edHTMLpasw, s.value(key::FTP_HPpsw), h(&SettingsPage::edHTMLpaswChange));
    putText(ui->edHTMLfolder, s.value(key::FTP_HPpath), h(&SettingsPage::edHTMLfolderChange));
    // Filling deServer in step 1 has already stored the name derived from the HTML path under this
    // key, so the value read here is that name and not the one loaded from the file.
    putText(ui->edHTMLfile, s.value(key::FTP_HTMLfile), h(&SettingsPage::edHTMLfileChange));
    putText(ui->edEuro, s.value(key::CurrStr), h(&SettingsPage::edEuroChange));
    putText(ui->edKorrFak, s.value(key::KorrE), h(&SettingsPage::edKorrFakChange));

    // 3. Booleans. FTP_single checked copies the datawarehouse account of
    // step 2 into the homepage fields.
    putChecked(ui->CheckBox1, s.boolValue(key::JSDateienAnlegen), h(&SettingsPage::CheckBox1Change));
    putChecked(ui->cbActFTP, s.boolValue(key::FTP_DWakt), h(&SettingsPage::cbActFTPChange));
    putChecked(ui->cbActFTPhtml, s.boolValue(key::FTP_HPakt), h(&SettingsPage::cbActFTPhtmlChange));
    putChecked(ui->cbSameAccount, s.boolValue(key::FTP_single), h(&SettingsPage::cbSameAccountChange));
    putChecked(ui->CheckBox7, s.boolValue(key::JNormiert), h(&SettingsPage::CheckBox7Change));
    putChecked(ui->CheckBox10, s.boolValue(key::MNormiert), h(&SettingsPage::CheckBox10Change));
    putChecked(ui->CheckBox12, s.boolValue(key::NoFileList), h(&SettingsPage::CheckBox12Change));
    putChecked(ui->CheckBox13, s.boolValue(key::NoReduction), h(&SettingsPage::CheckBox13Change));
    putChecked(ui->cbxSommerzeit, s.boolValue(key::NoDST), h(&SettingsPage::cbxSommerzeitChange));
    putChecked(ui->CheckBox8, s.boolValue(key::ShowStrings), h(&SettingsPage::CheckBox8Change));
    // Its handler belongs to the FTP page; an unchanged box needs no store.
    putChecked(ui->cbPassivFTP, s.boolValue(key::FTPpasv), nullptr);

    // 4. Integers. Radio groups run their click handlers themselves when
    // their index changes.
    putValue(ui->speArchPeriod, s.intValue(key::ToArchive), h(&SettingsPage::speArchPeriodChange));
    putValue(ui->spePeriod, s.intValue(key::AutoReload), h(&SettingsPage::spePeriodChange));
    ui->RadioGroup4->setItemIndex(s.intValue(key::PGlY));
    ui->RadioGroup5->setItemIndex(s.intValue(key::PGrY));
    ui->RadioGroup6->setItemIndex(s.intValue(key::InverterType));
    // No handler is passed because connectHandlers attaches none to this spin box.
    putValue(ui->SpinEdit4, s.intValue(key::FTPReadTimeout), nullptr);

    // 5. The tariff's label and hint (the FTP client's options, the restore
    // button and the money labels follow in the set-up).
    edEuroChange();
    ui->edVerg->setToolTip(res::hnteegv);
}

// Has to follow restoreStoredValues: the last step reads cbSameAccount, which is restored there.
void SettingsPage::restoreRemainingValues()
{
    const Controls *ui = &m_c;
    suite::SettingsStore &s = m_store;

    // 7. Lists; a list too short keeps what its controls show.
    if (const auto cells = targetWeightCells(s.value(key::Sollertrag)))
        setGridWeights(ui->StringGrid1, *cells);
    // The namespace is needed: without it the name would find the member function stringPeakTexts,
    // which takes no argument and reads the edits. An entry is empty where the stored text gives
    // no peak for that string.
    const auto peaks = lumora::stringPeakTexts(s.value(key::PeakString));
    QLineEdit *peakEdits[3] = {ui->LabeledEdit17, ui->LabeledEdit18, ui->LabeledEdit19};
    // Each pass runs LabeledEdit17Change, which stores the texts of all three edits. With 0, 0, 0
    // shown and 10, 20, 30 stored, the store holds 10, 0, 0 after the first pass and is complete
    // again after the third. This does no harm because peaks was taken from the store before the
    // loop.
    for (int i = 0; i < 3; ++i)
        if (peaks[size_t(i)])
            putText(peakEdits[i], *peaks[size_t(i)], [this] { LabeledEdit17Change(); });
    m_colors->ApplyColorMatrix(s.value(key::clMatrix));

    // 8.
    putValue(ui->TrackBar1, s.intValue(key::Histogrammerzeugung), [this] { TrackBar1Change(); });
    putValue(ui->TrackBar2, s.intValue(key::Smooth), [this] { TrackBar2Change(); });
    // The start view also depends on the histogram step, read from the slider, so TrackBar1 has to
    // be restored before this line.
    ui->rgAuswertung->setItemIndex(startStatisticsView(s.intValue(key::LastEval), ui->TrackBar1->value()));

    // 10. The homepage account follows cbSameAccount (the values are not
    // copied here).
    const bool own = !ui->cbSameAccount->isChecked();
    // The casts give the braced list one element type; a check box pointer and line edit pointers
    // have no common type that the loop could deduce. The folder edit is not in the list and stays
    // enabled.
    for (QWidget *w : {static_cast<QWidget *>(ui->cbPassShowHTML), static_cast<QWidget *>(ui->edHTMLserver),
                       static_cast<QWidget *>(ui->edHTMLuser), static_cast<QWidget *>(ui->edHTMLpasw)})
        w->setEnabled(own);
}

// ---------------------------------------------------------------------------
// Change handlers
// ---------------------------------------------------------------------------

void SettingsPage::storeText(const QString &key, const QString &text)
{
    m_store.setValue(key, text);
}
void SettingsPage::storeBool(const QString &key, bool on)
{
    m_store.setBoolValue(key, on);
}
void SettingsPage::storeInt(const QString &key, int value)
{
    m_store.setIntValue(key, value);
}

void SettingsPage::TrackBar1Change()
{
    storeInt(key::Histogrammerzeugung, m_c.TrackBar1->value());
}
void SettingsPage::TrackBar2Change()
{
    storeInt(key::Smooth, m_c.TrackBar2->value());
}
// textChanged fires at each keystroke, so the store takes half-typed texts too and holds the final
// one after the last key. The text goes in as typed, without a check; the same holds for the other
// handlers that store a single text.
void SettingsPage::edFilterChange()
{
    storeText(key::FileFilter, m_c.edFilter->text());
}
void SettingsPage::edPeakChange()
{
    storeText(key::PeakLeistungAnlage, m_c.edPeak->text());
}
void SettingsPage::edSpezJEChange()
{
    storeText(key::SpezJErtragSoll, m_c.edSpezJE->text());
}
void SettingsPage::edVergChange()
{
    storeText(key::EEG_Verguetung, m_c.edVerg->text());
}
void SettingsPage::edMinPowerChange()
{
    storeText(key::SchwellwertLeistung, m_c.edMinPower->text());
}
void SettingsPage::edServerNameChange()
{
    storeText(key::FTP_DWserver, m_c.edServerName->text());
}
void SettingsPage::edUserChange()
{
    storeText(key::FTP_DWaccount, m_c.edUser->text());
}
void SettingsPage::edPaswChange()
{
    storeText(key::FTP_DWpsw, m_c.edPasw->text());
}
void SettingsPage::edFolderChange()
{
    storeText(key::FTP_DWpath, m_c.edFolder->text());
}
void SettingsPage::edHTMLserverChange()
{
    storeText(key::FTP_HPserver, m_c.edHTMLserver->text());
}
void SettingsPage::edHTMLuserChange()
{
    storeText(key::FTP_HPaccount, m_c.edHTMLuser->text());
}
void SettingsPage::edHTMLpaswChange()
{
    storeText(key::FTP_HPpsw, m_c.edHTMLpasw->text());
}
void SettingsPage::edHTMLfolderChange()
{
    storeText(key::FTP_HPpath, m_c.edHTMLfolder->text());
}
// Also runs when deServerChange derives a new name, which is how that name gets into the store.
void SettingsPage::edHTMLfileChange()
{
    storeText(key::FTP_HTMLfile, m_c.edHTMLfile->text());
}
void SettingsPage::edKorrFakChange()
{
    storeText(key::KorrE, m_c.edKorrFak->text());
}
void SettingsPage::edHTMLzeileChange()
{
    storeInt(key::ProtHTMZeiNr, m_c.edHTMLzeile->value());
}
void SettingsPage::speArchPeriodChange()
{
    storeInt(key::ToArchive, m_c.speArchPeriod->value());
}
void SettingsPage::cbActFTPChange()
{
    storeBool(key::FTP_DWakt, m_c.cbActFTP->isChecked());
}
void SettingsPage::cbActFTPhtmlChange()
{
    storeBool(key::FTP_HPakt, m_c.cbActFTPhtml->isChecked());
}
// The tick is stored without inversion: a checked box means true under NoDST and true from
// noDaylightSaving.
void SettingsPage::cbxSommerzeitChange()
{
    storeBool(key::NoDST, m_c.cbxSommerzeit->isChecked());
}
void SettingsPage::CheckBox12Change()
{
    storeBool(key::NoFileList, m_c.CheckBox12->isChecked());
}
void SettingsPage::CheckBox13Change()
{
    storeBool(key::NoReduction, m_c.CheckBox13->isChecked());
}

void SettingsPage::deLocalChange()
{
    // btnEinlesen is enabled only while the text names an existing directory, so it can switch on
    // and off during typing: on at "/data", off at "/data/p", on again at "/data/pv" if that
    // exists. The disk is asked when the text changes, not when a directory appears or vanishes
    // later.
    const QString dir = m_c.deLocal->text();
    storeText(key::DatawarehouseRoot, dir);
    m_c.btnEinlesen->setEnabled(!dir.isEmpty() && QFileInfo(dir).isDir());
}

void SettingsPage::deServerChange()
{
    const Controls *ui = &m_c;
    // Every change of the path sets the dialog's start back to the data directory, so the next
    // dialog opens there and not beside the HTML file chosen last.
    deServerInitialDir = ui->deLocal->text();
    const QString path = ui->deServer->text();
    storeText(key::ProtHTMDat, path);
    // The remote HTML file always has the local file's name.
    const QString remote = htmlRemoteFileName(path);
    // putText stores the name even when the edit already shows it, which a plain setText would not
    // do.
    putText(ui->edHTMLfile, remote, [this] { edHTMLfileChange(); });
}

void SettingsPage::CheckBox1Change()
{
    const Controls *ui = &m_c;
    storeBool(key::JSDateienAnlegen, ui->CheckBox1->isChecked());
    // Ticking the box fills an empty HTML path with the data directory; a path that is already
    // there is kept. deServerChange then stores the path and derives the remote name. If the data
    // directory is empty as well, both texts are equal and putText calls deServerChange directly.
    if (ui->CheckBox1->isChecked() && ui->deServer->text().isEmpty()) {
        deServerInitialDir = ui->deLocal->text();
        putText(ui->deServer, ui->deLocal->text(), [this] { deServerChange(); });
    }
}

void SettingsPage::spePeriodChange()
{
    // The period is stored in every case, but the timer is armed only for a positive period with
    // data loaded. armReloadPeriod is called without a test for an empty function, so it has to be
    // set before RawData holds anything.
    const int minutes = m_c.spePeriod->value();
    storeInt(key::AutoReload, minutes);
    // 0 does not stop a running timer: the timer does not re-arm itself when
    // it next fires.
    if (minutes > 0 && !m_model.RawData.isEmpty())
        armReloadPeriod(minutes);
}

void SettingsPage::StringGrid1Click()
{
    // The list gets 12 entries whatever the grid holds. A cell without an item gives an empty
    // text, because leaving it out would move the weights after it to the wrong month.
    QTableWidget *grid = m_c.StringGrid1;
    QStringList cells;
    for (int c = 0; c < 12; ++c) {
        const QTableWidgetItem *item = grid->item(kWeightRow, c);
        cells << (item ? item->text() : QString());
    }
    storeText(key::Sollertrag, buildTargetWeights(cells));
}

// Stores the three peaks as one text, whichever of the edits changed.
void SettingsPage::LabeledEdit17Change()
{
    const Controls *ui = &m_c;
    storeText(key::PeakString,
              buildStringPeaks(ui->LabeledEdit17->text(), ui->LabeledEdit18->text(), ui->LabeledEdit19->text()));
}

// Makes the homepage account a copy of the datawarehouse account while the box is checked. Server,
// user and password are copied; the homepage folder stays separate. Unticking copies nothing back:
// the fields keep the copied texts and can be edited again.
void SettingsPage::cbSameAccountChange()
{
    const Controls *ui = &m_c;
    const bool same = ui->cbSameAccount->isChecked();
    storeBool(key::FTP_single, same);
    if (same) {
        // The password is masked before it is copied, because the show box is disabled below and
        // the user could not hide the password afterwards. The three copies go through putText so
        // that their handlers store them under the homepage keys.
        putChecked(ui->cbPassShowHTML, false, [this] { cbPassShowHTMLChange(); });
        putText(ui->edHTMLserver, ui->edServerName->text(), [this] { edHTMLserverChange(); });
        putText(ui->edHTMLuser, ui->edUser->text(), [this] { edHTMLuserChange(); });
        putText(ui->edHTMLpasw, ui->edPasw->text(), [this] { edHTMLpaswChange(); });
    }
    for (QWidget *w : {static_cast<QWidget *>(ui->cbPassShowHTML), static_cast<QWidget *>(ui->edHTMLserver),
                       static_cast<QWidget *>(ui->edHTMLuser), static_cast<QWidget *>(ui->edHTMLpasw)})
        w->setEnabled(!same);
}

// Changes the display and stores nothing, so a password is masked again at the next start.
void SettingsPage::cbPassShowChange()
{
    m_c.edPasw->setEchoMode(m_c.cbPassShow->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void SettingsPage::cbPassShowHTMLChange()
{
    m_c.edHTMLpasw->setEchoMode(m_c.cbPassShowHTML->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

// The currency "EUR" makes the label end in " [EUR/kWh]". The label follows each keystroke, and an
// empty currency leaves " [/kWh]".
void SettingsPage::edEuroChange()
{
    const QString currency = m_c.edEuro->text();
    storeText(key::CurrStr, currency);
    m_c.edVergLabel->setText(res::rseegv + QStringLiteral(" [") + currency + QStringLiteral("/kWh]"));
}

// The value is stored before the redraw, so a chart that reads the store would find the new one.
// During start the hook may still be empty; then the value is just stored.
void SettingsPage::CheckBox7Change()
{
    storeBool(key::JNormiert, m_c.CheckBox7->isChecked());
    if (drawYearChartHook)
        drawYearChartHook();
}

void SettingsPage::CheckBox10Change()
{
    storeBool(key::MNormiert, m_c.CheckBox10->isChecked());
    if (drawMonthChartHook)
        drawMonthChartHook();
}

// The value is stored in every mode, but a redraw follows only for an index below 3. At index 3 or
// above the string curves are not on show, and drawing the chart again would be wasted work.
void SettingsPage::CheckBox8Change()
{
    storeBool(key::ShowStrings, m_c.CheckBox8->isChecked());
    // Modes Ertrag, Leistung and Strings % draw the string curves.
    if (m_c.RadioGroup2->itemIndex() < 3 && drawDayChartHook)
        drawDayChartHook();
}

void SettingsPage::deLocalButtonClick()
{
    // setText is enough here: a new directory runs deLocalChange through the signal, and choosing
    // the directory already shown needs no further work.
    const QString dir = chooseDirectory(res::caplocdir, m_c.deLocal->text());
    if (!dir.isEmpty())
        m_c.deLocal->setText(dir);
}

void SettingsPage::deServerButtonClick()
{
    // The start directory is empty until deServerChange or CheckBox1Change has run with a data
    // directory set. The folder of the present file then takes its place: "/www/pv/index.html"
    // gives "/www/pv".
    QString start = deServerInitialDir;
    if (start.isEmpty())
        start = QFileInfo(m_c.deServer->text()).absolutePath();
    const QString path = chooseHtmlFile(res::caphtmlfile, start);
    if (!path.isEmpty())
        m_c.deServer->setText(path);
}

// ---------------------------------------------------------------------------
// The plant's settings for the other pages
// ---------------------------------------------------------------------------

QString SettingsPage::dataDirectory() const
{
    // The text is returned as typed and need not name an existing directory; deLocalChange checks
    // that for the button alone.
    return m_c.deLocal->text();
}

QString SettingsPage::fileFilter() const
{
    return m_c.edFilter->text();
}

int SettingsPage::inverterType() const
{
    return m_c.RadioGroup6->itemIndex();
}

QString SettingsPage::inverterTypeText() const
{
    return m_c.RadioGroup6->itemText(m_c.RadioGroup6->itemIndex());
}

bool SettingsPage::noReduction() const
{
    return m_c.CheckBox13->isChecked();
}

bool SettingsPage::noFileList() const
{
    return m_c.CheckBox12->isChecked();
}

// Minutes, from 0 to kLongestReloadPeriod; 0 means that no reload is armed.
int SettingsPage::reloadPeriod() const
{
    return m_c.spePeriod->value();
}

// Between 10 and 6000, the range set in the constructor.
int SettingsPage::archivePeriodDays() const
{
    return m_c.speArchPeriod->value();
}

QString SettingsPage::peakText() const
{
    // This getter and the other text getters for numbers return the unparsed input, so the caller
    // has to convert it and cope with empty or malformed text.
    return m_c.edPeak->text();
}

QString SettingsPage::specificYieldText() const
{
    return m_c.edSpezJE->text();
}

QString SettingsPage::tariffText() const
{
    return m_c.edVerg->text();
}

QString SettingsPage::currencyText() const
{
    return m_c.edEuro->text();
}

QString SettingsPage::correctionText() const
{
    return m_c.edKorrFak->text();
}

QString SettingsPage::minPowerText() const
{
    return m_c.edMinPower->text();
}

// Returns 12 texts in column order, with an empty one for a cell that has no item, as
// StringGrid1Click collects them. The caller can index by month without checking the size.
QStringList SettingsPage::monthWeightCells() const
{
    QStringList cells;
    for (int column = 0; column < 12; ++column) {
        const QTableWidgetItem *cell = m_c.StringGrid1->item(kWeightRow, column);
        cells.append(cell ? cell->text() : QString());
    }
    return cells;
}

// Index 0 to 2 stands for the same edits in the same order as in setStringPeakText; the two have
// to change together.
std::array<QString, 3> SettingsPage::stringPeakTexts() const
{
    return {m_c.LabeledEdit17->text(), m_c.LabeledEdit18->text(), m_c.LabeledEdit19->text()};
}

// The index has to be 0, 1 or 2, as it is used unchecked. A new text also reaches the store,
// because setText runs LabeledEdit17Change through the signal; an equal text does nothing.
void SettingsPage::setStringPeakText(int string, const QString &text)
{
    QLineEdit *const edits[3] = {m_c.LabeledEdit17, m_c.LabeledEdit18, m_c.LabeledEdit19};
    edits[string]->setText(text);
}

bool SettingsPage::showStrings() const
{
    return m_c.CheckBox8->isChecked();
}

int SettingsPage::smoothing() const
{
    return m_c.TrackBar2->value();
}

int SettingsPage::histogramStep() const
{
    return m_c.TrackBar1->value();
}

bool SettingsPage::noDaylightSaving() const
{
    return m_c.cbxSommerzeit->isChecked();
}

bool SettingsPage::writePortalFiles() const
{
    return m_c.CheckBox1->isChecked();
}

QString SettingsPage::htmlPath() const
{
    return m_c.deServer->text();
}

int SettingsPage::htmlTableLine() const
{
    return m_c.edHTMLzeile->value();
}

QString SettingsPage::htmlFileOnServer() const
{
    return m_c.edHTMLfile->text();
}

// Tells just whether the box is ticked, not whether the account fields are filled in.
bool SettingsPage::datawarehouseFtpActive() const
{
    return m_c.cbActFTP->isChecked();
}

bool SettingsPage::homepageFtpActive() const
{
    return m_c.cbActFTPhtml->isChecked();
}

lumora::FtpAccount SettingsPage::datawarehouseAccount() const
{
    // The texts are matched to the members of FtpAccount by position. All four are strings, so a
    // changed order would compile without complaint and mix up the login data.
    return {m_c.edServerName->text(), m_c.edUser->text(), m_c.edPasw->text(), m_c.edFolder->text()};
}

// With cbSameAccount checked, server, user and password are the copies made by
// cbSameAccountChange, while the folder is still the homepage's own.
lumora::FtpAccount SettingsPage::homepageAccount() const
{
    return {m_c.edHTMLserver->text(), m_c.edHTMLuser->text(), m_c.edHTMLpasw->text(), m_c.edHTMLfolder->text()};
}
