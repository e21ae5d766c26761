#pragma once

// Work on all cores: a long list cut into contiguous ranges, each range done
// on a thread of its own, the results joined by the caller in range order.

#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace suite {

// Threads worth starting for work that keeps every core busy (at least 1).
inline int coreCount()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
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
