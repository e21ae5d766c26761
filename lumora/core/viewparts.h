#pragma once

// How finely the views' passes over all samples are cut for the cores.

#include "parallel.h"

#include <QtGlobal>

#include <atomic>

namespace lumora {

// A part of a pass over the samples takes at least this many lines: a few
// thousand lines are read in less time than a thread takes to start.
constexpr qsizetype kDefaultViewPartSize = 16384;

namespace detail {
inline std::atomic<qsizetype> viewPartSize{kDefaultViewPartSize};
}

inline qsizetype ViewPartSize()
{
    return suite::leastPart(detail::viewPartSize.load(std::memory_order_relaxed));
}

// Sets the least part size (at least 1); 0 restores the default. Tests cut
// a small list into many parts with it, to show that the joined parts give
// what one part gives.
inline void SetViewPartSize(qsizetype lines)
{
    detail::viewPartSize.store(lines > 0 ? lines : kDefaultViewPartSize, std::memory_order_relaxed);
}

} // namespace lumora
