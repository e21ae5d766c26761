#pragma once

#include "comparison.h"

#include <QPointF>

#include <array>
#include <memory>
#include <vector>

namespace lumora {

// A drawing of every sample kept small enough for a chart of decades, where
// a pixel spans many days: for each day (the whole days of X), the first,
// the lowest, the highest and the last point of each line, in the order the
// drawing shows them, and the sample lines that hold the day's points. A
// chart shows these points while it spans the decades and reads the points
// of a span of days again from their lines when it is zoomed in on them.
struct ComparisonDay {
    qint64 day = 0;
    // The lines [linesBegin, linesEnd) of the list hold every point of the
    // day (and points of other days).
    qsizetype linesBegin = 0;
    qsizetype linesEnd = 0;
    // Per side: the first, lowest, highest and last point, each once, in
    // drawing order.
    std::array<std::array<QPointF, 4>, 2> points{};
    std::array<int, 2> count{0, 0};
};

struct ComparisonOverview {
    std::vector<ComparisonDay> days; // ascending
};

// Lines a drawing of every sample reads at a time: the points of such a
// piece are all it holds at once.
qsizetype ComparisonOverviewPieceLines();

// The memory a drawing of the overview works in (the points of a piece, the
// days met so far), some megabytes for decades. A chart that is drawn again
// and again keeps it: each drawing then fills the memory of the one before,
// where memory fresh from the system comes only after the system has cleared
// every page of it.
class ComparisonOverviewMemory {
public:
    ComparisonOverviewMemory();
    ~ComparisonOverviewMemory();
    ComparisonOverviewMemory(const ComparisonOverviewMemory &) = delete;
    ComparisonOverviewMemory &operator=(const ComparisonOverviewMemory &) = delete;

    struct Parts;
    Parts &parts() { return *m_parts; }

private:
    std::unique_ptr<Parts> m_parts;
};

// The drawing of every sample (ComputeComparisonChart with the period
// "all"), a piece of lines at a time, keeping only the overview of its
// points. Titles, status text and errors are those of the whole drawing; an
// unreadable power threshold throws as it does there.
// The memory given is used and kept for the next call; without it the
// call works in memory of its own.
ComparisonResult ComputeComparisonOverview(const DataModel &model, const ComparisonInput &input,
                                           ComparisonOverview &overview,
                                           qsizetype pieceLines = ComparisonOverviewPieceLines(),
                                           ComparisonOverviewMemory *memory = nullptr);

// The points of the drawing of every sample that fall on the days
// [firstDay, lastDay], in the order the drawing shows them, read from the
// lines the overview names for those days. Only `left` and `right` of the
// result are filled.
ComparisonResult ComputeComparisonDays(const DataModel &model, const ComparisonInput &input,
                                       const ComparisonOverview &overview, qint64 firstDay, qint64 lastDay);

} // namespace lumora
