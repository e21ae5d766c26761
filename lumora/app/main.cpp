/*
 * Builds the application and its window, sends errors reported by the application to ShowError
 * while the window exists, and prefers the window's non-zero exit status to the event loop's.
 */
#include "errorguard.h"
#include "errorreport.h"
#include "mainwindow.h"

namespace {

int RunMainProgram(int argc, char *argv[])
{
    suite::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumora"));
    TForm1 form(QApplication::arguments());
    suite::GuardedApplication::setErrorReporter([&form](const QString &message) { ShowError(form, message); });
    form.show();
    const int status = app.exec();
    // The reporter refers to form, so it is removed before form is destroyed.
    suite::GuardedApplication::setErrorReporter(nullptr);
    return form.exitStatus() != 0 ? form.exitStatus() : status;
}

} // namespace

int main(int argc, char *argv[])
{
    return RunMainProgram(argc, argv);
}
