#include "errorreport.h"

#include "appinfo.h"
#include "errors.h"
#include "mainwindow.h"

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
        form.setExitStatus(1);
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

bool runGuarded(TForm1 &form, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        ShowError(form, e);
    } catch (...) {
        ShowError(form, QStringLiteral("Unbekannter Fehler"));
    }
    return false;
}
