/*
 * Checks how a count is divided into ranges that run on several threads, and how many threads that
 * takes. The callbacks may run at the same time, so what they share is locked or atomic, and
 * results are read only after the call has returned. The number of parts follows from the
 * processors allowed, a core limit and the least part size. The limit, the part count and the
 * least size stay set after a call, so the tests that set them put them back to 0.
 */
#include "errors.h"
#include "parallel.h"

#include <gtest/gtest.h>

#include <sched.h>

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

// Collects each part's range. Parts can finish in any order, so the list is sorted by part number
// before use, and its length must equal the returned count.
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
    // With a least size of 10, the counts 0, 1 and 7 can give one part only; for 0 it is the empty
    // range 0 to 0.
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
        // On one core there is just part 0, which does not throw, so no failure is due.
        if (suite::coreCount() > 1)
            FAIL() << "no failure came back";
    } catch (const suite::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("part 1"));
    }
    EXPECT_EQ(ended.load(), suite::coreCount());
}

// A program given two processors (taskset, a container's CPU set) starts two
// threads, however many the machine has; a limit narrows that further.
TEST(ParallelRanges, ThreadsFollowTheProcessorsTheProgramMayRunOn)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 3)
        GTEST_SKIP() << "needs three processors";
    cpu_set_t two;
    CPU_ZERO(&two);
    // Taken from the allowed set, since processors 0 and 1 need not be in it.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    const int onTwo = suite::coreCount();
    const size_t partsOnTwo = rangesOf(1000000, 1).size();
    suite::setCoreLimit(1);
    const int limited = suite::coreCount();
    const size_t partsLimited = rangesOf(1000000, 1).size();
    // The limit and the mask go back before the checks, as coreCount is compared with the full set
    // below.
    suite::setCoreLimit(0);
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);

    EXPECT_EQ(onTwo, 2);
    EXPECT_EQ(partsOnTwo, 2u);
    EXPECT_EQ(limited, 1);
    EXPECT_EQ(partsLimited, 1u);
    EXPECT_EQ(suite::coreCount(), CPU_COUNT(&allowed));
    // Parts beyond the count asked for are never started.
    EXPECT_EQ(suite::parallelRanges(
                  1000000, 1, [](int, qsizetype, qsizetype) {}, 3),
              3);
}

TEST(ParallelRanges, TestsSetThePartCountAndTheLeastPartSize)
{
    const struct {
        int parts;
        qsizetype leastPart, count;
        int expected;
    } cases[] = {
        {5, 1, 10, 5},    // more parts than this machine may have cores
        {5, 4, 10, 2},    // the least size still limits
        {1, 1, 1000, 1},  // one part: the run to compare with
        {3, 0, 1000, 1},  // 0: the standard size (1000 here) again
        {12, 1, 7, 7},    // no part is empty
    };
    for (const auto &c : cases) {
        suite::SetPartCount(c.parts);
        suite::SetLeastPartSize(c.leastPart);
        EXPECT_EQ(suite::coreCount(), c.parts);
        // In the second case 10 items with at least 4 in each part give 10 / 4 = 2 parts, although
        // 5 are asked for.
        EXPECT_EQ(int(rangesOf(c.count, suite::leastPart(1000)).size()), c.expected) << c.parts << " " << c.leastPart;
    }
    suite::SetPartCount(0);
    suite::SetLeastPartSize(0);
    EXPECT_EQ(suite::leastPart(1000), 1000);
}
