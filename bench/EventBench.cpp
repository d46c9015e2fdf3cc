// One raise on the bus: the record kept and a call per listener. The game's
// channels hold up to four listeners, except those every build unit or target stickman of a
// level subscribes to, which hold one per such object.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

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

void BM_RaiseEvent(benchmark::State& state) {
    using Holder = Game::EventHolder<BenchEvent>;
    std::vector<std::unique_ptr<Counter>> counters;
    Engine::Connections listening;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        counters.push_back(std::make_unique<Counter>());
        listening += Holder::AddListener({counters.back().get(), &Counter::On}, false);
    }
    for (auto _ : state)
        Holder::CallEvent(BenchEvent{1});
    std::int64_t heard = 0;
    for (const auto& counter : counters)
        heard += counter->Sum();
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RaiseEvent)->Arg(1)->Arg(4)->Arg(100);

}  // namespace
