#include "errors.h"
#include "parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

struct Range {
    int part;
    qsizetype begin;
    qsizetype end;
};

std::vector<Range> rangesOf(qsizetype count, qsizetype minPerPart)
{
    std::mutex lock;
    std::vector<Range> ranges;
    const int parts = suite::parallelRanges(count, minPerPart, [&](int part, qsizetype begin, qsizetype end) {
        const std::lock_guard<std::mutex> guard(lock);
        ranges.push_back({part, begin, end});
    });
    std::sort(ranges.begin(), ranges.end(), [](const Range &a, const Range &b) { return a.part < b.part; });
    EXPECT_EQ(qsizetype(ranges.size()), parts);
    return ranges;
}

} // namespace

TEST(ParallelRanges, PartsCoverTheListInOrderWithoutGaps)
{
    for (const qsizetype count : {0, 1, 7, 1000, 100003}) {
        const std::vector<Range> ranges = rangesOf(count, 10);
        ASSERT_FALSE(ranges.empty());
        EXPECT_LE(int(ranges.size()), suite::coreCount());
        EXPECT_EQ(ranges.front().begin, 0);
        EXPECT_EQ(ranges.back().end, count);
        for (size_t i = 1; i < ranges.size(); ++i) {
            EXPECT_EQ(ranges[i].begin, ranges[i - 1].end) << count;
            EXPECT_GE(ranges[i].end - ranges[i].begin, 10) << count;
        }
    }
}

TEST(ParallelRanges, TheFailureOfTheLowestPartIsRethrownAfterAllEnded)
{
    std::atomic<int> ended{0};
    try {
        suite::parallelRanges(1000000, 1, [&](int part, qsizetype, qsizetype) {
            ++ended;
            if (part > 0)
                throw suite::Error(QStringLiteral("part %1").arg(part));
        });
        if (suite::coreCount() > 1)
            FAIL() << "no failure came back";
    } catch (const suite::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("part 1"));
    }
    EXPECT_EQ(ended.load(), suite::coreCount());
}
