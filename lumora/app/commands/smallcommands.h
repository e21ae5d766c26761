#pragma once

#include "filedrop.h"

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QUrl>

#include <functional>

class PlantSettings;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class WindowServices;
namespace suite {
class SettingsStore;
}

// The window's small commands: files dropped onto the window, the about box
// and the three link labels (manual, homepage, update download); and the
// pictures of the buttons and the string plan.
class SmallCommands : public QObject {
    Q_OBJECT
public:
    struct Controls {
        // The window: files dropped anywhere on it count.
        QWidget *window = nullptr;
        QLabel *Label51 = nullptr;
        QLabel *Label52 = nullptr;
        QLabel *Label53 = nullptr;
        QGroupBox *GroupBox1 = nullptr;
        QPushButton *btnEinlesen = nullptr;
        QPushButton *btnClose = nullptr;
        QPushButton *btnSave = nullptr;
        QPushButton *btnLoad = nullptr;
        QToolButton *SpeedButton1 = nullptr;
        QToolButton *SpeedButton4 = nullptr;
        QToolButton *SpeedButton6 = nullptr;
        QToolButton *SpeedButton2 = nullptr;
        QToolButton *SpeedButton3 = nullptr;
        QToolButton *SpeedButton5 = nullptr;
        QPushButton *btnStarten = nullptr;
        QPushButton *btnBackup = nullptr;
        QPushButton *btnTag = nullptr;
        QPushButton *btnAbout = nullptr;
        QPushButton *btnSimu = nullptr;
        QPushButton *btnArch = nullptr;
        QPushButton *btnColorsReset = nullptr;
        QPushButton *btnColorsLoad = nullptr;
        QPushButton *btnColorsSave = nullptr;
        QPushButton *btnSaveProt = nullptr;
        QLabel *imgStrings = nullptr;
        QGroupBox *GroupBox2 = nullptr;
        QLineEdit *deLocal = nullptr;
        QToolButton *deLocalButton = nullptr;
        QLineEdit *deServer = nullptr;
        QToolButton *deServerButton = nullptr;
        QLineEdit *edFilter = nullptr;
        QLineEdit *edUser = nullptr;
    };

    SmallCommands(WindowServices &window, const suite::SettingsStore &store, const PlantSettings &settings,
                  const Controls &controls);

    // Only the first name counts; the innermost control under the drop point
    // (form coordinates) decides what it sets.
    void FormDropFiles(const QStringList &fileNames, const QPoint &position);
    lumora::DropTarget dropTargetAt(const QPoint &position) const;

    // Refreshes two enable states and shows the about box.
    void GroupBox1Click();

    // Opens the label's address; a label whose address opened turns purple.
    void LinkLabelClick(QLabel *label);
    QUrl linkAddress(const QLabel *label) const;
    // The manual: the configured address, or the HTML manual beside the program.
    static QUrl manualUrl();

    // The desktop's browser and the about box, replaceable for tests.
    std::function<bool(const QUrl &url)> openUrl;
    // Shows the about text; true when the person asked for help.
    std::function<bool(const QString &text)> showAbout;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpLinkLabel(QLabel *label);
    void setUpDrops();
    void applyImages();
    bool isLinkLabel(QObject *object) const;

    WindowServices &m_window;
    const suite::SettingsStore &m_store;
    const PlantSettings &m_settings;
    Controls m_c;
    // Kept apart from the form description, which the window frees before
    // its controls.
    QLabel *m_links[3];
    QWidget *m_topBox;
};
