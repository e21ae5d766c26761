#pragma once

#include "colorpalette.h"
#include "colorscheme.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QPushButton;
class WindowServices;
namespace suite {
class SettingsStore;
}

// What a file dialog of the colour page asks for; tests answer it instead of
// a person.
struct FileDialogRequest {
    QString title;
    QString directory;
    QString fileName; // proposed name (save only)
    QStringList filters;
    int filterIndex = 0; // 0-based
};
using FileDialogFunction = std::function<QString(const FileDialogRequest &request)>;

// The colour scheme page: the 20 colour buttons whose colours the charts use,
// and the stored, reset, saved and loaded schemes.
class ColorPage : public ColorPalette {
public:
    struct Controls {
        // The colour buttons in the order of the colour roles.
        std::array<QPushButton *, lumora::kColorRoleCount> buttons{};
        QPushButton *btnColorsReset = nullptr;
        QPushButton *btnColorsSave = nullptr;
        QPushButton *btnColorsLoad = nullptr;
    };

    ColorPage(WindowServices &window, suite::SettingsStore &store, const Controls &controls);

    void connectHandlers();

    QPushButton *button(lumora::ColorRole role) const { return m_buttons[size_t(role)]; }
    lumora::LclColor color(lumora::ColorRole role) const;
    lumora::ColorScheme scheme() const;
    QColor colorOf(lumora::ColorRole role) const override;
    QColor buttonFace() const override;
    // Gives a button a new colour; a colour that differs runs
    // ColorButton1ColorChanged, as the colour dialog's choice does.
    void setColor(lumora::ColorRole role, lumora::LclColor color);

    // The scheme text of the 20 buttons' current colours.
    QString BuildColorMatrix() const;
    // Sets the 20 buttons from a scheme text of at least 20 items; each
    // changed colour stores the scheme. A text with fewer items changes
    // nothing; one whose first 20 items hold a non-colour changes nothing and
    // says so in the protocol. Returns true when the colours were applied.
    bool ApplyColorMatrix(const QString &text);

    void ColorButton1ColorChanged();
    void btnColorsResetClick();
    void btnColorsSaveClick();
    void btnColorsLoadClick();
    // A click on a colour button: the colour dialog.
    void ColorButtonClick(lumora::ColorRole role);

    // The dialogs; replaceable so that tests need no person.
    FileDialogFunction saveFileDialog;
    FileDialogFunction openFileDialog;
    std::function<QColor(const QColor &current, const QString &title)> colorDialog;

private:
    void setScheme(const lumora::ColorScheme &scheme);

    WindowServices &m_window;
    suite::SettingsStore &m_store;
    Controls m_c;
    std::array<QPushButton *, lumora::kColorRoleCount> m_buttons{};
};
