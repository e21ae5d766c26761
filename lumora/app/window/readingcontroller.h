#pragma once

#include "readers.h"

#include <QList>

#include <functional>

class PlantSettings;
class QComboBox;
class QDateEdit;
class QWidget;
class RadioGroup;
class WindowServices;
namespace lumora {
struct DataModel;
}
namespace suite {
class SettingsStore;
}

// The reading pass on the window: reads the day files of the data directory
// into the lists, has them evaluated and published, and enables the commands
// that work on them; and the change of the inverter type, after which the
// next pass reads every day file again with the new reader.
class ReadingController {
public:
    struct Controls {
        QComboBox *cbAuswerteTag = nullptr;
        QComboBox *cbMonat = nullptr;
        QComboBox *cbJahr = nullptr;
        QDateEdit *DateEdit1 = nullptr;
        RadioGroup *RadioGroup6 = nullptr; // inverter type
        QWidget *btnTag = nullptr;         // restore a day file
        // The commands that work on read lists: btnSave, btnBackup, btnSimu,
        // btnArch, btnStarten, RadioGroup3.
        QList<QWidget *> listCommands;
        // The reader that stands in for the inverter type's (tests,
        // benchmarks); none: the type's own.
        std::function<lumora::ReaderFunction()> readerOverride;
        // Completes an archive that stopped midway (before every pass).
        std::function<void()> completeInterruptedArchive;
        // The evaluation after the pass; its error ends the pass.
        std::function<void(bool publish)> evaluate;
        std::function<void()> endRestoreMode;
        std::function<void()> stopStartTimer;
    };

    ReadingController(WindowServices &window, lumora::DataModel &model, suite::SettingsStore &store,
                      const PlantSettings &settings, const Controls &controls);

    // One reading pass. Called outside a reading request (or nested in a
    // pass by an event the pass let through), it starts no second pass on
    // the same lists.
    void ReadAllData();
    // A click on an inverter type: refused while a pass runs (the pass works
    // with the old reader on the same lists).
    void inverterTypeClicked(int index);
    // The type the set-up restored.
    void setInverterType(int index) { m_inverterType = index; }

private:
    void readPass();
    void showPassResult();

    WindowServices &m_window;
    lumora::DataModel &m_model;
    suite::SettingsStore &m_store;
    const PlantSettings &m_settings;
    Controls m_c;
    bool m_inPass = false;
    int m_inverterType = 0;
};
