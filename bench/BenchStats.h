#pragma once
// What the whole-scenario benchmarks share: the clocks they read and the summary of a run's
// per-step (or per-frame) milliseconds.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <vector>

namespace Bench {

struct Summary {
    double mean = 0.0;
    double p99 = 0.0;
};

// Mean and 99th percentile (nearest rank) of `ms`; zeros for an empty run.
inline Summary Summarise(std::vector<double> ms) {
    Summary s;
    if (ms.empty())
        return s;
    for (double v : ms)
        s.mean += v;
    s.mean /= static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(ms.size())));
    s.p99 = ms[std::min(ms.size() - 1, std::max<std::size_t>(rank, 1) - 1)];
    return s;
}

// The thread's CPU time in milliseconds, not the wall clock: on a shared machine the other
// processes' turns would otherwise land in whichever side happened to be running.
inline double CpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The wall clock in milliseconds, for what a player waits for (frames per second).
inline double WallMilliseconds() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace Bench
