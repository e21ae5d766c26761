#pragma once

#include "settingsstore.h"

namespace lumora {

// The stored values of Lumora, in the store's order: key, default text and
// whether the value is secret. No key string is written anywhere else: use
// the constants of namespace key.
const QList<suite::SettingDef> &settingDefinitions();

// The key string for the encrypted values (account names and passwords).
// The environment variable LUMORA_SETTINGS_KEY wins when set. Otherwise the
// key lives in a file of its own beside the settings file ("~/.Lumora.key"
// for "~/.Lumora"), so that a rebuilt or reinstalled program still opens the
// stored passwords. Earlier builds put "settings.key" beside the program: when
// the user has no key file yet, that key is adopted, else a new random key is
// made. The file is created once, with mode 0600, and never replaced.
// Empty when no key can be read or made.
QString settingsKeyFilePath();
QString programKeyFilePath();
QString settingsKeyString();
QString settingsKeyString(const QString &userKeyFile, const QString &programKeyFile);

namespace key {
inline const QString DatawarehouseRoot = QStringLiteral("DatawarehouseRoot");
inline const QString InverterID = QStringLiteral("InverterID");
inline const QString InverterName = QStringLiteral("InverterName");
inline const QString FileFilter = QStringLiteral("FileFilter");
inline const QString LastEval = QStringLiteral("LastEval");
inline const QString LastTabSheet = QStringLiteral("LastTabSheet");
inline const QString EEG_Verguetung = QStringLiteral("EEG_Verguetung");
inline const QString PeakLeistungAnlage = QStringLiteral("PeakLeistungAnlage");
inline const QString SchwellwertLeistung = QStringLiteral("SchwellwertLeistung");
inline const QString SpezJErtragSoll = QStringLiteral("SpezJErtragSoll");
inline const QString ProtHTMDat = QStringLiteral("ProtHTMDat");
inline const QString ProtHTMZeiNr = QStringLiteral("ProtHTMZeiNr");
inline const QString Histogrammerzeugung = QStringLiteral("Histogrammerzeugung");
inline const QString JSDateienAnlegen = QStringLiteral("JSDateienAnlegen");
inline const QString NumStrings = QStringLiteral("NumStrings");
inline const QString FTP_DWakt = QStringLiteral("FTP_DWakt");
inline const QString FTP_HPakt = QStringLiteral("FTP_HPakt");
inline const QString FTP_DWserver = QStringLiteral("FTP_DWserver");
inline const QString FTP_HPserver = QStringLiteral("FTP_HPserver");
inline const QString FTP_DWaccount = QStringLiteral("FTP_DWaccount");
inline const QString FTP_HPaccount = QStringLiteral("FTP_HPaccount");
inline const QString FTP_DWpsw = QStringLiteral("FTP_DWpsw");
inline const QString FTP_HPpsw = QStringLiteral("FTP_HPpsw");
inline const QString FTP_DWpath = QStringLiteral("FTP_DWpath");
inline const QString FTP_HPpath = QStringLiteral("FTP_HPpath");
inline const QString FTP_HTMLfile = QStringLiteral("FTP_HTMLfile");
inline const QString FTP_single = QStringLiteral("FTP_single");
inline const QString JNormiert = QStringLiteral("JNormiert");
inline const QString Tagesanzeige = QStringLiteral("Tagesanzeige");
inline const QString SizeX = QStringLiteral("SizeX");
inline const QString SizeY = QStringLiteral("SizeY");
inline const QString Sollertrag = QStringLiteral("Sollertrag");
inline const QString ShowStrings = QStringLiteral("ShowStrings");
inline const QString FTPpasv = QStringLiteral("FTPpasv");
inline const QString MNormiert = QStringLiteral("MNormiert");
inline const QString CurrStr = QStringLiteral("CurrStr");
inline const QString ToArchive = QStringLiteral("ToArchive");
inline const QString Smooth = QStringLiteral("Smooth");
inline const QString PGlY = QStringLiteral("PGlY");
inline const QString PGrY = QStringLiteral("PGrY");
inline const QString AutoReload = QStringLiteral("AutoReload");
inline const QString KorrE = QStringLiteral("KorrE");
inline const QString LastOptSheet = QStringLiteral("LastOptSheet");
inline const QString PeakString = QStringLiteral("PeakString");
inline const QString InverterType = QStringLiteral("InverterType");
inline const QString FTPReadTimeout = QStringLiteral("FTPReadTimeout");
inline const QString NoFileList = QStringLiteral("NoFileList");
inline const QString NoReduction = QStringLiteral("NoReduction");
inline const QString NoDST = QStringLiteral("NoDST");
inline const QString clMatrix = QStringLiteral("clMatrix");
} // namespace key

} // namespace lumora
