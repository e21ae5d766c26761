#pragma once

#include <QString>

namespace suite::dayfile {

// The datawarehouse day file: the inverter's CSV day file that Lumora reads,
// the converter writes and the archive tool merges into month files.
//
//   line 1   identification line
//   line 2   "[wr_def_start]"
//   line 3   definition line
//   line 4   "[wr_def_end]"
//   line 5   "[wr]"
//   line 6   the column line below (37 columns)
//   line 7.. one data line per measurement, fields in column order
//   last     "[wr_ende]"
// Fields are separated by ";", nothing is quoted, "." is the decimal point.

inline const QString kDefStart = QStringLiteral("[wr_def_start]");
inline const QString kDefEnd = QStringLiteral("[wr_def_end]");
inline const QString kDataStart = QStringLiteral("[wr]");
inline const QString kDataEnd = QStringLiteral("[wr_ende]");
inline const QString kSeparator = QStringLiteral(";");

inline const QString kColumnLine =
    QStringLiteral("INTERVAL;TIMESTAMP;SERIAL;P_AC;E_DAY;T_WR;U_AC;U_AC_1;U_AC_2;U_AC_3;I_AC;F_AC;"
                   "U_DC_1;I_DC_1;U_DC_2;I_DC_2;U_DC_3;I_DC_3;S;E_WR;M_WR;I_AC_1;I_AC_2;I_AC_3;"
                   "P_AC_1;P_AC_2;P_AC_3;F_AC_1;F_AC_2;F_AC_3;R_DC;PC;PCS;PCS_LL;COS_PHI;COS_PHI_LL;S_COS_PHI");
constexpr int kColumnCount = 37;

// Column positions in a data line (strict split at ";").
enum Column {
    INTERVAL = 0,
    TIMESTAMP,
    SERIAL,
    P_AC,
    E_DAY,
    T_WR,
    U_AC,
    U_AC_1,
    U_AC_2,
    U_AC_3,
    I_AC,
    F_AC,
    U_DC_1,
    I_DC_1,
    U_DC_2,
    I_DC_2,
    U_DC_3,
    I_DC_3,
    S,
    E_WR,
    M_WR,
    I_AC_1,
    I_AC_2,
    I_AC_3,
    P_AC_1,
    P_AC_2,
    P_AC_3,
    F_AC_1,
    F_AC_2,
    F_AC_3,
    R_DC,
    PC,
    PCS,
    PCS_LL,
    COS_PHI,
    COS_PHI_LL,
    S_COS_PHI
};

// Identification line as this suite writes it:
// YYYYMMDD;000000;account;inverter type;+0100
inline QString identificationLine(const QString &yyyymmdd, const QString &account, const QString &inverterType)
{
    return yyyymmdd + QStringLiteral(";000000;") + account + QLatin1Char(';') + inverterType + QStringLiteral(";+0100");
}

// Definition line as this suite writes it: serial;Inverter Type;type;serial
inline QString definitionLine(const QString &serial, const QString &inverterType)
{
    return serial + QStringLiteral(";Inverter Type;") + inverterType + QLatin1Char(';') + serial;
}

} // namespace suite::dayfile
