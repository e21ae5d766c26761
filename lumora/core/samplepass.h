#pragma once

#include "model.h"
#include "sampletext.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <vector>

namespace lumora {

// The sample list as the model keeps it; its lines are read as SampleText.
using SampleLines = decltype(DataModel::RawData);

// A run of accepted samples of one date: the samples that open a day of the
// evaluation and those that follow it up to the next day. Its date and
// numbers are what the evaluation closes the day with.
struct SampleDay {
    qsizetype first = 0;  // RawData index of its first accepted sample
    DateText date;        // the first 10 characters of that sample
    int peak = 0;         // highest P_AC of its samples, at least 0
    qint64 energy = 0;    // highest E_DAY of its samples, at least 0
    // The run goes on with the day that was open before the samples scanned
    // (the same date as the open day): it opens no day of its own.
    bool continuesOpenDay = false;
};

// What the pass over a stretch of RawData finds, in sample order. A sample
// is accepted when its fields split and its P_AC and E_DAY are integers, and,
// where it opens a day of another month, that month is a number; any other
// sample is broken.
struct SampleScan {
    // The date of the day open before the stretch, as the scan took it.
    DateText openDate;
    QList<SampleDay> days;
    QList<qsizetype> broken; // RawData indexes of the broken samples
    // The first 10 characters of every sample, broken ones too, each run of
    // equal neighbours once.
    QStringList dates;
    int peakPowerMax = 0;   // highest P_AC of the samples whose numbers convert
    qint64 bestEnergy = 0;  // highest E_DAY of the accepted samples

    // The date of the day open after the stretch (a view into this scan).
    QStringView closingDate() const { return days.isEmpty() ? openDate.view() : days.last().date.view(); }
    SampleText closingText() const { return days.isEmpty() ? openDate.text() : days.last().date.text(); }
};

// Scans rawData[begin, end) after a day of date openDate (empty when no day
// is open): the result depends on what came before only through that date.
SampleScan ScanSampleRange(const SampleLines &rawData, qsizetype begin, qsizetype end, QStringView openDate);

// Appends the scan of the stretch that follows the one of into; the later
// scan must have been made after into's closing date. The result is the scan
// of both stretches at once.
void AppendSampleScan(SampleScan &into, const SampleScan &later);

// A stretch rawData[begin, end) scanned on its own, before the scans of the
// stretches in front of it are known: after the date of the sample before
// it (the open date given for the first stretch of the list).
struct ScannedStretch {
    qsizetype begin = 0;
    qsizetype end = 0;
    SampleScan scan;
};
ScannedStretch ScanStretch(const SampleLines &rawData, qsizetype begin, qsizetype end, QStringView openDate);

// Joins the scans of consecutive stretches that together cover rawData from
// the first stretch's begin, in their order. A stretch whose open date was
// taken wrongly (the sample before it is broken) is scanned again after the
// right one here.
SampleScan JoinStretches(const SampleLines &rawData, std::vector<ScannedStretch> &stretches);

// The scan of the whole of rawData after a day of date openDate, cut into
// stretches of whole days scanned on all cores and joined in order; the same
// as ScanSampleRange over the whole list.
SampleScan ScanSamples(const SampleLines &rawData, QStringView openDate);

// Characters 6 and 7 of a date, the month, as a number 1 to 12; throws
// suite::ConversionError otherwise.
int MonthOfDate(QStringView date);
int MonthOfDate(SampleText date);

// Two dates lie in the same calendar month. The year counts too: data that
// resume after a gap of a year or more start a month of their own.
inline bool SameMonth(QStringView a, QStringView b)
{
    return a.left(7) == b.left(7);
}
inline bool SameMonth(SampleText a, SampleText b)
{
    return a.left(7) == b.left(7);
}

} // namespace lumora
