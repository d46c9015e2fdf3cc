#pragma once
// What the whole-scenario benchmarks share: the clocks they read and the summary of a run's
// per-step (or per-frame) milliseconds.

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <string>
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

// The mean of `values[from, to)`, clamped to the values there are; 0 for none.
inline double MeanOf(const std::vector<double>& values, std::size_t from, std::size_t to) {
    to = std::min(to, values.size());
    if (from >= to)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += values[i];
    return sum / static_cast<double>(to - from);
}

// One headline figure measured once per run: printed as the median of the runs with their
// spread (lowest to highest), beside its target.
class Headline {
public:
    Headline(std::string name, std::string unit, std::string target)
        : _name(std::move(name)), _unit(std::move(unit)), _target(std::move(target)) {}

    void Add(double value) { _values.push_back(value); }

    double Median() const {
        if (_values.empty())
            return 0.0;
        std::vector<double> sorted = _values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 == 1 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    }

    void Print() const {
        if (_values.empty())
            return;
        const auto [low, high] = std::minmax_element(_values.begin(), _values.end());
        fmt::print("  {:<58} {:>9.3f} {:<4} ({:.3f}..{:.3f} over {} run{})  target {}\n", _name,
                   Median(), _unit, *low, *high, _values.size(), _values.size() == 1 ? "" : "s",
                   _target);
    }

private:
    std::string _name;
    std::string _unit;
    std::string _target;
    std::vector<double> _values;
};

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
