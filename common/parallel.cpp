#include "parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace suite {

namespace {

std::atomic<int> coreLimit{0};

// The processors the process may run on. The mask is asked for each time:
// it may change while the program runs (taskset -p), and asking costs a
// system call, next to nothing beside the work that is shared out.
int affinityCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    // A mask larger than cpu_set_t (over 1024 processors), or no answer.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

int coreCount()
{
    const int forced = detail::forcedPartCount.load(std::memory_order_relaxed);
    if (forced > 0)
        return forced;
    const int limit = coreLimit.load(std::memory_order_relaxed);
    const int cores = affinityCount();
    return limit > 0 ? std::min(limit, cores) : cores;
}

void setCoreLimit(int threads)
{
    coreLimit.store(std::max(0, threads), std::memory_order_relaxed);
}

} // namespace suite
