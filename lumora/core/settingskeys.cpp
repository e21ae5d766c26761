/*
 * Holds the table of stored settings, each with its default, form and range, and finds the key
 * string under which the secret ones are sealed. The key search goes from the environment variable
 * to the user's key file. When that file is missing, it is first made from the key beside the
 * program or from a random one. The key returned is then read back from the file, so what is
 * handed out is what was stored.
 */
#include "settingskeys.h"

#include "errors.h"
#include "filewriter.h"
#include "secretbox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>

#include <climits>
#include <sys/stat.h>

namespace lumora {

namespace {

using suite::SettingDef;
using suite::ValueForm;

SettingDef text(const QString &key, const QString &def)
{
    return {key, def};
}
// A secret has an empty default; the third member, true here and false in the helpers below, is
// what marks it.
SettingDef secret(const QString &key)
{
    return {key, QString(), true};
}
SettingDef boolean(const QString &key, const QString &def)
{
    return {key, def, false, ValueForm::Boolean};
}
SettingDef list(const QString &key, const QString &def)
{
    return {key, def, false, ValueForm::List};
}
// The minimum must be given with each integer, while a missing maximum leaves the range open up to
// INT_MAX, as for ProtHTMZeiNr.
SettingDef integer(const QString &key, const QString &def, int minimum, int maximum = INT_MAX)
{
    return {key, def, false, ValueForm::Integer, minimum, maximum};
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<suite::SettingDef> &settingDefinitions()
{
    using namespace key;
    static const QList<suite::SettingDef> defs = {
        text(DatawarehouseRoot, QString()),
        text(InverterID, QString()),
        text(InverterName, QString()),
        text(FileFilter, QString()),
        integer(LastEval, QStringLiteral("0"), -1, 9), // -1: no view, after a simulation
        integer(LastTabSheet, QStringLiteral("2"), 0, 6),
        text(EEG_Verguetung, QStringLiteral("0,1836")),
        text(PeakLeistungAnlage, QStringLiteral("4231")),
        text(SchwellwertLeistung, QStringLiteral("100")),
        text(SpezJErtragSoll, QStringLiteral("850,000")),
        text(ProtHTMDat, QString()),
        integer(ProtHTMZeiNr, QStringLiteral("0"), 0),
        integer(Histogrammerzeugung, QStringLiteral("2"), 1, 10),
        boolean(JSDateienAnlegen, QStringLiteral("0")),
        text(NumStrings, QStringLiteral("0")),
        boolean(FTP_DWakt, QStringLiteral("0")),
        boolean(FTP_HPakt, QStringLiteral("0")),
        text(FTP_DWserver, QString()),
        text(FTP_HPserver, QString()),
        secret(FTP_DWaccount),
        secret(FTP_HPaccount),
        secret(FTP_DWpsw),
        secret(FTP_HPpsw),
        text(FTP_DWpath, QString()),
        text(FTP_HPpath, QString()),
        text(FTP_HTMLfile, QString()),
        boolean(FTP_single, QStringLiteral("0")),
        boolean(JNormiert, QStringLiteral("0")),
        integer(Tagesanzeige, QStringLiteral("1"), 0, 5),
        text(SizeX, QStringLiteral("750")),
        text(SizeY, QStringLiteral("570")),
        list(Sollertrag, QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3;")),
        boolean(ShowStrings, QStringLiteral("0")),
        boolean(FTPpasv, QStringLiteral("0")),
        boolean(MNormiert, QStringLiteral("0")),
        text(CurrStr, QStringLiteral("\u20AC")),
        integer(ToArchive, QStringLiteral("365"), 10, 6000),
        integer(Smooth, QStringLiteral("1"), 1, 20),
        integer(PGlY, QStringLiteral("0"), 0, 16),
        integer(PGrY, QStringLiteral("3"), 0, 16),
        integer(AutoReload, QStringLiteral("0"), 0, 71582),
        text(KorrE, QStringLiteral("0")),
        integer(LastOptSheet, QStringLiteral("0"), 0, 4),
        list(PeakString, QStringLiteral("0;0;0;")),
        integer(InverterType, QStringLiteral("0"), 0, 4),
        integer(FTPReadTimeout, QStringLiteral("3"), 1, 30),
        boolean(NoFileList, QStringLiteral("0")),
        boolean(NoReduction, QStringLiteral("0")),
        boolean(NoDST, QStringLiteral("0")),
        list(clMatrix, QStringLiteral("clBlue;")),
    };
    return defs;
}

QString settingsKeyFilePath()
{
    return suite::SettingsStore::defaultFileName() + QStringLiteral(".key");
}

QString programKeyFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/settings.key");
}

// Supplies the standard paths; the overload with two arguments does the work and can be run on
// other files.
QString settingsKeyString()
{
    return settingsKeyString(settingsKeyFilePath(), programKeyFilePath());
}

namespace {

const char *const kKeyVariable = "LUMORA_SETTINGS_KEY";

// The alphabet has 64 characters, so bounded(64) reaches each of them and never the closing zero
// byte. Each draw gives 6 bits, 13 draws give 78. The generator is the system's own, as a key must
// not be predictable.
QString newKeyString()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    QString key;
    for (int i = 0; i < 13; ++i)
        key += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(64)]);
    return key;
}

// Writes the key file only if there is none: a key, once used, must never be
// replaced, or the values sealed under it are lost. Another start that made
// the file in between keeps its own.
void createKeyFile(const QString &path, const QString &keyString)
{
    suite::WriteOptions options;
    options.permissions = S_IRUSR | S_IWUSR;
    options.replaceExisting = false;
    // A failed write is not reported from here, also when another start was faster. The caller
    // reads the file next and takes what it finds there.
    try {
        suite::writeFileBytes(path, keyString.toUtf8() + '\n', options);
    } catch (const suite::FileError &) {
    }
}

} // namespace

// Only the existence of the user's file counts: once it is there, neither the key beside the
// program nor a new random one is considered, whatever the file holds.
QString settingsKeyString(const QString &userKeyFile, const QString &programKeyFile)
{
    // With the variable empty, installationKeyString reads the file.
    if (!qEnvironmentVariableIsEmpty(kKeyVariable))
        return qEnvironmentVariable(kKeyVariable);
    if (!QFileInfo::exists(userKeyFile)) {
        const QString adopted = suite::installationKeyString(kKeyVariable, programKeyFile);
        createKeyFile(userKeyFile, adopted.isEmpty() ? newKeyString() : adopted);
    }
    // The file is read again instead of returning the string made above. If two starts race, both
    // end up with the key of the one that created the file; if the file could not be written, the
    // unsaved key is not handed out, since values sealed under it could not be opened at the next
    // start.
    return suite::installationKeyString(kKeyVariable, userKeyFile);
}

} // namespace lumora
