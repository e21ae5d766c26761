#pragma once

#include <QString>

class BackupCommands;
class FtpPage;
class PageNavigator;
class ProtocolHighlighter;
class QAction;
class QWidget;
class ReadingController;
class SettingsPage;
class StatisticsPage;
class WindowServices;
namespace Ui {
class TForm1;
}
namespace lumora {
struct DataModel;
}
namespace suite {
class SettingsStore;
}

// The window's set-up when it is first shown, once the settings file has
// been read: the protocol's header, the controls' texts and stored values,
// the enable states and the start page, in this order. Each step asks the
// page that owns its controls where one does.
class WindowSetup {
public:
    // What the set-up works on: the form, the window, the lists, the store
    // and the pages whose state it sets.
    struct Parts {
        Ui::TForm1 *ui = nullptr;
        QWidget *mainWindow = nullptr;
        WindowServices *window = nullptr;
        lumora::DataModel *model = nullptr;
        suite::SettingsStore *store = nullptr;
        ProtocolHighlighter *highlighter = nullptr;
        QAction *correctionItem = nullptr;
        QString *saveDialogDirectory = nullptr;
        SettingsPage *settingsPage = nullptr;
        FtpPage *ftpPage = nullptr;
        BackupCommands *backupCommands = nullptr;
        StatisticsPage *statisticsPage = nullptr;
        PageNavigator *pageNavigator = nullptr;
        ReadingController *readingController = nullptr;
    };

    explicit WindowSetup(const Parts &parts) : m_p(parts) {}

    void run();

private:
    void writeProtocolHeader();
    void resetViews();
    void restoreControls();
    void showIdentity();
    void setEnableStates();
    void choosePages();

    Parts m_p;
};
