// Runs one window command of Lumora without a person, for the kill test:
//
//   lumora_kill_driver archive [Lumora options]
//   lumora_kill_driver correct YYYY-MM-DD [Lumora options]
//   lumora_kill_driver save FOLDER [Lumora options]
//
// It sets up the main window as the program does (settings file of $HOME),
// runs the reading pass that a person's start runs first (download, reading,
// evaluation and publishing), then the command: the archive button, the day
// chart's yield correction of the given day, or the button that saves the
// raw state (into FOLDER, which stands in for the program's folder). Then it
// closes the window, which saves the settings, as a person closing it would.
//
// When the kill library is preloaded, nothing counts before the command:
// the driver arms it right before the command. An error goes to standard
// error and makes the exit status 1.

#include "backupcommands.h"
#include "errorguard.h"
#include "errorreport.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <dlfcn.h>

namespace {

void armKillLibrary()
{
    using Arm = void (*)();
    if (const auto arm = reinterpret_cast<Arm>(dlsym(RTLD_DEFAULT, "lumora_kill_arm")))
        arm();
}

int usage()
{
    std::fprintf(stderr, "usage: lumora_kill_driver archive | correct YYYY-MM-DD | save FOLDER [Lumora options]\n");
    return 64;
}

} // namespace

int main(int argc, char *argv[])
{
    suite::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumora"));
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    QString argument;
    if (command == u"correct" || command == u"save") {
        if (args.isEmpty())
            return usage();
        argument = args.takeFirst();
    } else if (command != u"archive") {
        return usage();
    }

    setErrorDialog([](WindowServices &form, const QString &message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
        form.setExitStatus(1);
    });
    TForm1 form(QStringList{QStringLiteral("Lumora")} + args);
    suite::GuardedApplication::setErrorReporter([&form](const QString &message) { ShowError(form, message); });

    // The folder stands in for the program's own from the start, as the
    // program's folder is its own from the start.
    if (command == u"save")
        form.backupCommands->programDirectory = argument;

    // The set-up runs at the first show; the start timer it arms would run a
    // second pass behind the driver's back.
    form.show();
    form.tmrStart->stop();
    QCoreApplication::processEvents();
    form.tmrStart->stop();

    form.btnEinlesenClick();
    form.tmrStart->stop();
    if (form.exitStatus() != 0)
        return form.exitStatus();

    armKillLibrary();
    if (command == u"archive") {
        form.btnArchClick();
    } else if (command == u"save") {
        form.btnSaveClick();
    } else {
        QComboBox *const days = form.ui->cbAuswerteTag;
        const int index = days->findText(argument);
        if (index < 0) {
            std::fprintf(stderr, "day %s was not read\n", qPrintable(argument));
            return 1;
        }
        days->setCurrentIndex(index);
        form.MenuItem3Click();
    }
    form.tmrStart->stop();
    form.close();
    suite::GuardedApplication::setErrorReporter(nullptr);
    return form.exitStatus();
}
