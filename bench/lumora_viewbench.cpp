// lumora_viewbench: times the redraws of Lumora's views in the real window
// (offscreen) on a data directory of day files, and prints the figures.
//
//   lumora_viewbench DIR [--filter MASK] [--threads N]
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
#include <utility>
#include <vector>

using namespace bench;

namespace {

// Median wall-clock and CPU time of `runs` calls, in milliseconds. The CPU
// time counts every thread of the process, so on a busy machine it shows
// the work done where the wall-clock time also counts the waits for a core.
struct Times {
    double wallMs = 0;
    double cpuMs = 0;
};

template <typename F>
Times medianTimes(int runs, F &&redraw)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        Stopwatch watch;
        redraw();
        wall.push_back(watch.seconds() * 1000.0);
        cpu.push_back(watch.cpuSeconds() * 1000.0);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// Median wall-clock time of `runs` calls, in milliseconds.
template <typename F>
double medianMs(int runs, F &&redraw)
{
    return medianTimes(runs, std::forward<F>(redraw)).wallMs;
}

// A redraw's median wall-clock time, and its CPU time on the next line.
template <typename F>
void timedFigure(const QString &label, int runs, int decimals, F &&redraw)
{
    const Times t = medianTimes(runs, std::forward<F>(redraw));
    figure(label, t.wallMs, decimals, QStringLiteral("ms"));
    figure(QStringLiteral("  cpu"), t.cpuMs, decimals, QStringLiteral("ms"));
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
        timedFigure(QStringLiteral("statistics redraw, view %1").arg(view), 5, 2, [&] { form.DrawStatistics(); });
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
    timedFigure(QStringLiteral("comparison redraw, all"), 5, 1, [&] { form.DrawComparisonChart(); });
    ui.RadioGroup3->setItemIndex(2); // the years, the newest shown
    timedFigure(QStringLiteral("comparison redraw, year"), 5, 1, [&] { form.DrawComparisonChart(); });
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
        else if (!takeThreadsOption(args, i)) {
            std::fprintf(stderr, "usage: lumora_viewbench DIR [--filter MASK] [--threads N]\n");
            return 2;
        }
    }
    if (dir.isEmpty()) {
        std::fprintf(stderr, "usage: lumora_viewbench DIR [--filter MASK] [--threads N]\n");
        return 2;
    }
    printThreads();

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
