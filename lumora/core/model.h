#pragma once

#include "dayfigures.h"
#include "samplelist.h"

#include <QStringList>

namespace lumora {

// Everything the program has read, as lines of text (see the record layouts
// below). One object, owned by the main window, holds the four lists; every
// routine reaches them through it.
//
// RawDataRecord: one measurement, 16 fields separated by ";", integers in
// fixed units:
//   0 date YYYY-MM-DD   1 time hh:mm   2 P_AC W   3 E_DAY Wh (after the
//   day-start offset)   4 T_WR °C   5/7/9 U_DC string 1..3 in 0.1 V
//   6/8/10 I_DC string 1..3 in mA   11 U_AC V   12 F_AC 0.01 Hz
//   13 INTERVAL s   14 R_DC kOhm   15 E_WR error code ("0" for none)
// A zero may be "0" or "00".
//
// DaysHistRecord: one archived day, 5 fields separated by ";":
//   date; peak P_AC W; yield Wh; first and last time hh:nn above the power
//   threshold ("12:00" both when there is none).
//
// DayIndexEntry: the date YYYY-MM-DD immediately followed by the decimal
// RawData index of that date's first line ("2012-05-01288").
struct DataModel {
    SampleList RawData;       // RawDataRecord lines in reading order
    QStringList DaysHist;     // DaysHistRecord lines in archiving order
    QStringList ReadFileList; // full paths of the day files of the last reading pass
    QStringList DayIndex;     // DayIndexEntry per date of RawData, in RawData order
    // Figures of every day of RawData, made by the evaluation with DayIndex;
    // a view reads them only while they describe RawData as it is.
    SampleDayFigures Figures;

    void clear()
    {
        RawData.clear();
        DaysHist.clear();
        ReadFileList.clear();
        DayIndex.clear();
        Figures.clear();
    }
};

namespace record {
// Field numbers of a RawDataRecord.
enum RawField {
    Date = 0,
    Time,
    P_AC,
    E_DAY,
    T_WR,
    U_DC_1,
    I_DC_1,
    U_DC_2,
    I_DC_2,
    U_DC_3,
    I_DC_3,
    U_AC,
    F_AC,
    INTERVAL,
    R_DC,
    E_WR,
    RawFieldCount
};
// Field numbers of a DaysHistRecord.
enum HistField { HistDate = 0, HistPeak, HistYield, HistFirst, HistLast, HistFieldCount };
} // namespace record

} // namespace lumora
