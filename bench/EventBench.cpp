// A raise on the bus against the plain loop it stands for: EventHolder<T>::CallEvent with N
// listeners (each an owner's handler, registered with its connection kept) against a loop of N
// std::function calls doing the same work, in this process, round by round.
//
//   4 listeners    the game's ordinary channel (all but the per-figure ones hold at most four)
//   1, 100         one listener, and a channel every figure of a level listens on
//
// A round times a stretch of raises on each side (CPU time of this thread) and counts the heap
// allocations of the bus side with a replaced malloc. Every figure is the median of the rounds
// with its spread. Run it pinned to one core:
//
//   taskset -c 3 build/default/bench/stickfling_event_bench [--rounds 21] [--raises 1000000]
//
// (--raises is the stretch of the 4-listener channel; the others make as many calls.)

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchStats.h"
#include "bench/CountingAllocator.h"
#include "engine/core/Connection.h"
#include "game/core/events/EventHolder.h"

namespace {

struct BenchEvent {
    int value;
};

class Counter : public Engine::Trackable {
public:
    void On(const BenchEvent& record) { _sum += record.value; }
    std::int64_t Sum() const { return _sum; }

private:
    std::int64_t _sum = 0;
};

using Holder = Game::EventHolder<BenchEvent>;

struct Case {
    int listeners;
    const char* target;
};

void Measure(const Case& c, int rounds, int raisesOfFour) {
    // The same number of calls per round whatever the channel's size.
    const int raises = std::max(1, raisesOfFour * 4 / std::max(4, c.listeners));
    std::vector<std::unique_ptr<Counter>> counters;
    std::vector<std::function<void(const BenchEvent&)>> loop;
    Engine::Connections listening;
    for (int i = 0; i < c.listeners; ++i) {
        counters.push_back(std::make_unique<Counter>());
        Counter* counter = counters.back().get();
        loop.emplace_back([counter](const BenchEvent& record) { counter->On(record); });
        listening += Holder::AddListener({counter, &Counter::On}, false);
    }

    const std::string of = fmt::format("{} listener{}", c.listeners, c.listeners == 1 ? "" : "s");
    Bench::Headline ratio(fmt::format("raise, {}, over {} std::function calls", of, c.listeners),
                          "x", c.target);
    Bench::Headline raiseNs(fmt::format("raise, {}", of), "ns", "-");
    Bench::Headline loopNs(fmt::format("loop of {} std::function calls", c.listeners), "ns", "-");
    Bench::Headline allocations(fmt::format("heap allocations per raise, {}", of), "", "0");
    for (int round = 0; round < rounds; ++round) {
        const double loopStart = Bench::CpuMilliseconds();
        for (int i = 0; i < raises; ++i) {
            const BenchEvent record{i};
            for (const auto& call : loop)
                call(record);
        }
        const double raiseStart = Bench::CpuMilliseconds();
        const std::uint64_t allocationsBefore = Bench::Allocations();
        for (int i = 0; i < raises; ++i)
            Holder::CallEvent(BenchEvent{i});
        const std::uint64_t allocated = Bench::Allocations() - allocationsBefore;
        const double raiseEnd = Bench::CpuMilliseconds();
        const double loopMs = raiseStart - loopStart;
        const double raiseMs = raiseEnd - raiseStart;
        ratio.Add(raiseMs / loopMs);
        raiseNs.Add(raiseMs * 1e6 / raises);
        loopNs.Add(loopMs * 1e6 / raises);
        allocations.Add(static_cast<double>(allocated) / raises);
    }
    ratio.Print();
    raiseNs.Print();
    loopNs.Print();
    allocations.Print();

    // Both sides did the same work: every counter heard every raise of both loops.
    const std::int64_t perSide = static_cast<std::int64_t>(raises) * (raises - 1) / 2 * rounds;
    for (const auto& counter : counters)
        if (counter->Sum() != 2 * perSide)
            fmt::print("  warning: a listener heard {} instead of {}\n", counter->Sum(),
                       2 * perSide);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    int raises = 1000000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--rounds" || arg == "--raises") && i + 1 < argc) {
            (arg == "--rounds" ? rounds : raises) = std::max(1, std::atoi(argv[++i]));
        } else {
            fmt::print(stderr, "usage: {} [--rounds N] [--raises N]\n", argv[0]);
            return 2;
        }
    }
    fmt::print(
        "the bus's raise against a loop of std::function calls, CPU time of this thread; median "
        "(spread) of {} rounds of {} raises of 4 listeners or as many calls\n",
        rounds, raises);
    for (const Case& c : {Case{4, "<= 2"}, Case{1, "-"}, Case{100, "-"}})
        Measure(c, rounds, raises);
    return 0;
}
