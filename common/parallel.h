#pragma once

// Work on all cores: a long list cut into contiguous ranges, each range done
// on a thread of its own, the results joined by the caller in range order.

#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace suite {

// Threads worth starting for work that keeps every core busy (at least 1):
// the processors the process may run on (its CPU affinity, which taskset and
// a container's CPU set narrow), or fewer when a limit is set. A two-core
// laptop, or a program given two cores, gets two threads, not one per
// processor of the machine.
int coreCount();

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
