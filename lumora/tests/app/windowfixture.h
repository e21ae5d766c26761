#pragma once

#include "backupcommands.h"
#include "errorreport.h"
#include "evaluationpage.h"
#include "ftppage.h"
#include "mainwindow.h"
#include "pagenavigator.h"
#include "readingrun.h"
#include "statisticspage.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

#include <qcustomplot.h>

namespace lumora::test {

// A main window for window tests, set up as the program sets it up but
// isolated from the user's files: HOME is a fresh temporary directory (no
// real settings file is read or written), the data directory is a temporary
// copy of a fixture folder, and error messages are recorded instead of shown
// in a dialog.
class WindowFixture {
public:
    // arguments: the command line after the program path.
    explicit WindowFixture(const QStringList &arguments = {}) : m_oldHome(qgetenv("HOME"))
    {
        qputenv("HOME", m_home.path().toLocal8Bit());
        m_previousDialog = setErrorDialog([this](WindowServices &, const QString &message) { errors.append(message); });
        QStringList args{QStringLiteral("/opt/lumora/Lumora")};
        args += arguments;
        form = std::make_unique<TForm1>(args);
        form->Sink.clock = [] { return QDateTime(QDate(2024, 6, 15), QTime(12, 0, 5)); };
    }

    ~WindowFixture()
    {
        form.reset();
        setErrorDialog(std::move(m_previousDialog));
        qputenv("HOME", m_oldHome);
    }

    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    TForm1 &window() { return *form; }
    Ui::TForm1 &ui() { return *form->ui; }
    QString dataDir() const { return m_data.path(); }
    QString homeDir() const { return m_home.path(); }

    // Copies the files of a fixture folder (below lumora/tests/data) into
    // the data directory.
    void copyFixture(const QString &folder)
    {
        const QDir source(QStringLiteral(LUMORA_TEST_DATA_DIR "/") + folder);
        for (const QString &name : source.entryList(QDir::Files))
            copyFile(source.filePath(name), name);
    }

    void copyFile(const QString &from, const QString &name)
    {
        const QString to = QDir(dataDir()).filePath(name);
        QFile::remove(to);
        QFile::copy(from, to);
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    void removeFile(const QString &name) { QFile::remove(QDir(dataDir()).filePath(name)); }

    // Shows the window, which runs the set-up, without letting the start
    // timer run a pass.
    void show()
    {
        form->show();
        form->tmrStart->stop();
        QCoreApplication::processEvents(); // the activation arms it again
        form->tmrStart->stop();
    }

    // A settings file of an earlier session that points at the data
    // directory, read when the window is first shown.
    void presetDataDirectory(const QString &filter = QStringLiteral("plant-*"))
    {
        suite::SettingsStore &store = form->XMLPropStorage1;
        store.setValue(lumora::key::DatawarehouseRoot, dataDir());
        store.setValue(lumora::key::FileFilter, filter);
        store.save();
        store.resetToDefaults();
    }

    // Points the window at the data directory with a filter and an input type.
    void useDataDirectory(const QString &filter = QStringLiteral("plant-*"), int inverterType = lumora::TypeTLXPro)
    {
        if (!form->isSetUp())
            show();
        form->ui->deLocal->setText(dataDir());
        form->ui->edFilter->setText(filter);
        form->ui->RadioGroup6->setItemIndex(inverterType);
    }

    // A picture of the window as a person sees it, taken in every run so
    // that the tests can check what it must show; saved as <name>.png when
    // LUMORA_SHOTS names a folder, for a person to look at.
    QImage saveScreenshot(const QString &name)
    {
        // A page just switched to is laid out by a posted request: without
        // it the picture shows the page at its size while it was hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QImage image = form->grab().toImage();
        const QString folder = qEnvironmentVariable("LUMORA_SHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
        }
        return image;
    }

    // Whether the widget is laid out on the page shown: visible, with a size
    // of its own, and wholly inside the window.
    bool laidOut(const QWidget *widget) const
    {
        if (!widget->isVisible() || widget->width() < 20 || widget->height() < 20)
            return false;
        const QRect inWindow(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
        return form->rect().contains(inWindow);
    }

    // Whether a chart shows data: laid out, a series with points, and a plot
    // area that is not blank.
    bool chartShowsData(QCustomPlot *plot) const
    {
        if (!laidOut(plot))
            return false;
        bool points = false;
        for (int i = 0; i < plot->plottableCount(); ++i)
            if (const QCPPlottableInterface1D *series = plot->plottable(i)->interface1D())
                points = points || (plot->plottable(i)->visible() && series->dataCount() > 0);
        if (!points)
            return false;
        const QImage area = plot->toPixmap().toImage().copy(plot->axisRect()->rect());
        const QRgb first = area.pixel(0, 0);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if (area.pixel(x, y) != first)
                    return true;
        return false;
    }

    // One reading pass as the read button runs it, to its end.
    void readPass() { form->btnEinlesenClick(); }

    std::unique_ptr<TForm1> form;
    QStringList errors; // messages the error routine would have shown

private:
    QByteArray m_oldHome;
    QTemporaryDir m_home;
    QTemporaryDir m_data;
    ErrorDialog m_previousDialog;
};

} // namespace lumora::test
