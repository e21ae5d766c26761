// lumora_viewbench: times the redraws of Lumora's views in the real window
// (offscreen) on a data directory of day files, and prints the figures.
//
//   lumora_viewbench DIR [--filter MASK]
//
// The samples are read and evaluated once, as a reading pass does; then each
// view is redrawn several times and the median time of one redraw printed.
// HOME points at a temporary folder so that no settings file of the user is
// read or written.
#include "benchcontext.h"
#include "dayview.h"
#include "errors.h"
#include "evaluationpage.h"
#include "mainwindow.h"
#include "readingrun.h"
#include "statistics.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace bench;

namespace {

// Median wall-clock time of `runs` calls, in milliseconds.
template <typename F>
double medianMs(int runs, F &&redraw)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        Stopwatch watch;
        redraw();
        times.push_back(watch.seconds() * 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void readAndEvaluate(TForm1 &form, const QString &dir, const QString &filter)
{
    lumora::ReadingRunConfig config;
    config.directory = dir;
    config.filter = filter;
    config.inverterType = lumora::TypeTLXPro;
    lumora::NullSink sink;
    const lumora::ReadingRunResult result = lumora::RunReadingPass(config, form.Model, sink);
    if (result.outcome != lumora::ReadingRunResult::FilesRead)
        throw suite::Error(QStringLiteral("the reading pass read no file"));
    form.evaluationPage->EvaluateAndPublish(false);
}

// Day view: the newest day and a day in the middle of the data, each mode.
void dayView(TForm1 &form)
{
    QComboBox *days = form.ui->cbAuswerteTag;
    if (days->count() < 2)
        throw suite::Error(QStringLiteral("the day view needs two days"));
    const int picks[] = {days->count() - 1, days->count() / 2};
    for (int mode = 0; mode < lumora::kDayModeCount; ++mode) {
        double worst = 0;
        for (int index : picks) {
            days->setCurrentIndex(index);
            form.ui->RadioGroup2->setItemIndex(mode); // redraws once
            worst = std::max(worst, medianMs(9, [&] { form.DrawDayChart(); }));
        }
        figure(QStringLiteral("day redraw, mode %1").arg(mode), worst, 2, QStringLiteral("ms"));
    }
}

// Month and year pages: the newest month and year, shown on their pages,
// the chart drawn to its picture.
void monthAndYearViews(TForm1 &form)
{
    form.ui->pcMain->setCurrentIndex(1);
    figure(QStringLiteral("month redraw, newest"), medianMs(9, [&] { form.DrawMonthChart(); }), 2,
           QStringLiteral("ms"));
    form.ui->pcMain->setCurrentIndex(2);
    figure(QStringLiteral("year redraw, newest"), medianMs(9, [&] { form.DrawYearChart(); }), 2, QStringLiteral("ms"));
}

// Statistics page: every view on the whole data, shown on its page.
void statisticsViews(TForm1 &form)
{
    form.ui->pcMain->setCurrentIndex(3);
    form.ui->TrackBar1->setValue(2); // the histogram step as the settings' default has it
    for (int view = 0; view < lumora::kStatViewCount; ++view) {
        form.ui->rgAuswertung->setItemIndex(view); // redraws once
        figure(QStringLiteral("statistics redraw, view %1").arg(view), medianMs(5, [&] { form.DrawStatistics(); }), 2,
               QStringLiteral("ms"));
    }
}

// Comparison page: all samples and the newest year, P_AC against E_DAY,
// with the chart's own work of taking the points and drawing them.
void comparisonView(TForm1 &form)
{
    Ui::TForm1 &ui = *form.ui;
    form.ui->pcMain->setCurrentIndex(4);
    ui.RadioGroup4->setItemIndex(0);
    ui.RadioGroup5->setItemIndex(3);
    ui.RadioGroup3->setItemIndex(3);
    figure(QStringLiteral("comparison redraw, all"), medianMs(5, [&] { form.DrawComparisonChart(); }), 1,
           QStringLiteral("ms"));
    ui.RadioGroup3->setItemIndex(2); // the years, the newest shown
    figure(QStringLiteral("comparison redraw, year"), medianMs(5, [&] { form.DrawComparisonChart(); }), 1,
           QStringLiteral("ms"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString dir;
    QString filter = QStringLiteral("*");
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--filter") && i + 1 < args.size())
            filter = args[++i];
        else if (!args[i].startsWith(QLatin1String("--")) && dir.isEmpty())
            dir = args[i];
        else {
            std::fprintf(stderr, "usage: lumora_viewbench DIR [--filter MASK]\n");
            return 2;
        }
    }
    if (dir.isEmpty()) {
        std::fprintf(stderr, "usage: lumora_viewbench DIR [--filter MASK]\n");
        return 2;
    }

    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    try {
        TForm1 form({QStringLiteral("lumora_viewbench")});
        form.show();
        form.tmrStart->stop(); // the benchmark reads the data itself
        QCoreApplication::processEvents();
        form.tmrStart->stop();
        const double emptyWindow = residentMB();
        figure(QStringLiteral("resident memory, empty window"), emptyWindow, 1, QStringLiteral("MB"));

        Stopwatch watch;
        readAndEvaluate(form, dir, filter);
        figure(QStringLiteral("samples"), qint64(form.Model.RawData.size()));
        figure(QStringLiteral("read and evaluation"), watch.seconds(), 3, QStringLiteral("s"));
        const double loaded = residentMB();
        figure(QStringLiteral("resident memory after it"), loaded, 1, QStringLiteral("MB"));
        if (!form.Model.RawData.isEmpty())
            figure(QStringLiteral("  per sample, above the empty window"),
                   (loaded - emptyWindow) * 1024.0 * 1024.0 / double(form.Model.RawData.size()), 0,
                   QStringLiteral("bytes"));
        dayView(form);
        monthAndYearViews(form);
        statisticsViews(form);
        figure(QStringLiteral("resident memory after them"), residentMB(), 1, QStringLiteral("MB"));
        figure(QStringLiteral("peak resident memory so far"), peakResidentMB(), 1, QStringLiteral("MB"));
        comparisonView(form);
        figure(QStringLiteral("resident memory after it"), residentMB(), 1, QStringLiteral("MB"));
    } catch (const suite::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    figure(QStringLiteral("peak resident memory"), peakResidentMB(), 1, QStringLiteral("MB"));
    return 0;
}
