#pragma once

// The walk over the day sequence that the statistics views share: first one
// day per archived summary line, then one day per run of sample lines of the
// same date. Internal to the statistics views.

#include "convert.h"
#include "fields.h"
#include "linefields.h"
#include "model.h"
#include "parallel.h"
#include "sampletext.h"
#include "viewparts.h"

#include <QStringView>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace lumora::stat {

// Splits with the loose rule (a blank also ends a field), as the summaries
// and samples have always been read; numbers are decimal integers.
class StatFields {
public:
    // A summary line, split whole.
    void split(QStringView line)
    {
        m_summary.split(line);
        m_isSummary = true;
    }
    // Only the first fieldCount fields of a sample: the same fields, and the
    // same error for a field the line lacks, as a whole split gives for them.
    void split(SampleText line, int fieldCount)
    {
        m_sample.split(line, fieldCount);
        m_isSummary = false;
    }
    SampleText operator[](int i) const { return m_isSummary ? SampleText(m_summary.field(i)) : m_sample[i]; }
    int number(int i) const { return FieldToInt((*this)[i]); }

private:
    suite::FieldSplitter m_summary{QLatin1Char(';'), suite::SplitRule::Loose};
    LineFields m_sample;
    bool m_isSummary = false;
};

// The date of a line: its first 10 characters.
inline QStringView lineDate(QStringView line)
{
    return line.left(10);
}
inline SampleText lineDate(SampleText line)
{
    return line.left(10);
}

// A day of samples: its date and what a view took from its samples.
template <class Day>
struct SampleDay {
    SampleText date;
    Day values{};
};

// The days of the samples in list order, up to the first line that did not
// convert: the days closed before that line, the line's error and its date.
template <class Day>
struct SampleDays {
    std::vector<SampleDay<Day>> days;
    std::exception_ptr failure;
    SampleText failedDate;
};

// What a view needs of the day figures to take its days from them instead
// of the samples: that every line reads P_AC, or E_DAY, and that the start
// and end figures were made with its power threshold.
struct FigureUse {
    bool power = false;
    bool energy = false;
    std::optional<int> threshold;
};

// A day's yield as its samples give it: the largest E_DAY, or 0.
struct EnergyDay {
    static constexpr int kFields = record::E_DAY + 1;
    qint64 max = 0;

    static void take(EnergyDay &day, const StatFields &fields, SampleText)
    {
        const int energy = fields.number(record::E_DAY);
        if (energy > day.max)
            day.max = energy;
    }
    static EnergyDay fromFigures(const DayFigures &figures) { return EnergyDay{figures.energy}; }
    static constexpr FigureUse kUse{false, true, std::nullopt};
};

// Every line of the whole sample list is taken by the views.
inline bool anySample(SampleText)
{
    return true;
}

// The first line at or after `i` whose date differs from the line before it
// (or the list's end): where a range of whole days begins.
template <class Lines>
qsizetype dayStartFrom(const Lines &raw, qsizetype i)
{
    while (i > 0 && i < raw.size() && lineDate(raw[i]) == lineDate(raw[i - 1]))
        ++i;
    return i;
}

