#pragma once

// Figures of every day of the samples, worked out once per evaluation so
// that the views that need one value or a few per day (the statistics of
// peak power, start and end, production time and yields, the month and the
// year view) read a day's figures instead of all its samples at every
// redraw. A day here is a run of consecutive sample lines with the same
// first ten characters, the day the statistics views walk.
//
// The figures are taken as the views take the samples, by both of their
// rules: the statistics views split a line into its first fields and read
// P_AC and E_DAY as integers (a line that does not convert ends the view);
// the month and year views split it whole and leave out a line whose P_AC or
// E_DAY is no integer. A day whose lines do not all read by a view's rule
// is not shown from its figures: the view then walks the samples, as it
// would without figures, and its error or warnings are the same.

#include "samplelist.h"
#include "sampletext.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace lumora {

// Start and end of production of a day, as the start/end view takes them
// from the samples above the power threshold.
struct StartEndFigures {
    bool produced = false; // a sample above the threshold
    double start = 0;      // the first time other than 00:00 (0 when none)
    double end = 0;        // the latest time
    double earliest = 0;   // the earliest start and latest end on the way
    double latest = 0;
};

struct DayFigures {
    qsizetype first = 0; // RawData index of the day's first line
    qsizetype end = 0;   // one past its last line
    DateText date;       // its first ten characters

    // By the statistics views' rule.
    bool powerRead = true;  // every line has a P_AC that is an integer
    bool energyRead = true; // every line has an E_DAY that is an integer
    int peak = 0;           // highest P_AC, at least 0
    double peakTime = 0;    // time of day of the first line with that P_AC
    qint64 energy = 0;      // highest E_DAY, at least 0
    // Above the power threshold the figures were made with.
    StartEndFigures clock;    // times as recorded
    StartEndFigures standard; // times in standard time (summer time left out)
    double longest = 0;       // the longest production time on the way
    double longestEnd = 0;    // the end it had then

    // By the month and year views' rule.
    bool viewRead = true;         // every line has P_AC and E_DAY that are integers
    int viewPeak = 0;             // highest P_AC, at least 0
    qint64 viewEnergy = 0;        // highest E_DAY, at least 0
    qsizetype viewEnergyLine = 0; // the first line with it, or the day's first line
    bool marked = false;          // a line with the inverter code "115"
};

// The figures of all days of a sample list.
class SampleDayFigures {
public:
    SampleDayFigures() = default;

    // Whether these are the figures of the list as it is now.
    bool describes(const SampleList &rawData) const { return m_table && m_table->stamp == rawData.stamp(); }
    // The power threshold (W) the start and end figures were made with;
    // none when the setting was no integer.
    std::optional<int> threshold() const { return m_table ? m_table->threshold : std::nullopt; }
    // Every line of every day reads by the statistics views' rule.
    bool allPowerRead() const { return m_table && m_table->allPowerRead; }
    bool allEnergyRead() const { return m_table && m_table->allEnergyRead; }

    const std::vector<DayFigures> &days() const;
    // The index of the day that holds the line, or -1.
    qsizetype dayOfLine(qsizetype line) const;
    // The index of the day that begins at the line, or -1.
    qsizetype dayStartingAt(qsizetype line) const
    {
        const qsizetype day = dayOfLine(line);
        return day >= 0 && days()[size_t(day)].first == line ? day : -1;
    }

    void clear() { m_table.reset(); }

private:
    friend SampleDayFigures MakeDayFigures(const SampleList &, std::optional<int>, const SampleDayFigures &);
    struct Table {
        SampleList::Stamp stamp;
        std::optional<int> threshold;
        bool allPowerRead = true;
        bool allEnergyRead = true;
        std::vector<DayFigures> days;
    };
    // Shared: views copy the model's lists for a redraw.
    std::shared_ptr<const Table> m_table;
};

// The figures of every day of the samples, the start and end figures above
// the threshold. The figures of an earlier state of the same list that
// only grew since are taken over, but for its last day, which the new lines
// may continue. The lines are read on all cores.
SampleDayFigures MakeDayFigures(const SampleList &rawData, std::optional<int> threshold,
                                const SampleDayFigures &earlier = {});

} // namespace lumora
