#pragma once

// Work on all cores: a long list cut into contiguous ranges, each range done
// on a thread of its own, the results joined by the caller in range order.

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace suite {

namespace detail {
inline std::atomic<int> forcedPartCount{0};
inline std::atomic<qsizetype> forcedLeastPart{0};
} // namespace detail

// Threads worth starting for work that keeps every core busy (at least 1):
// the processors the process may run on (its CPU affinity, which taskset and
// a container's CPU set narrow), or fewer when a limit is set. A two-core
// laptop, or a program given two cores, gets two threads, not one per
// processor of the machine. The number SetPartCount gave comes first.
int coreCount();

// The least size of a part of some work (bytes, lines or files): the
// standard one the work was tuned with, or the size SetLeastPartSize gave.
inline qsizetype leastPart(qsizetype standard)
{
    const qsizetype forced = detail::forcedLeastPart.load(std::memory_order_relaxed);
    return forced > 0 ? forced : standard;
}

// For tests and fuzz targets: work is cut into at most this many parts
// instead of one per core (0 restores that), and every kind of work into
// parts of at least this size instead of its standard size (0 restores it).
// A small input then takes the paths that a real data set takes on all
// cores, and one part gives the result to compare them with.
inline void SetPartCount(int parts)
{
    detail::forcedPartCount.store(std::max(0, parts), std::memory_order_relaxed);
}
inline void SetLeastPartSize(qsizetype size)
{
    detail::forcedLeastPart.store(std::max<qsizetype>(0, size), std::memory_order_relaxed);
}

// Sets the most threads coreCount() gives (benchmarks and tests compare
// counts with it); 0 lifts the limit.
void setCoreLimit(int threads);

// Cuts [0, count) into at most maxParts contiguous ranges of at least
// minPerPart items and calls body(part, begin, end) for each, the last range
// on the calling thread, the others on threads of their own; returns the
// number of parts once all have ended. Part p covers the items before part
// p + 1, so results kept per part and joined in part order keep the list's
// order. An exception thrown by a part is rethrown here after every part
// has ended; of several, the one of the lowest part. A caller that keeps a
// result per part sizes its storage with the maxParts it passes.
template <typename Body>
int parallelRanges(qsizetype count, qsizetype minPerPart, Body &&body, int maxParts)
{
    const qsizetype byCount = std::max<qsizetype>(1, count / std::max<qsizetype>(1, minPerPart));
    const int parts = int(std::clamp<qsizetype>(byCount, 1, std::max(1, maxParts)));
    std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
    const auto run = [&](int part) {
        const qsizetype begin = count * part / parts;
        const qsizetype end = count * (part + 1) / parts;
        try {
            body(part, begin, end);
        } catch (...) {
            failures[size_t(part)] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(size_t(parts - 1));
        for (int part = 0; part + 1 < parts; ++part)
            threads.emplace_back(run, part);
        run(parts - 1);
    } // the threads are joined here
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    return parts;
}

// The same with at most coreCount() parts.
template <typename Body>
int parallelRanges(qsizetype count, qsizetype minPerPart, Body &&body)
{
    return parallelRanges(count, minPerPart, std::forward<Body>(body), coreCount());
}

} // namespace suite
