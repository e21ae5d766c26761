/*
 * Runs the evaluation over the model and brings its result to the window and, when asked, to the
 * web. The settings are gathered as texts, the core evaluates them and calls back twice on the
 * way, and the result is then kept in m_result. From there it goes to the selectors, the redraws,
 * the labels and the closing protocol lines. The portal and table writers collect their paths in
 * m_uploadList, which is emptied at the start and sent at the end, so the upload has to stay
 * behind every writer.
 */
#include "evaluationpage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "colorpalette.h"
#include "commandline.h"
#include "daypage.h"
#include "errorreport.h"
#include "helpers.h"
#include "htmltable.h"
#include "model.h"
#include "plantsettings.h"
#include "schemecolor.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "textfile.h"
#include "texts.h"
#include "viewchart.h"
#include "webupload.h"
#include "windowservices.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>

// Both hooks run inside the core's call, before m_result is replaced, so they must use the result
// handed to them; lastResult() still gives the previous one at that point. They capture locals by
// reference and must not be kept beyond this call.
void EvaluationPage::EvaluateAndPublish(bool publish)
{
    m_uploadList.clear();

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
    lumora::EvaluationResult result = lumora::EvaluateAndPublish(m_model, gatherSettings(), m_window, hooks);
    // An evaluation that did not run leaves m_result, selectors, labels and charts as they were;
    // only the upload list is already empty.
    if (!result.ran)
        return;
    // The local result is moved from here on, so everything below reads the member through r.
    m_result = std::move(result);
    const lumora::EvaluationResult &r = m_result;

    // The comparison page starts again from the day; the change runs its
    // click handler, which fills the comparison selectors.
    m_c.startComparisonFromDay();
    // Comes after the comparison was reset, whose handler fills the comparison selectors too, so
    // the day keys of this result are what stays in them.
    applySelectors(r);
    m_store.setValue(lumora::key::InverterName, r.storedInverterName);
    m_store.setValue(lumora::key::InverterID, r.storedInverterID);

    // Handlers of pending events can run here. Selectors, m_result and the stored inverter data
    // already belong to the new evaluation, while charts and labels still show the old one. The
    // redraws follow explicitly because filling the selectors triggers none.
    m_window.processEvents();
    m_c.redrawDay();
    DrawMonthChart();
    DrawYearChart();
    DrawStatistics();

    applyLabels(r);
    for (const QString &line : r.closingProtocol)
        m_window.protocol(line);

    // A table line of 0 or less switches off the yield table, and with it the chart images.
    if (publish && m_settings.htmlTableLine() > 0)
        WriteHTMLTable(r);
    // Without publish no writer runs, so the list is empty and nothing is sent. With it the order
    // is base variables, portal files, HTML page, day image, month image.
    if (!m_uploadList.isEmpty())
        UploadFiles();
    m_window.dialogParent()->repaint();
}

// The texts are passed on unparsed. Inverter name and ID come from status panels 0 and 1, so these
// must be filled before the evaluation starts.
lumora::EvaluationSettings EvaluationPage::gatherSettings() const
{
    lumora::EvaluationSettings s;
    s.peakText = m_settings.peakText();
    s.monthWeights = m_settings.monthWeightCells();
    s.specificYieldText = m_settings.specificYieldText();
    s.korrEText = m_settings.correctionText();
    s.minPowerText = m_settings.minPowerText();
    s.tariffText = m_settings.tariffText();
    s.currencyText = m_settings.currencyText();
    s.inverterName = m_window.statusText(0);
    s.inverterID = m_window.statusText(1);
    s.downloadRunCount = m_c.downloadRunCount();
    return s;
}

// Index s stands for the same string in markers, colours and result. With strings 0 and 2 active,
// Shape1 and Shape3 get their colours and Shape2 is cleared. The count is taken from the result
// and not counted here.
void EvaluationPage::applyActiveStrings(const lumora::EvaluationResult &r)
{
    const Controls &ui = m_c;
    QWidget *const markers[3] = {ui.Shape1, ui.Shape2, ui.Shape3};
    const lumora::ColorRole colours[3] = {lumora::ColorRole::DayString1, lumora::ColorRole::DayString2,
                                          lumora::ColorRole::DayString3};
    m_activeStringCount = r.strings.count;
    for (int s = 0; s < 3; ++s) {
        if (r.strings.active[s])
            DayPage::setStringMarker(markers[s], m_colors.colorOf(colours[s]));
        else
            DayPage::clearStringMarker(markers[s]);
        // Setting the text runs the edit's change handler, which stores
        // the string peak powers.
        if (r.strings.zeroPeak[s])
            m_settings.setStringPeakText(s, QStringLiteral("0"));
    }
    ui.Label39->setText(r.labels.strings);
    m_store.setValue(lumora::key::NumStrings, r.storedNumStrings);
}