// Gathers the days of the samples on all cores. A day is a run of
// consecutive accepted lines of one date; lines that `accept` refuses are
// passed over and neither end nor open a day. take(day, fields, line) takes
// one accepted line, split into its first fieldCount fields, into its day's
// values; it runs on several threads at once and touches nothing but the day
// it is given.
//
// The list is cut into ranges of whole days (a range begins where the date
// changes), one per thread, and the ranges' days are joined in list order,
// so that every day is one that the walk of the whole list on one thread
// finds. Only where refused lines stand between two runs of one date can the
// same date end one range and begin the next: the caller joins such
// neighbours, as the walk of the whole list would have kept one day. A line
// that does not convert ends its range; the days closed before it stand and
// the ranges after it are dropped.
template <class Day, class Accept, class Take>
SampleDays<Day> collectDays(const DataModel &model, int fieldCount, Accept accept, Take take)
{
    const auto &raw = model.RawData;
    const int workers = suite::coreCount();
    std::vector<SampleDays<Day>> parts(static_cast<size_t>(workers));
    const int partCount = suite::parallelRanges(
        raw.size(), ViewPartSize(),
        [&](int p, qsizetype begin, qsizetype end) {
            SampleDays<Day> &part = parts[size_t(p)];
            StatFields fields;
            for (qsizetype i = dayStartFrom(raw, begin), last = dayStartFrom(raw, end); i < last; ++i) {
                const SampleText line = raw[i];
                if (!accept(line))
                    continue;
                const SampleText date = lineDate(line);
                if (part.days.empty() || part.days.back().date != date)
                    part.days.push_back(SampleDay<Day>{date, Day{}});
                try {
                    fields.split(line, fieldCount);
                    take(part.days.back().values, fields, line);
                } catch (...) {
                    // The day of the failed line is not closed: it is not drawn.
                    part.days.pop_back();
                    part.failure = std::current_exception();
                    part.failedDate = date;
                    return;
                }
            }
        },
        workers);
    SampleDays<Day> all;
    size_t total = 0;
    for (int p = 0; p < partCount; ++p)
        total += parts[size_t(p)].days.size();
    all.days.reserve(total);
    for (int p = 0; p < partCount; ++p) {
        SampleDays<Day> &part = parts[size_t(p)];
        all.days.insert(all.days.end(), part.days.cbegin(), part.days.cend());
        if (part.failure) {
            all.failure = part.failure;
            all.failedDate = part.failedDate;
            break;
        }
    }
    return all;
}

// The figures of the samples' days serve the view: they describe the
// samples as they are, and every line reads as the view reads it.
inline bool figuresServe(const DataModel &model, const FigureUse &use)
{
    const SampleDayFigures &figures = model.Figures;
    return figures.describes(model.RawData) && (!use.power || figures.allPowerRead())
           && (!use.energy || figures.allEnergyRead()) && (!use.threshold || figures.threshold() == use.threshold);
}

// Walks the day sequence. onSummary(fields, line) runs for every archived
// line in order; then onDay(date, values) runs for each day of the samples
// in order, its values taken from its figures (fromFigures(figures)) where
// they serve, else gathered from its samples (collectDays, every line
// accepted). Every sample counts for the day of its own date, so a date that
// comes back later opens a day again. A line that does not convert ends the
// walk with its error after the days closed before it.
template <class Day, class OnSummary, class Take, class OnDay, class FromFigures>
void walkDays(const DataModel &model, int fieldCount, OnSummary onSummary, Take take, OnDay onDay, const FigureUse &use,
              FromFigures fromFigures)
{
    StatFields fields;
    for (const QString &line : model.DaysHist) {
        fields.split(line);
        onSummary(fields, line);
    }
    if (figuresServe(model, use)) {
        for (const DayFigures &day : model.Figures.days())
            onDay(day.date.text(), fromFigures(day));
        return;
    }
    const SampleDays<Day> samples = collectDays<Day>(model, fieldCount, anySample, take);
    for (const SampleDay<Day> &day : samples.days)
        onDay(day.date, day.values);
    if (samples.failure)
        std::rethrow_exception(samples.failure);
}

// Walks the samples' days for the views that sum yields by runs of their
// own: enter(date) runs for every day in order, then takeYield(max) with the
// day's largest E_DAY. A line that does not convert has its date entered, as
// a walk of the whole list enters a line's date before it reads the line,
// and then ends the walk with its error.
template <class Accept, class Enter, class TakeYield>
void walkDayYields(const DataModel &model, Accept accept, Enter enter, TakeYield takeYield)
{
    // From the figures, when every day the view takes reads its E_DAY (a
    // day it passes over is never read).
    if (figuresServe(model, {})) {
        const std::vector<DayFigures> &days = model.Figures.days();
        const bool served = std::all_of(days.cbegin(), days.cend(), [&accept](const DayFigures &day) {
            return day.energyRead || !accept(day.date.text());
        });
        if (served) {
            for (const DayFigures &day : days) {
                const SampleText date = day.date.text();
                if (!accept(date))
                    continue;
                enter(date);
                takeYield(day.energy);
            }
            return;
        }
    }
    const SampleDays<EnergyDay> samples = collectDays<EnergyDay>(model, EnergyDay::kFields, accept, EnergyDay::take);
    for (const SampleDay<EnergyDay> &day : samples.days) {
        enter(day.date);
        takeYield(day.values.max);
    }
    if (samples.failure) {
        enter(samples.failedDate);
        std::rethrow_exception(samples.failure);
    }
}

} // namespace lumora::stat
