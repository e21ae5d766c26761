/*
 * Shows the main window and sends errors reported to the application to it while the event loop
 * runs.
 */
#include "errorguard.h"
#include "mainwindow.h"

int main(int argc, char *argv[])
{
    suite::GuardedApplication app(argc, argv);
    TForm1 window;
    suite::GuardedApplication::setErrorReporter([&window](const QString &message) { window.showError(message); });
    window.show();
    const int status = app.exec();
    // The reporter refers to window, so it is removed before window is destroyed.
    suite::GuardedApplication::setErrorReporter(nullptr);
    return status;
}
