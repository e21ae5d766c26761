/*
 * Carries errors and failed steps to whoever can notice them: protocol and dialog in an attended
 * run, standard error and the exit status under the "stop" option. runGuarded turns an exception
 * into a message for ShowError, which picks the way by the option.
 */
#include "errorreport.h"

#include "appinfo.h"
#include "commandline.h"
#include "errorguard.h"
#include "errors.h"
#include "texts.h"
#include "windowservices.h"

#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

namespace {
ErrorDialog &errorDialog()
{
    // A static inside the function is built at its first use, so a handler can be set at any time,
    // even before main.
    static ErrorDialog dialog;
    return dialog;
}

// Where an unattended run tells what nobody is there to read.
void tellStandardError(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}
} // namespace

ErrorDialog setErrorDialog(ErrorDialog dialog)
{
    ErrorDialog previous = std::move(errorDialog());
    errorDialog() = std::move(dialog);
    return previous;
}

void ShowError(WindowServices &window, const QString &message)
{
    window.protocol(message);
    // This leaves before the dialog, which would block an unattended run.
    if (window.options().stop) {
        ReportFailedStep(window, message);
        return;
    }
    if (errorDialog())
        errorDialog()(window, message);
    else
        QMessageBox::critical(window.dialogParent(), lumora::kApplicationTitle, message);
}

void ShowError(WindowServices &window, const std::exception &error)
{
    ShowError(window, suite::messageOf(error));
}

void ReportNothingFound(WindowServices &window, const QString &directory)
{
    QString message = window.statusText(2);
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        message += u'\n'
                   + QString(lumora::res::rsnotfound)
                         .replace(QStringLiteral("%s"), directory.isEmpty() ? lumora::res::caplocdir : directory);
    tellStandardError(message);
    // An earlier error status is kept: 1 stays 1, only 0 becomes 2. ReportFailedStep overwrites
    // whatever is there.
    if (window.exitStatus() == 0)
        window.setExitStatus(kNothingFoundExitStatus);
}

void ReportFailedStep(WindowServices &window, const QString &message)
{
    if (!window.options().stop)
        return;
    tellStandardError(message);
    window.setExitStatus(kErrorExitStatus);
}

bool runGuarded(WindowServices &window, const std::function<void()> &work)
{
    return suite::runGuarded([&window](const QString &message) { ShowError(window, message); }, work);
}