// The blockers last until the end of the method, so the date edit is covered as well as the boxes.
void EvaluationPage::applySelectors(const lumora::EvaluationResult &r)
{
    const Controls &ui = m_c;
    // Filling a selector from code runs none of its handlers.
    const QSignalBlocker b1(ui.cbAuswerteTag), b2(ui.cbxTagrot), b3(ui.cbxTagblau), b4(ui.cbMonat), b5(ui.cbJahr),
        b6(ui.DateEdit1);
    // addItems selects the first entry of an empty box. A text that is not in the list gives index
    // -1, which removes that selection; an editable box then still shows the text.
    const auto fill = [](QComboBox *box, const QStringList &items, const QString &shown) {
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(box->findText(shown));
        if (box->isEditable())
            box->setEditText(shown);
    };
    fill(ui.cbAuswerteTag, r.dayKeys, r.shownDay);
    fill(ui.cbxTagrot, r.dayKeys, r.shownDay);
    // Takes the text the other box really ended up with, so both comparison days start out equal
    // even when the shown day was not in the list.
    fill(ui.cbxTagblau, r.dayKeys, ui.cbxTagrot->currentText());
    ui.DateEdit1->setEnabled(ui.cbAuswerteTag->count() > 0);
    // A key that gives no valid date leaves the date edit at its previous date.
    const QDate shown = suite::toQDate(lumora::DecodeDateKey(r.shownDay));
    if (ui.cbAuswerteTag->count() > 0 && shown.isValid())
        ui.DateEdit1->setDate(shown);
    fill(ui.cbMonat, r.monthKeys, r.shownMonth);
    fill(ui.cbJahr, r.yearKeys, r.shownYear);
}

void EvaluationPage::applyLabels(const lumora::EvaluationResult &r)
{
    const Controls &ui = m_c;
    ui.Label35->setText(r.labels.energy);
    ui.Label34->setText(r.labels.normalisedEnergy);
    ui.Label37->setText(r.labels.peakPower);
    ui.Label32->setText(r.labels.money);
    ui.Label30->setText(r.labels.specificYield);
}

void EvaluationPage::addToUploadList(const QStringList &paths)
{
    // Only files written while FTP with the homepage is allowed go up.
    if (m_settings.homepageFtpActive())
        m_uploadList += paths;
}

lumora::PortalFilesConfig EvaluationPage::portalConfig() const
{
    lumora::PortalFilesConfig config;
    config.htmlPath = m_settings.htmlPath();
    config.writeFiles = m_settings.writePortalFiles();
    config.sendAll = m_window.options().sendall;
    return config;
}

// Runs from the first hook, before the passes, so it may use only those parts of the result that
// the core has filled by then, here the plant peak power and the strings.
void EvaluationPage::WritePortalBaseVars(const lumora::EvaluationResult &r)
{
    const lumora::EvaluationSettings settings = gatherSettings();
    lumora::PortalPlant plant;
    plant.peakText = settings.peakText;
    plant.plantPeakPower = r.totals.PlantPeakPower;
    plant.monthWeights = settings.monthWeights;
    plant.specificYieldText = settings.specificYieldText;
    plant.inverterType = m_settings.inverterType();
    plant.inverterTypeText = m_settings.inverterTypeText();
    plant.inverterID = settings.inverterID;
    plant.inverterName = settings.inverterName;
    plant.activeStringCount = r.strings.count;
    addToUploadList(lumora::WritePortalBaseVars(portalConfig(), plant, m_window));
}

// Runs from the second hook, when the month and day lines are complete. The date comes from the
// window's clock, not straight from the system.
void EvaluationPage::WritePortalFiles(const lumora::EvaluationResult &r)
{
    addToUploadList(lumora::WritePortalFiles(portalConfig(), r.portalMonthLines, r.portalDayLines, m_model.RawData,
                                             r.strings.count, m_window.now().date(), m_window));
}

void EvaluationPage::DrawMonthChart()
{
    m_c.redrawMonth();
}

void EvaluationPage::DrawYearChart()
{
    m_c.redrawYear();
}

void EvaluationPage::DrawStatistics()
{
    m_c.redrawStatistics();
}

