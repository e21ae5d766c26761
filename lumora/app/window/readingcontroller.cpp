#include "readingcontroller.h"

#include "busycursor.h"
#include "commandline.h"
#include "convert.h"
#include "errorreport.h"
#include "model.h"
#include "plantsettings.h"
#include "radiogroup.h"
#include "readingrun.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "texts.h"
#include "windowservices.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QScopeGuard>
#include <QSignalBlocker>

ReadingController::ReadingController(WindowServices &window, lumora::DataModel &model, suite::SettingsStore &store,
                                     const PlantSettings &settings, const Controls &controls)
    : m_window(window), m_model(model), m_store(store), m_settings(settings), m_c(controls)
{
}

void ReadingController::ReadAllData()
{
    if (!m_window.isReading()) {
        m_window.runReadingRequest([this] { ReadAllData(); });
        return;
    }
    if (m_inPass)
        return;
    m_inPass = true;
    const auto passEnded = qScopeGuard([this] { m_inPass = false; });
    const suite::BusyCursor busy;
    // Under "stop" the program ends with its first pass, whatever it found
    // and also when an error ended it.
    const auto endOfPass = qScopeGuard([this] {
        if (m_window.options().stop)
            m_window.requestClose();
    });
    readPass();
}

void ReadingController::readPass()
{
    lumora::ReadingRunConfig config;
    config.directory = m_settings.dataDirectory();
    config.filter = m_settings.fileFilter();
    config.inverterType = m_settings.inverterType();
    config.readerOptions.noReduction = m_settings.noReduction();
    config.reader = m_c.readerOverride ? m_c.readerOverride() : nullptr;

    // An archive that stopped midway is completed before the day files are
    // searched, on the server too (the pass itself completes only the local
    // renames).
    m_c.completeInterruptedArchive();
    const lumora::ReadingRunResult result = lumora::RunReadingPass(config, m_model, m_window);
    if (result.outcome == lumora::ReadingRunResult::NothingFound && m_window.options().stop)
        ReportNothingFound(m_window, config.directory);
    if (result.outcome != lumora::ReadingRunResult::FilesRead)
        return;
    showPassResult();
}

void ReadingController::showPassResult()
{
    {
        const QSignalBlocker b1(m_c.cbAuswerteTag), b2(m_c.cbMonat), b3(m_c.cbJahr);
        m_c.cbAuswerteTag->clear();
        m_c.cbMonat->clear();
        m_c.cbJahr->clear();
    }
    m_c.DateEdit1->setEnabled(false);

    m_c.evaluate(true);

    if (!m_model.RawData.isEmpty())
        m_window.setStatusText(2, QStringLiteral("Stand: ")
                                      + std::as_const(m_model.RawData).last().mid(11, 5).toString()
                                      + lumora::res::rsuhr);
    for (QWidget *w : std::as_const(m_c.listCommands))
        w->setEnabled(true);
}

void ReadingController::inverterTypeClicked(int index)
{
    if (m_window.isReading()) {
        const QSignalBlocker blocker(m_c.RadioGroup6);
        m_c.RadioGroup6->setItemIndex(m_inverterType);
        QApplication::beep();
        return;
    }
    m_inverterType = index;
    m_c.endRestoreMode();
    m_c.btnTag->setVisible(index == lumora::TypeTLXPro);
    m_c.stopStartTimer();
    // The set-up puts the stored type back through this handler: that is no
    // change of the type, and the stored identity belongs to it.
    int storedType = -1;
    const bool typeChanged =
        !suite::tryToInt(m_store.value(lumora::key::InverterType), storedType) || storedType != index;
    m_store.setValue(lumora::key::InverterType, QString::number(index));
    if (typeChanged) {
        // The identity shown and stored so far is that of the old type's
        // files: only a reader of the new type may set it again, so that no
        // other inverter's name reaches the status bar, the page or the
        // portal files.
        for (int panel : {0, 1})
            m_window.setStatusText(panel, QString());
        m_store.setValue(lumora::key::InverterName, QString());
        m_store.setValue(lumora::key::InverterID, QString());
    }
    // The next pass reads every day file again with the new reader.
    m_model.RawData.clear();
    m_model.DaysHist.clear();
    m_model.ReadFileList.clear();
}
