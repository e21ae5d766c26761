#pragma once

#include "evaluation.h"
#include "portalfiles.h"

#include <QStringList>

class QCustomPlot;
class TForm1;

// The evaluation after reading, on the window: gathers what it needs from
// the controls, runs the evaluation of the core and shows its result in the
// string markers, the selectors, the summary labels and the protocol, then
// has the views redrawn and the results published, in that order.
class EvaluationPage {
public:
    explicit EvaluationPage(TForm1 &form) : m_form(form) {}

    // publish: also write the portal files and the HTML table and upload
    // them (after a read); off after loading a raw state or a backup.
    void EvaluateAndPublish(bool publish);

    // The result of the last evaluation that ran; its totals feed the
    // portal files and the HTML table.
    const lumora::EvaluationResult &lastResult() const { return m_result; }
    // Files written by this evaluation, to be uploaded in this order.
    const QStringList &uploadList() const { return m_uploadList; }

private:
    lumora::EvaluationSettings gatherSettings() const;
    void applyActiveStrings(const lumora::EvaluationResult &r);
    void applySelectors(const lumora::EvaluationResult &r);
    void applyLabels(const lumora::EvaluationResult &r);

    // Steps whose work belongs to other parts of the program. They stand at
    // their place in the order of the evaluation.
    void WritePortalBaseVars(const lumora::EvaluationResult &r); // "base_vars.js", before the passes
    void WritePortalFiles(const lumora::EvaluationResult &r);    // "months.js", "days_hist.js", "min_day.js"
    void DrawMonthChart();
    void DrawYearChart();
    void DrawStatistics();
    // The yield table in the owner's HTML file and the two chart images
    // beside it; fetches the file instead when it is missing. Throws when an
    // image cannot be written, which ends the evaluation before the upload.
    void WriteHTMLTable(const lumora::EvaluationResult &r);
    // Sends the upload list to the web space (not under option "noftp").
    void UploadFiles();

    // Publishing helpers.
    lumora::PortalFilesConfig portalConfig() const;
    void addToUploadList(const QStringList &paths);
    void saveChartImage(int page, QCustomPlot *plot, const QString &path);

    // The day image goes up only after a day of more than this many Wh.
    static constexpr qint64 kDayImageMinimumYield = 500;

    TForm1 &m_form;
    lumora::EvaluationResult m_result;
    QStringList m_uploadList;
};
