#include "samplepass.h"

#include "convert.h"
#include "errors.h"
#include "linefields.h"
#include "model.h"
#include "parallel.h"

#include <algorithm>
#include <utility>

namespace lumora {

namespace {

// Below this many samples a stretch is not worth a thread of its own.
constexpr qsizetype kMinSamplesPerPart = 20000;

SampleText dateOf(SampleText line)
{
    return line.left(10);
}

// Two dates are the same text. Written out here for the Latin-1 text of
// every real sample, since it is asked twice for every sample.
bool sameDate(SampleText a, SampleText b)
{
    if (a.size() != b.size())
        return false;
    if (!a.isWide() && !b.isWide())
        return std::equal(a.bytes(), a.bytes() + a.size(), b.bytes());
    return a == b;
}

// The first index from i on where a new date begins: stretches are cut
// between days, so that a day lies in one stretch.
qsizetype dayStartFrom(const SampleLines &rawData, qsizetype i)
{
    if (i <= 0)
        return 0;
    while (i < rawData.size() && sameDate(dateOf(rawData[i]), dateOf(rawData[i - 1])))
        ++i;
    return i;
}

} // namespace

int MonthOfDate(QStringView date)
{
    const QStringView text = date.mid(5, 2);
    const int month = suite::toInt(text);
    if (month < 1 || month > 12)
        throw suite::ConversionError(QStringLiteral("\"%1\" is an invalid month").arg(text));
    return month;
}

int MonthOfDate(SampleText date)
{
    const ShortText<16> head(date.left(16));
    return MonthOfDate(head.view());
}

SampleScan ScanSampleRange(const SampleLines &rawData, qsizetype begin, qsizetype end, QStringView openDate)
{
    SampleScan scan;
    scan.openDate = DateText(openDate);
    SampleText open = scan.openDate.text();
    SampleText lastListed; // the last date put in the list, in its line
    bool listed = false;
    LineFields fields;
    for (qsizetype i = begin; i < end; ++i) {
        const SampleText line = rawData[i];
        const SampleText date = dateOf(line);
        // The day selector offers the date even when the line is broken.
        if (!listed || !sameDate(lastListed, date)) {
            scan.dates.append(date.toString());
            lastListed = date;
            listed = true;
        }
        try {
            fields.splitRecord(line, record::RawFieldCount, record::E_DAY + 1);
            const int power = FieldToInt(fields[record::P_AC]);
            const int energy = FieldToInt(fields[record::E_DAY]);
            scan.peakPowerMax = qMax(scan.peakPowerMax, power);
            if (!sameDate(date, open)) {
                // A day of another month takes that month's target, which a
                // date whose month is no number does not have: such a sample
                // leaves the open day as it is.
                if (!open.isEmpty() && !SameMonth(open, date))
                    MonthOfDate(date);
                scan.days.append(SampleDay{i, DateText(date)});
                open = date;
            } else if (scan.days.isEmpty()) {
                scan.days.append(SampleDay{i, DateText(date), 0, 0, true});
            }
            SampleDay &day = scan.days.last();
            day.peak = qMax(day.peak, power);
            day.energy = qMax<qint64>(day.energy, energy);
            scan.bestEnergy = qMax<qint64>(scan.bestEnergy, energy);
        } catch (const suite::Error &) {
            scan.broken.append(i);
        }
    }
    return scan;
}

void AppendSampleScan(SampleScan &into, const SampleScan &later)
{
    auto date = later.dates.cbegin();
    if (date != later.dates.cend() && !into.dates.isEmpty() && into.dates.last() == *date)
        ++date;
    into.dates.append(QStringList(date, later.dates.cend()));

    auto day = later.days.cbegin();
    if (day != later.days.cend() && day->continuesOpenDay && !into.days.isEmpty()) {
        SampleDay &open = into.days.last();
        open.peak = qMax(open.peak, day->peak);
        open.energy = qMax(open.energy, day->energy);
        ++day;
    }
    into.days.append(QList<SampleDay>(day, later.days.cend()));

    into.broken.append(later.broken);
    into.peakPowerMax = qMax(into.peakPowerMax, later.peakPowerMax);
    into.bestEnergy = qMax(into.bestEnergy, later.bestEnergy);
}

ScannedStretch ScanStretch(const SampleLines &rawData, qsizetype begin, qsizetype end, QStringView openDate)
{
    // Before a stretch the day of the sample before it is open, unless that
    // sample is broken; the join finds that out.
    if (begin == 0)
        return {begin, end, ScanSampleRange(rawData, begin, end, openDate)};
    const DateText open(dateOf(rawData[begin - 1]));
    return {begin, end, ScanSampleRange(rawData, begin, end, open.view())};
}

SampleScan JoinStretches(const SampleLines &rawData, std::vector<ScannedStretch> &stretches)
{
    if (stretches.empty())
        return {};
    SampleScan whole = std::move(stretches.front().scan);
    for (size_t k = 1; k < stretches.size(); ++k) {
        ScannedStretch &stretch = stretches[k];
        // A stretch depends on those before it only through the date of the
        // open day, so a scan made after the right date is the one a single
        // pass over the list would have made.
        if (!sameDate(stretch.scan.openDate.text(), whole.closingText()))
            stretch.scan = ScanSampleRange(rawData, stretch.begin, stretch.end, whole.closingDate());
        AppendSampleScan(whole, stretch.scan);
    }
    return whole;
}

SampleScan ScanSamples(const SampleLines &rawData, QStringView openDate)
{
    const int workers = suite::coreCount();
    std::vector<ScannedStretch> stretches(static_cast<size_t>(workers));
    const int count = suite::parallelRanges(
        rawData.size(), suite::leastPart(kMinSamplesPerPart),
        [&](int part, qsizetype begin, qsizetype end) {
            stretches[size_t(part)] =
                ScanStretch(rawData, dayStartFrom(rawData, begin), dayStartFrom(rawData, end), openDate);
        },
        workers);
    stretches.resize(size_t(count));
    return JoinStretches(rawData, stretches);
}

} // namespace lumora
