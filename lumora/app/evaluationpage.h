#pragma once

#include "evaluation.h"

#include <QStringList>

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
    // their place in the order of the evaluation and do nothing yet.
    void WritePortalBaseVars(const lumora::EvaluationResult &r); // "base_vars.js", before the passes
    void WritePortalFiles(const lumora::EvaluationResult &r);    // "months.js", "days_hist.js", "min_day.js"
    void DrawMonthChart();
    void DrawYearChart();
    void DrawStatistics();
    void WriteHTMLTable(const lumora::EvaluationResult &r);      // the yield table and the two chart images
    void UploadFiles();

    TForm1 &m_form;
    lumora::EvaluationResult m_result;
    QStringList m_uploadList;
};
