/*
 * Loads the standard test datalog into a real window through its Load button and saves a grab of
 * that window as a PNG, so the picture shows the state a user gets after loading.
 */
#include "mainwindow.h"

#include <QImage>
#include <QPushButton>
#include <QtTest>

using dlconv::TForm1;

// The README's picture of the converter with the test datalog loaded.
// Skipped unless LUMORA_SHOTS names the folder for the picture
// (docs/make_pictures.sh).
class TestConverterPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowWithLoadedDatalog()
    {
        const QString folder = qEnvironmentVariable("LUMORA_SHOTS");
        if (folder.isEmpty())
            QSKIP("LUMORA_SHOTS not set");
        TForm1 w;
        // Answers the file dialog in code, so the click below returns without anyone at the
        // screen.
        w.setOpenDialog([](QWidget *, const QString &, const QString &) {
            return QStringLiteral(DLC_TEST_DATA_DIR "/standard/datalog.csv");
        });
        w.resize(760, 480);
        w.show();
        w.findChild<QPushButton *>(QStringLiteral("btnLoad"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QDir().mkpath(folder);
        // RGB32 has no alpha channel, so the saved picture is opaque.
        const QImage picture = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(picture.save(QDir(folder).filePath(QStringLiteral("datalogconverter.png"))));
    }
};

QTEST_MAIN(TestConverterPicture)
#include "tst_converterpicture.moc"
