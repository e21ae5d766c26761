#include "settingskeys.h"

namespace lumora {

const QList<suite::SettingDef> &settingDefinitions()
{
    using namespace key;
    static const QList<suite::SettingDef> defs = {
        {DatawarehouseRoot, QString()},
        {InverterID, QString()},
        {InverterName, QString()},
        {FileFilter, QString()},
        {LastEval, QStringLiteral("0")},
        {LastTabSheet, QStringLiteral("2")},
        {EEG_Verguetung, QStringLiteral("0,1836")},
        {PeakLeistungAnlage, QStringLiteral("4231")},
        {SchwellwertLeistung, QStringLiteral("100")},
        {SpezJErtragSoll, QStringLiteral("850,000")},
        {ProtHTMDat, QString()},
        {ProtHTMZeiNr, QStringLiteral("0")},
        {Histogrammerzeugung, QStringLiteral("2")},
        {JSDateienAnlegen, QStringLiteral("0")},
        {NumStrings, QStringLiteral("0")},
        {FTP_DWakt, QStringLiteral("0")},
        {FTP_HPakt, QStringLiteral("0")},
        {FTP_DWserver, QString()},
        {FTP_HPserver, QString()},
        {FTP_DWaccount, QString(), true},
        {FTP_HPaccount, QString(), true},
        {FTP_DWpsw, QString(), true},
        {FTP_HPpsw, QString(), true},
        {FTP_DWpath, QString()},
        {FTP_HPpath, QString()},
        {FTP_HTMLfile, QString()},
        {FTP_single, QStringLiteral("0")},
        {JNormiert, QStringLiteral("0")},
        {Tagesanzeige, QStringLiteral("1")},
        {SizeX, QStringLiteral("750")},
        {SizeY, QStringLiteral("570")},
        {Sollertrag, QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3;")},
        {ShowStrings, QStringLiteral("0")},
        {FTPpasv, QStringLiteral("0")},
        {MNormiert, QStringLiteral("0")},
        {CurrStr, QStringLiteral("\u20AC")},
        {ToArchive, QStringLiteral("365")},
        {Smooth, QStringLiteral("1")},
        {PGlY, QStringLiteral("0")},
        {PGrY, QStringLiteral("3")},
        {AutoReload, QStringLiteral("0")},
        {KorrE, QStringLiteral("0")},
        {LastOptSheet, QStringLiteral("0")},
        {PeakString, QStringLiteral("0;0;0;")},
        {InverterType, QStringLiteral("0")},
        {FTPReadTimeout, QStringLiteral("3")},
        {NoFileList, QStringLiteral("0")},
        {NoReduction, QStringLiteral("0")},
        {NoDST, QStringLiteral("0")},
        {clMatrix, QStringLiteral("clBlue;")},
    };
    return defs;
}

} // namespace lumora
