/*
 * Brings errors to the user, or to standard error and the exit status when the program runs with
 * the stop option. Exceptions caught by runGuarded arrive at ShowError as text, which goes to the
 * protocol first and then takes one of the two ways.
 */
#include "errorreport.h"

#include "appinfo.h"
#include "errorguard.h"
#include "errors.h"
#include "mainwindow.h"
#include "texts.h"

#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

namespace {
// Being local, the static is created on first use, whatever the start-up order of other files.
ErrorDialog &errorDialog()
{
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

// Returns the previous dialog so that the caller can put it back; an empty one brings back the
// message box.
ErrorDialog setErrorDialog(ErrorDialog dialog)
{
    ErrorDialog previous = std::move(errorDialog());
    errorDialog() = std::move(dialog);
    return previous;
}

void ShowError(TForm1 &form, const QString &message)
{
    form.protocol(message);
    if (form.Options.stop) {
        ReportFailedStep(form, message);
        return;
    }
    if (errorDialog())
        errorDialog()(form, message);
    else
        QMessageBox::critical(&form, lumora::kApplicationTitle, message);
}

void ShowError(TForm1 &form, const std::exception &error)
{
    ShowError(form, suite::messageOf(error));
}

void ReportNothingFound(TForm1 &form, const QString &directory)
{
    QString message = form.statusText(2);
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        message += u'\n'
                   + QString(lumora::res::rsnotfound)
                         .replace(QStringLiteral("%s"), directory.isEmpty() ? lumora::res::caplocdir : directory);
    tellStandardError(message);
    // An exit status set by an earlier error is kept, whereas ReportFailedStep overwrites any.
    if (form.exitStatus() == 0)
        form.setExitStatus(kNothingFoundExitStatus);
}

void ReportFailedStep(TForm1 &form, const QString &message)
{
    if (!form.Options.stop)
        return;
    tellStandardError(message);
    form.setExitStatus(kErrorExitStatus);
}

bool runGuarded(TForm1 &form, const std::function<void()> &work)
{
    return suite::runGuarded([&form](const QString &message) { ShowError(form, message); }, work);
}