// Each early return also skips the chart images, which therefore go out only beside a page that
// took the table.
void EvaluationPage::WriteHTMLTable(const lumora::EvaluationResult &r)
{
    const QString htmlPath = m_settings.htmlPath();
    // The check for samples is also what allows last() further down, which must not be called on
    // an empty list.
    if (htmlPath.isEmpty() || m_model.RawData.isEmpty())
        return;
    if (!QFileInfo::exists(htmlPath)) {
        // The page is fetched now and filled by the next evaluation.
        if (m_settings.homepageFtpActive() && !m_window.options().noftp) {
            const suite::BusyCursor cursor;
            lumora::FetchHTMLFile(*m_c.ftpClient, m_settings.homepageAccount(), m_settings.htmlFileOnServer(), htmlPath,
                                  m_window, m_c.showFtpLamp);
        } else {
            m_window.protocol(lumora::YieldTableNotWritten(htmlPath, QStringLiteral("the page does not exist")));
        }
        return;
    }

    // The owner is told why a page is left alone: otherwise the table just
    // never appears.
    QList<QByteArray> page;
    try {
        // The page is read and written as bytes, so the owner's text is not converted to another
        // encoding on the way.
        page = suite::readByteLines(htmlPath);
    } catch (const suite::Error &e) {
        m_window.protocol(
            lumora::YieldTableNotWritten(htmlPath, QStringLiteral("the page cannot be read: ") + e.message()));
        return;
    }
    // The misfit is a reason in words, and an empty one means that the configured line fits the
    // page. It is checked before the table is built, so an unsuitable page stays untouched.
    if (const QString misfit = lumora::YieldTableMisfit(page.size(), m_settings.htmlTableLine()); !misfit.isEmpty()) {
        m_window.protocol(lumora::YieldTableNotWritten(htmlPath, misfit));
        return;
    }
    lumora::YieldTableInput input;
    input.programName = QFileInfo(m_window.options().programPath).fileName();
    input.inverterID = m_window.statusText(1);
    input.specificYieldText = m_settings.specificYieldText();
    input.htmlPath = htmlPath;
    // The const access keeps last() from detaching, and so copying, a shared list.
    input.lastSampleLine = std::as_const(m_model.RawData).last().toString();
    input.totals = r.totals;
    if (!lumora::InsertYieldTable(page, m_settings.htmlTableLine(), lumora::HTMLYieldTable(input)))
        return;
    try {
        suite::writeByteLines(htmlPath, page);
        addToUploadList({htmlPath});
    } catch (const suite::Error &) {
        // A page that could not be saved is reported and stays off the upload list, but the images
        // below are still made.
        m_window.protocol(QStringLiteral("Could not save ") + htmlPath);
    }

    // The charts are rendered on their own pages, which gives them the size
    // they have on the screen. The page the user chose comes back also when
    // an image fails, which ends the evaluation.
    struct PageBack {
        const Controls &c;
        ~PageBack() { c.showPage(c.lastMainPage()); }
    } pageBack{m_c};
    const QString dayImage = lumora::ChartImagePath(htmlPath, 1);
    // The image is written in any case; only its upload depends on the yield. A last day of 500 Wh
    // stays here, one of 501 Wh goes up.
    saveChartImage(0, m_c.dayChart, dayImage);
    // A dark day's chart shows nothing worth sending.
    if (r.totals.LastDayYield > kDayImageMinimumYield)
        addToUploadList({dayImage});
    const QString monthImage = lumora::ChartImagePath(htmlPath, 2);
    saveChartImage(1, m_c.monthChart, monthImage);
    addToUploadList({monthImage});
}

// The page must be the one that holds the chart, 0 for the day and 1 for the month, and must be
// shown before saving because that gives the chart its size. It stays in front until pageBack in
// WriteHTMLTable returns to the user's page.
void EvaluationPage::saveChartImage(int page, lumora::ChartKit *chart, const QString &path)
{
    m_c.showPage(page);
    chart->savePng(path);
}

// Under the option noftp the list stays filled but nothing is sent, and no message is given.
void EvaluationPage::UploadFiles()
{
    if (m_window.options().noftp)
        return;
    const suite::BusyCursor cursor;
    // The portal file kept from one evaluation to the next goes up until an
    // upload of its present content succeeded.
    const QString kept = lumora::PublishFolder(m_settings.htmlPath()) + lumora::kPortalBaseVarsFile;
    // The kept file is named separately from the upload list, so it is handed over even when this
    // evaluation did not list it.
    const lumora::UploadResult result = lumora::UploadFiles(*m_c.ftpClient, m_settings.homepageAccount(), m_uploadList,
                                                            m_window, m_c.showFtpLamp, {kept});
    // The result tests false on failure and then carries the reason, which is appended to the
    // message.
    if (!result)
        ReportFailedStep(m_window, lumora::res::rsftpuploadnm + u' ' + result.failure);
}
