/*
 * Runs one evaluation of the loaded data and carries its result into the controls, the portal
 * files, the owner's HTML page and the web space. EvaluateAndPublish drives it: the core calls
 * back with the active strings and again after its passes, and the portal files are written from
 * those two callbacks. Each writing step adds its paths to m_uploadList, which is emptied at the
 * start and handed to the FTP client at the end. The selectors must be filled before the views are
 * redrawn, because the month chart reads its month from one of them.
 */
#include "evaluationpage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "charttools.h"
#include "daypage.h"
#include "errorreport.h"
#include "ftppage.h"
#include "helpers.h"
#include "htmltable.h"
#include "mainwindow.h"
#include "monthpage.h"
#include "schemecolor.h"
#include "settingskeys.h"
#include "textfile.h"
#include "texts.h"
#include "ui_mainwindow.h"
#include "viewchart.h"
#include "webupload.h"
#include "yearpage.h"

#include <QFileInfo>
#include <QSignalBlocker>

void EvaluationPage::EvaluateAndPublish(bool publish)
{
    Ui::TForm1 &ui = *m_form.ui;
    m_uploadList.clear();

    // The hooks work on the result passed to them, because m_result still holds the previous
    // evaluation while the core runs. They capture this call's variables by reference and must not
    // be kept beyond it.
    lumora::EvaluationHooks hooks;
    hooks.afterActiveStrings = [&](const lumora::EvaluationResult &r) {
        applyActiveStrings(r);
        if (publish)
            WritePortalBaseVars(r);
    };
    hooks.afterPasses = [&](const lumora::EvaluationResult &r) {
        if (publish)
            WritePortalFiles(r);
    };
    lumora::EvaluationResult result = lumora::EvaluateAndPublish(m_form.Model, gatherSettings(), m_form.Sink, hooks);
    // On this exit m_result keeps the last evaluation that ran, so lastResult() stays usable,
    // while the upload list is already empty.
    if (!result.ran)
        return;
    // Stored before events are processed further down, so a handler that asks for lastResult()
    // then gets the new figures.
    m_result = std::move(result);
    const lumora::EvaluationResult &r = m_result;

    // The comparison page starts again from the day; the change runs its
    // click handler, which fills the comparison selectors.
    ui.RadioGroup3->setItemIndex(0);
    applySelectors(r);
    m_form.XMLPropStorage1.setValue(lumora::key::InverterName, r.storedInverterName);
    m_form.XMLPropStorage1.setValue(lumora::key::InverterID, r.storedInverterID);

    m_form.Sink.processEvents();
    m_form.dayPage->refresh();
    // applySelectors blocks the selectors' signals, so filling them redraws nothing; the views are
    // therefore refreshed explicitly. An exception from the month page, for instance for a peak
    // power that does not convert, leaves this method before the labels, the table and the upload.
    DrawMonthChart();
    DrawYearChart();
    DrawStatistics();

    applyLabels(r);
    for (const QString &line : r.closingProtocol)
        m_form.Sink.protocol(line);

    // A line number of 0 turns off the table and also the two chart images, since WriteHTMLTable
    // produces both.
    if (publish && ui.edHTMLzeile->value() > 0)
        WriteHTMLTable(r);
    if (!m_uploadList.isEmpty())
        UploadFiles();
    m_form.repaint();
}

// Texts are handed over as typed, without conversion here. The inverter's name and ID come from
// status bar panels 0 and 1, so those must be set before an evaluation starts. The run count is
// the one FtpPage::DownloadMissingFiles stored in the form.
lumora::EvaluationSettings EvaluationPage::gatherSettings() const
{
    const Ui::TForm1 &ui = *m_form.ui;
    lumora::EvaluationSettings s;
    s.peakText = ui.edPeak->text();
    s.monthWeights = lumora::monthWeightCells(ui);
    s.specificYieldText = ui.edSpezJE->text();
    s.korrEText = ui.edKorrFak->text();
    s.tariffText = ui.edVerg->text();
    s.currencyText = ui.edEuro->text();
    s.inverterName = m_form.statusText(0);
    s.inverterID = m_form.statusText(1);
    s.downloadRunCount = m_form.DownloadRunCount;
    return s;
}

