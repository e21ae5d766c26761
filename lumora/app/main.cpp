#include "mainwindow.h"

#include <QApplication>

namespace {

int RunMainProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumora"));
    TForm1 form(QApplication::arguments());
    form.show();
    const int status = app.exec();
    return form.exitStatus() != 0 ? form.exitStatus() : status;
}

} // namespace

int main(int argc, char *argv[])
{
    return RunMainProgram(argc, argv);
}
