#pragma once

// Work on all cores: a long list cut into contiguous ranges, each range done
// on a thread of its own, the results joined by the caller in range order.

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace suite {

namespace detail {
inline std::atomic<int> forcedPartCount{0};
inline std::atomic<qsizetype> forcedLeastPart{0};
} // namespace detail

// Threads worth starting for work that keeps every core busy (at least 1),
// or the number SetPartCount gave.
inline int coreCount()
{
    const int forced = detail::forcedPartCount.load(std::memory_order_relaxed);
    return forced > 0 ? forced : int(std::max(1u, std::thread::hardware_concurrency()));
}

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

// Cuts [0, count) into at most coreCount() contiguous ranges of at least
// minPerPart items and calls body(part, begin, end) for each, the last range
// on the calling thread, the others on threads of their own; returns the
// number of parts once all have ended. Part p covers the items before part
// p + 1, so results kept per part and joined in part order keep the list's
// order. An exception thrown by a part is rethrown here after every part
// has ended; of several, the one of the lowest part.
template <typename Body>
int parallelRanges(qsizetype count, qsizetype minPerPart, Body &&body)
{
    const qsizetype byCount = std::max<qsizetype>(1, count / std::max<qsizetype>(1, minPerPart));
    const int parts = int(std::min<qsizetype>(coreCount(), byCount));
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

} // namespace suite
