#include "settingskeys.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace lumora;

TEST(SettingKeys, TableOfFiftyKeysWithFourSecrets)
{
    const QList<suite::SettingDef> &defs = settingDefinitions();
    ASSERT_EQ(defs.size(), 50);
    QSet<QString> keys;
    QStringList secrets;
    for (const suite::SettingDef &d : defs) {
        keys.insert(d.key);
        if (d.secret)
            secrets << d.key;
        if (d.form == suite::ValueForm::Integer) {
            const int v = d.defaultValue.toInt();
            EXPECT_TRUE(v >= d.minimum && v <= d.maximum) << d.key.toStdString();
        }
    }
    EXPECT_EQ(keys.size(), 50);
    EXPECT_EQ(secrets, (QStringList{key::FTP_DWaccount, key::FTP_HPaccount, key::FTP_DWpsw, key::FTP_HPpsw}));
    EXPECT_EQ(defs.first().key, key::DatawarehouseRoot);
    EXPECT_EQ(defs.last().key, key::clMatrix);
}

TEST(SettingKeys, RangesLeftOpenByTheControls)
{
    suite::SettingsStore store(settingDefinitions());
    EXPECT_EQ(store.definition(key::AutoReload).maximum, 71582); // minutes x 60000 must fit 32-bit ms
    EXPECT_EQ(store.definition(key::FTPReadTimeout).minimum, 1);
    EXPECT_EQ(store.definition(key::FTPReadTimeout).maximum, 30);
    EXPECT_EQ(store.definition(key::ProtHTMZeiNr).minimum, 0);
    EXPECT_EQ(store.definition(key::LastEval).minimum, -1); // stored after a simulation
    EXPECT_EQ(store.definition(key::Histogrammerzeugung).form, suite::ValueForm::Integer);
    EXPECT_EQ(store.definition(key::NoDST).form, suite::ValueForm::Boolean);
    EXPECT_EQ(store.definition(key::CurrStr).defaultValue, QStringLiteral("\u20ac"));
}

TEST(SettingKeys, KeyStringFromTheEnvironment)
{
    // The test programs run with LUMORA_SETTINGS_KEY set.
    EXPECT_EQ(settingsKeyString(), QStringLiteral("Test-Key-4711"));
}
