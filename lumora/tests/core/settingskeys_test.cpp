#include "settingskeys.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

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

namespace {

// Lets a test see the key files as an installed program does: without the
// variable that the test programs are started with.
class WithoutKeyVariable {
public:
    WithoutKeyVariable() : m_saved(qgetenv("LUMORA_SETTINGS_KEY")) { qunsetenv("LUMORA_SETTINGS_KEY"); }
    ~WithoutKeyVariable() { qputenv("LUMORA_SETTINGS_KEY", m_saved); }

private:
    QByteArray m_saved;
};

QString firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readLine()).trimmed();
}

void writeKey(const QString &path, const QString &key)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(key.toUtf8() + '\n');
}

} // namespace

TEST(SettingKeys, KeyFileBesideTheSettings)
{
    WithoutKeyVariable noVariable;
    struct Case {
        const char *name;
        QString userKey;    // empty: no key file beside the settings yet
        QString programKey; // empty: no key file beside the program
        QString expected;   // empty: a new random key
    };
    const Case cases[] = {
        {"first start makes a key", {}, {}, {}},
        {"key of an earlier build is adopted", {}, QStringLiteral("Prog-Key-0001"), QStringLiteral("Prog-Key-0001")},
        {"user's key wins", QStringLiteral("User-Key-0002"), QStringLiteral("Prog-Key-0001"),
         QStringLiteral("User-Key-0002")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home, program;
        const QString userFile = home.filePath(QStringLiteral(".Lumora.key"));
        const QString programFile = program.filePath(QStringLiteral("settings.key"));
        if (!c.userKey.isEmpty())
            writeKey(userFile, c.userKey);
        if (!c.programKey.isEmpty())
            writeKey(programFile, c.programKey);

        const QString key = settingsKeyString(userFile, programFile);
        if (c.expected.isEmpty())
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{13}$")).match(key).hasMatch())
                << key.toStdString();
        else
            EXPECT_EQ(key, c.expected);
        EXPECT_EQ(firstLine(userFile), key);
        // A key file the program makes is the user's alone.
        if (c.userKey.isEmpty()) {
            EXPECT_EQ(QFileInfo(userFile).permissions()
                          & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                      QFileDevice::Permissions());
        }
        // Asked again, by the same or a rebuilt program elsewhere: the same key.
        EXPECT_EQ(settingsKeyString(userFile, programFile), key);
        EXPECT_EQ(settingsKeyString(userFile, QString()), key);
    }
}

TEST(SettingKeys, ReinstalledProgramOpensStoredPasswords)
{
    WithoutKeyVariable noVariable;
    QTemporaryDir home, oldBuild, newInstall;
    const QString userFile = home.filePath(QStringLiteral(".Lumora.key"));
    const QString settingsFile = home.filePath(QStringLiteral(".Lumora"));
    // The passwords were stored by a program whose key lay in its build folder.
    writeKey(oldBuild.filePath(QStringLiteral("settings.key")), QStringLiteral("Old-Build-Key"));
    {
        suite::SettingsStore store(settingDefinitions());
        store.setFileName(settingsFile);
        store.setKeyString(QStringLiteral("Old-Build-Key"));
        store.setValue(key::FTP_DWpsw, QStringLiteral("geheim"));
        store.save();
    }
    // Started once more from that folder, then installed elsewhere and
    // started from there.
    for (const QTemporaryDir *programDir : {&oldBuild, &newInstall}) {
        suite::SettingsStore store(settingDefinitions());
        store.setFileName(settingsFile);
        store.setKeyString(settingsKeyString(userFile, programDir->filePath(QStringLiteral("settings.key"))));
        EXPECT_EQ(store.load(), QStringList());
        EXPECT_EQ(store.value(key::FTP_DWpsw), QStringLiteral("geheim"));
        store.save();
    }
}