// Called from the first hook, before the base variables are written. The three arrays run in
// parallel: index s picks the marker, the colour button and the peak edit of the same string, so a
// change of order in one needs the same change in the others.
void EvaluationPage::applyActiveStrings(const lumora::EvaluationResult &r)
{
    Ui::TForm1 &ui = *m_form.ui;
    QWidget *const markers[3] = {ui.Shape1, ui.Shape2, ui.Shape3};
    const QWidget *const colours[3] = {ui.ColorButton3, ui.ColorButton4, ui.ColorButton5};
    QLineEdit *const peaks[3] = {ui.LabeledEdit17, ui.LabeledEdit18, ui.LabeledEdit19};
    m_form.ActiveStringCount = r.strings.count;
    for (int s = 0; s < 3; ++s) {
        if (r.strings.active[s])
            DayPage::setStringMarker(markers[s], lumora::buttonColor(colours[s]));
        else
            DayPage::clearStringMarker(markers[s]);
        // Setting the text runs the edit's change handler, which stores
        // the string peak powers.
        if (r.strings.zeroPeak[s])
            peaks[s]->setText(QStringLiteral("0"));
    }
    ui.Label39->setText(r.labels.strings);
    m_form.XMLPropStorage1.setValue(lumora::key::NumStrings, r.storedNumStrings);
}

void EvaluationPage::applySelectors(const lumora::EvaluationResult &r)
{
    Ui::TForm1 &ui = *m_form.ui;
    // Filling a selector from code runs none of its handlers.
    const QSignalBlocker b1(ui.cbAuswerteTag), b2(ui.cbxTagrot), b3(ui.cbxTagblau), b4(ui.cbMonat), b5(ui.cbJahr),
        b6(ui.DateEdit1);
    // findText gives -1 for a key that is not in the list, which leaves the box without a current
    // item. An editable box then still shows the wanted text, because the edit text is set
    // separately and last.
    const auto fill = [](QComboBox *box, const QStringList &items, const QString &shown) {
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(box->findText(shown));
        if (box->isEditable())
            box->setEditText(shown);
    };
    fill(ui.cbAuswerteTag, r.dayKeys, r.shownDay);
    fill(ui.cbxTagrot, r.dayKeys, r.shownDay);
    // Takes its text from the box filled just before, so both comparison days start equal even if
    // that box could not show the wanted day.
    fill(ui.cbxTagblau, r.dayKeys, ui.cbxTagrot->currentText());
    ui.DateEdit1->setEnabled(ui.cbAuswerteTag->count() > 0);
    // The date edit follows the shown day only if its key decodes to a valid date; otherwise it
    // keeps its previous date.
    const QDate shown = suite::toQDate(lumora::DecodeDateKey(r.shownDay));
    if (ui.cbAuswerteTag->count() > 0 && shown.isValid())
        ui.DateEdit1->setDate(shown);
    fill(ui.cbMonat, r.monthKeys, r.shownMonth);
    fill(ui.cbJahr, r.yearKeys, r.shownYear);
}

void EvaluationPage::applyLabels(const lumora::EvaluationResult &r)
{
    Ui::TForm1 &ui = *m_form.ui;
    ui.Label35->setText(r.labels.energy);
    ui.Label34->setText(r.labels.normalisedEnergy);
    ui.Label37->setText(r.labels.peakPower);
    ui.Label32->setText(r.labels.money);
    ui.Label30->setText(r.labels.specificYield);
}

// The checkbox is tested here for each batch, so UploadFiles does not ask again. With the box off
// the list stays empty and the upload is skipped, yet the HTML page is still updated on disk.
void EvaluationPage::addToUploadList(const QStringList &paths)
{
    // Only files written while FTP with the homepage is allowed go up.
    if (m_form.ui->cbActFTPhtml->isChecked())
        m_uploadList += paths;
}

