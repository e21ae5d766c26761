#include "windowfixture.h"

#include <QImage>
#include <QtTest>

using lumora::test::WindowFixture;

// The pictures of the README: the pages of the window over a generated data
// directory (docs/make_pictures.sh makes the data and runs this). Skipped
// unless LUMORA_SHOTS names the folder for the pictures and
// LUMORA_PICTURE_DATA the data directory.
class TestManualPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pagesOfTheWindow();
};

namespace {

// In full colour: a palette of 256 turns the charts' pale colours grey
// (the year chart's pale-green target bars), and the manual names them.
void save(WindowFixture &f, const QString &name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const QImage picture = f.form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(picture.save(QDir(qEnvironmentVariable("LUMORA_SHOTS")).filePath(name + QStringLiteral(".png"))));
}

} // namespace

void TestManualPictures::pagesOfTheWindow()
{
    const QString data = qEnvironmentVariable("LUMORA_PICTURE_DATA");
    if (qEnvironmentVariableIsEmpty("LUMORA_SHOTS") || data.isEmpty())
        QSKIP("LUMORA_SHOTS and LUMORA_PICTURE_DATA not set");
    QDir().mkpath(qEnvironmentVariable("LUMORA_SHOTS"));
    WindowFixture f;
    f.window().resize(1100, 720);
    f.show();
    Ui::TForm1 &ui = f.ui();
    ui.deLocal->setText(data);
    ui.edFilter->setText(QStringLiteral("plant-*"));
    ui.RadioGroup6->setItemIndex(0);
    ui.edPeak->setText(QStringLiteral("10000"));
    ui.edSpezJE->setText(QStringLiteral("950,000"));
    ui.edVerg->setText(QStringLiteral("0,0820"));
    // The strings' peak powers, which "Strings %" needs (the manual says so).
    ui.LabeledEdit17->setText(QStringLiteral("3400"));
    ui.LabeledEdit18->setText(QStringLiteral("3300"));
    ui.LabeledEdit19->setText(QStringLiteral("3300"));
    f.readPass();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));

    const struct {
        int page;
        const char *name;
    } pages[] = {{0, "lumora-day"}, {1, "lumora-month"}, {2, "lumora-year"}};
    for (const auto &p : pages) {
        ui.pcMain->setCurrentIndex(p.page);
        save(f, QString::fromLatin1(p.name));
    }

    ui.pcMain->setCurrentIndex(3);
    ui.rgAuswertung->setItemIndex(4); // specific annual yield
    save(f, QStringLiteral("lumora-statistics"));

    ui.pcMain->setCurrentIndex(4);
    ui.RadioGroup3->setItemIndex(1); // a month
    f.window().btnStartenClick();
    save(f, QStringLiteral("lumora-comparison"));

    ui.pcMain->setCurrentIndex(5);
    ui.pcSettings->setCurrentWidget(ui.tsBasics);
    save(f, QStringLiteral("lumora-settings"));
    ui.pcSettings->setCurrentWidget(ui.tsOptions);
    save(f, QStringLiteral("lumora-options"));
    ui.pcSettings->setCurrentWidget(ui.tsColors);
    save(f, QStringLiteral("lumora-colors"));

    ui.edServerName->setText(QStringLiteral("dw.example.net"));
    ui.edUser->setText(QStringLiteral("plant"));
    ui.edPasw->setText(QStringLiteral("secret"));
    ui.edHTMLserver->setText(QStringLiteral("ftp.example.org"));
    ui.edHTMLuser->setText(QStringLiteral("web123"));
    ui.edHTMLpasw->setText(QStringLiteral("secret"));
    ui.pcSettings->setCurrentWidget(ui.tsFTP);
    save(f, QStringLiteral("lumora-ftp"));

    ui.RadioGroup7->setItemIndex(2); // 70 %
    f.window().btnSimuClick();
    save(f, QStringLiteral("lumora-simulation"));
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
}

QTEST_MAIN(TestManualPictures)
#include "tst_manualpictures.moc"
