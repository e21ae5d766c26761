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
ErrorDialog &errorDialog()
{
    static ErrorDialog dialog;
    return dialog;
}
} // namespace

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
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
        form.setExitStatus(kErrorExitStatus);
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
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (form.exitStatus() == 0)
        form.setExitStatus(kNothingFoundExitStatus);
}

bool runGuarded(TForm1 &form, const std::function<void()> &work)
{
    return suite::runGuarded([&form](const QString &message) { ShowError(form, message); }, work);
}