lumora::PortalFilesConfig EvaluationPage::portalConfig() const
{
    const Ui::TForm1 &ui = *m_form.ui;
    lumora::PortalFilesConfig config;
    config.htmlPath = ui.deServer->text();
    config.writeFiles = ui.CheckBox1->isChecked();
    config.sendAll = m_form.Options.sendall;
    return config;
}

// Runs before the passes, so of the totals it uses nothing but the plant peak power. The settings
// are gathered anew instead of being taken from the core's run.
void EvaluationPage::WritePortalBaseVars(const lumora::EvaluationResult &r)
{
    const Ui::TForm1 &ui = *m_form.ui;
    const lumora::EvaluationSettings settings = gatherSettings();
    lumora::PortalPlant plant;
    plant.peakText = settings.peakText;
    plant.plantPeakPower = r.totals.PlantPeakPower;
    plant.monthWeights = settings.monthWeights;
    plant.specificYieldText = settings.specificYieldText;
    // The index has to be set first, because the type's text is looked up with it on the next
    // line.
    plant.inverterType = ui.RadioGroup6->itemIndex();
    plant.inverterTypeText = ui.RadioGroup6->itemText(plant.inverterType);
    plant.inverterID = settings.inverterID;
    plant.inverterName = settings.inverterName;
    plant.activeStringCount = r.strings.count;
    addToUploadList(lumora::WritePortalBaseVars(portalConfig(), plant, m_form.Sink));
}

// Runs in the second hook, since the month and day lines are taken from the result after the
// passes. The date comes from the sink's clock, not directly from the system.
void EvaluationPage::WritePortalFiles(const lumora::EvaluationResult &r)
{
    addToUploadList(lumora::WritePortalFiles(portalConfig(), r.portalMonthLines, r.portalDayLines, m_form.Model.RawData,
                                             r.strings.count, m_form.Sink.now().date(), m_form.Sink));
}

void EvaluationPage::DrawMonthChart()
{
    m_form.monthPage->refresh();
}

void EvaluationPage::DrawYearChart()
{
    m_form.yearPage->refresh();
}

void EvaluationPage::DrawStatistics()
{
    m_form.DrawStatistics();
}

