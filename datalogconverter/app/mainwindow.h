#pragma once

#include "datalog.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;

namespace Ui {
class TForm1;
}

namespace dlconv {

// The converter's window: load a datalog, pick a day or convert all days into
// datawarehouse day files. Everything is reported in the protocol memo; the
// status bar shows the loaded datalog's inverter type and serial number.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // The file dialogs and the desktop's document opener, replaceable so that
    // the window can be driven without a person (tests).
    using OpenDialogFn = std::function<QString(QWidget *parent, const QString &title, const QString &dir)>;
    using SaveDialogFn = std::function<QString(QWidget *parent, const QString &title, const QString &proposal)>;
    using DocumentOpenerFn = std::function<bool(const QString &path)>;

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void setOpenDialog(OpenDialogFn fn) { m_openDialog = std::move(fn); }
    void setSaveDialog(SaveDialogFn fn) { m_saveDialog = std::move(fn); }
    void setDocumentOpener(DocumentOpenerFn fn) { m_openDocument = std::move(fn); }

    QString statusPanelText(int panel) const;
    // An error that ended a command: its protocol line and a message box.
    void showError(const QString &message);
    const Datalog &loadedDatalog() const { return DatalogLines; }

    // Builds the day file of one day and saves it: beside the datalog without
    // asking, or where the save dialog says. An empty day does nothing.
    void ConvertDay(const QString &day, bool saveBeside);

public Q_SLOTS:
    void btnLoadClick();
    void btnInfoClick();
    void btnConvertClick();
    void ComboBox1Change();
    void B();

private:
    void FormCreate();
    void FormDestroy();
    void protocol(const QString &line);
    void refuseLoad(const QString &why);
    bool checkAccount();
    void saveDayFile(const QString &path, const QStringList &lines);
    void setStartControlsEnabled(bool enabled);
    // Runs a handler's work; no exception leaves a handler.
    void guarded(const std::function<void()> &work);

    std::unique_ptr<Ui::TForm1> ui;
    QLabel *m_panels[2] = {nullptr, nullptr};
    Datalog DatalogLines;
    OpenDialogFn m_openDialog;
    SaveDialogFn m_saveDialog;
    DocumentOpenerFn m_openDocument;
};

// The window's caption.
extern const QString kApplicationTitle;
// The name of the help text beside the executable.
extern const QString kHelpFileName;

// Program entry: builds the window and runs the event loop.
int RunMainProgram(int argc, char *argv[]);

} // namespace dlconv
