#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumora"));
    QMainWindow window;
    window.setObjectName(QStringLiteral("Form1"));
    window.resize(937, 780);
    window.show();
    return app.exec();
}