void EvaluationPage::WriteHTMLTable(const lumora::EvaluationResult &r)
{
    Ui::TForm1 &ui = *m_form.ui;
    const QString htmlPath = ui.deServer->text();
    // The test for empty raw data also protects the call of last() further down, which needs at
    // least one element.
    if (htmlPath.isEmpty() || m_form.Model.RawData.isEmpty())
        return;
    if (!QFileInfo::exists(htmlPath)) {
        // The page is fetched now and filled by the next evaluation.
        if (ui.cbActFTPhtml->isChecked() && !m_form.Options.noftp) {
            const suite::BusyCursor cursor;
            FtpPage &ftp = *m_form.ftpPage;
            lumora::FetchHTMLFile(ftp.client(), ftp.homepageAccount(), ui.edHTMLfile->text(), htmlPath, m_form.Sink,
                                  [&ftp](lumora::FtpLamp state) { ftp.ShowFTPStatus(state); });
        } else {
            m_form.protocol(lumora::YieldTableNotWritten(htmlPath, QStringLiteral("the page does not exist")));
        }
        // Returns whether or not the page was fetched, so no chart images are made in this
        // evaluation either.
        return;
    }

    // The owner is told why a page is left alone: otherwise the table just
    // never appears.
    QList<QByteArray> page;
    try {
        page = suite::readByteLines(htmlPath);
    } catch (const suite::Error &e) {
        m_form.protocol(
            lumora::YieldTableNotWritten(htmlPath, QStringLiteral("the page cannot be read: ") + e.message()));
        return;
    }
    // An empty text means that the page and the chosen line fit together; otherwise the text is
    // the reason that goes into the protocol.
    if (const QString misfit = lumora::YieldTableMisfit(page.size(), ui.edHTMLzeile->value()); !misfit.isEmpty()) {
        m_form.protocol(lumora::YieldTableNotWritten(htmlPath, misfit));
        return;
    }
    lumora::YieldTableInput input;
    input.programName = QFileInfo(m_form.Options.programPath).fileName();
    input.inverterID = m_form.statusText(1);
    input.specificYieldText = ui.edSpezJE->text();
    input.htmlPath = htmlPath;
    // as_const selects the const overload of last(), so that a shared Qt list is not copied just
    // to be read.
    input.lastSampleLine = std::as_const(m_form.Model.RawData).last().toString();
    input.totals = r.totals;
    // If the table did not go in, the file on disk stays untouched and the images are left out as
    // well.
    if (!lumora::InsertYieldTable(page, ui.edHTMLzeile->value(), lumora::HTMLYieldTable(input)))
        return;
    // The page joins the upload list after the write succeeded. A failed write is noted in the
    // protocol and the images are still made, unlike a failed image, which throws.
    try {
        suite::writeByteLines(htmlPath, page);
        addToUploadList({htmlPath});
    } catch (const suite::Error &) {
        m_form.protocol(QStringLiteral("Could not save ") + htmlPath);
    }

    // The charts are rendered on their own pages, which gives them the size
    // they have on the screen. The page the user chose comes back also when
    // an image fails, which ends the evaluation.
    struct PageBack {
        TForm1 &form;
        ~PageBack() { form.ui->pcMain->setCurrentIndex(form.LastMainPage); }
    } pageBack{m_form};
    // The day image is saved in any case; the yield decides only about sending it. With the limit
    // at 500 Wh, a day of 500 stays here and a day of 501 goes up.
    const QString dayImage = lumora::ChartImagePath(htmlPath, 1);
    saveChartImage(0, ui.chTag, dayImage);
    // A dark day's chart shows nothing worth sending.
    if (r.totals.LastDayYield > kDayImageMinimumYield)
        addToUploadList({dayImage});
    const QString monthImage = lumora::ChartImagePath(htmlPath, 2);
    saveChartImage(1, ui.chMonat, monthImage);
    addToUploadList({monthImage});
}

// The page number serves twice, as the index of the tab and as the index into the chart tools, so
// the two numberings must agree: 0 for the day, 1 for the month. The tab is switched before saving
// and is put back by the caller.
void EvaluationPage::saveChartImage(int page, QCustomPlot *plot, const QString &path)
{
    m_form.ui->pcMain->setCurrentIndex(page);
    // Both a missing chartTools object and a page without an entry give null here and lead to the
    // temporary kit below.
    if (lumora::ChartKit *kit = m_form.chartTools ? m_form.chartTools->chart(page) : nullptr) {
        kit->savePng(path);
        return;
    }
    // A chart whose page has not registered its tools yet is saved all the
    // same, as it stands.
    const lumora::ChartKit kit(plot);
    kit.savePng(path);
}

void EvaluationPage::UploadFiles()
{
    if (m_form.Options.noftp)
        return;
    const suite::BusyCursor cursor;
    FtpPage &ftp = *m_form.ftpPage;
    // The portal file kept from one evaluation to the next goes up until an
    // upload of its present content succeeded.
    const QString kept = lumora::PublishFolder(m_form.ui->deServer->text()) + lumora::kPortalBaseVarsFile;
    const lumora::UploadResult result =
        lumora::UploadFiles(ftp.client(), ftp.homepageAccount(), m_uploadList, m_form.Sink,
                            [&ftp](lumora::FtpLamp state) { ftp.ShowFTPStatus(state); }, {kept});
    // A failed upload comes back as a result with its reason, which is appended to the fixed text
    // for the report.
    if (!result)
        ReportFailedStep(m_form, lumora::res::rsftpuploadnm + u' ' + result.failure);
}
