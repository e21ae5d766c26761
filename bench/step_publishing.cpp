/*
 * Times turning evaluated samples into portal files and a yield table set into a web page, all in
 * a temporary folder. The evaluation runs first and untimed, because its month lines, day lines,
 * string count and totals are what the writers consume. One stopwatch then runs through both
 * parts, so the table's share is the difference between two readings. Figures are printed only
 * after every write has succeeded; a failed check throws before them.
 */
#include "steps.h"

#include "errors.h"
#include "evaluation.h"
#include "htmltable.h"
#include "portalfiles.h"
#include "textfile.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

namespace bench {

void stepPublishing(BenchContext &ctx)
{
    lumora::DataModel &model = ctx.model;
    if (model.RawData.size() < 2)
        throw suite::Error(QStringLiteral("the publishing needs the reader's samples"));
    // The folder goes with this object at the end of the function, also when a check below throws.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw suite::Error(QStringLiteral("no temporary folder for the published files"));

    lumora::EvaluationSettings settings;
    settings.peakText = QStringLiteral("4231");
    settings.monthWeights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');
    settings.specificYieldText = QStringLiteral("850,000");
    settings.korrEText = QStringLiteral("0");
    const lumora::EvaluationResult result = lumora::EvaluateAndPublish(model, settings, ctx.sink);

    // The last sample's date counts as today, so that the minute file is made
    // as on a day of production; and all days go into the day file.
    const QDate today =
        QDate::fromString(std::as_const(model.RawData).last().left(10).toString(), QStringLiteral("yyyy-MM-dd"));
    lumora::PortalFilesConfig config;
    config.htmlPath = QDir(dir.path()).filePath(QStringLiteral("index.html"));
    config.writeFiles = true;
    config.sendAll = true;
    lumora::PortalPlant plant;
    plant.peakText = settings.peakText;
    // The same peak as peakText, here as a number: change both together.
    plant.plantPeakPower = 4231;
    plant.monthWeights = settings.monthWeights;
    plant.specificYieldText = settings.specificYieldText;
    plant.activeStringCount = result.strings.count;
    // The page is written before the stopwatch starts, so making it costs nothing in the figures.
    // It must be long enough for the insertion at 10 further down.
    QList<QByteArray> page(60, QByteArray("<p>line of the owner's page</p>"));
    suite::writeByteLines(config.htmlPath, page);

    Stopwatch watch;
    // C++ leaves open which operand of the plus runs first, so neither call may depend on files
    // the other writes.
    const QStringList written = lumora::WritePortalBaseVars(config, plant, ctx.sink)
                                + lumora::WritePortalFiles(config, result.portalMonthLines, result.portalDayLines,
                                                           model.RawData, result.strings.count, today, ctx.sink);
    const double portal = watch.seconds();
    lumora::YieldTableInput table;
    table.htmlPath = config.htmlPath;
    table.lastSampleLine = std::as_const(model.RawData).last().toString();
    table.totals = result.totals;
    // Read back from disk instead of reusing the list in memory, so that the table's time covers
    // reading, inserting and writing the page.
    page = suite::readByteLines(config.htmlPath);
    if (!lumora::InsertYieldTable(page, 10, lumora::HTMLYieldTable(table)))
        throw suite::Error(QStringLiteral("the page is too short for the table"));
    suite::writeByteLines(config.htmlPath, page);
    const double total = watch.seconds();
    if (written.size() != 4)
        throw suite::Error(QStringLiteral("not every portal file was written"));

    figure(QStringLiteral("portal files, all days"), portal, 4, QStringLiteral("s"));
    figure(QStringLiteral("  day lines"), qint64(result.portalDayLines.size()));
    // With portal at 0.0300 and total at 0.0350, this prints 0.0050 s.
    figure(QStringLiteral("yield table in the page"), total - portal, 4, QStringLiteral("s"));
}

} // namespace bench
