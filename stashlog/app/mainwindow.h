#pragma once

#include "settingsstore.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}

// The one window of Stashlog: data directory and file mask, the protocol of
// the last command, and the buttons to archive, save the protocol and close.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    Ui::TForm1 *form() const { return ui.get(); }
    const QStringList &protocolLines() const { return m_protocol; }
    int protocolFontSize() const;
    bool archiveRunning() const { return m_running; }

    // Asks for the file to save the protocol in, given the proposed path;
    // empty when the user cancels. A file dialog unless replaced (tests).
    using SaveFileChooser = std::function<QString(const QString &proposed)>;
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSaveFile = std::move(chooser); }
    QString proposedProtocolFile() const;

    void appendProtocol(const QString &line);
    void clearProtocol();
    // An error that ended a command: its protocol line and a message box.
    void showError(const QString &message);

public Q_SLOTS:
    void FormCreate();
    void memProtMouseWheelDown();
    void memProtMouseWheelUp();
    void ebMaskButtonClick();
    void deArchDirDblClick();
    void btnProtClick();
    void btnCloseClick();
    void btnArchClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs a handler's work inside the error routine.
    void guarded(const std::function<void()> &work);
    void chooseDirectory();
    void restoreSession();
    void saveSession();
    void setProtocolFontSize(int size);

    std::unique_ptr<Ui::TForm1> ui;
    suite::SettingsStore m_store;
    QStringList m_protocol;
    SaveFileChooser m_chooseSaveFile;
    bool m_restored = false;
    bool m_running = false;
};
