#include "mainwindow.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The README's picture of Stashlog after a run over a generated data
// directory. Skipped unless LUMORA_SHOTS names the folder for the picture and
// LUMORA_PICTURE_DATA the data directory (docs/make_pictures.sh).
class TestStashlogPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowAfterARun()
    {
        const QString folder = qEnvironmentVariable("LUMORA_SHOTS");
        const QString data = qEnvironmentVariable("LUMORA_PICTURE_DATA");
        if (folder.isEmpty() || data.isEmpty())
            QSKIP("LUMORA_SHOTS and LUMORA_PICTURE_DATA not set");
        QTemporaryDir home; // no real settings file is read or written
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        {
            TForm1 w;
            w.resize(640, 480);
            w.show();
            w.findChild<QLineEdit *>(QStringLiteral("deArchDir"))->setText(data);
            w.findChild<QLineEdit *>(QStringLiteral("ebMask"))->setText(QStringLiteral("plant-"));
            w.btnArchClick();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            QDir().mkpath(folder);
            const QImage picture = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY(picture.save(QDir(folder).filePath(QStringLiteral("stashlog.png"))));
        }
        qputenv("HOME", oldHome);
    }
};

QTEST_MAIN(TestStashlogPicture)
#include "tst_stashlogpicture.moc"
