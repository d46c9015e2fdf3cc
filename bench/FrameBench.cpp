// The fixed cost of the frame loop: one GameEngine::Step over 10,000 components whose Update does
// nothing, against its baseline measured in the same run: a loop of 10,000 virtual calls to an
// empty Update on objects allocated one by one, as components are. Default options, so about
// five frames in six also run one fixed step. The counter `overVirtualCalls` is the frame's time
// over the baseline's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/Callee.h"
#include "engine/core/GameEngine.h"

namespace {

constexpr int kComponents = 10000;

class EmptyBehaviour : public Engine::Component {
public:
    void Update() override {}
};

// Seconds per loop of `kComponents` virtual calls, over `loops` loops, on objects of `bytes`.
double VirtualCallLoopSeconds(std::int64_t loops, std::size_t bytes = 0) {
    std::vector<std::unique_ptr<Bench::Callee>> callees;
    for (int i = 0; i < kComponents; ++i)
        callees.push_back(Bench::MakeEmptyCallee(bytes));
    std::vector<Bench::Callee*> calls;
    for (const auto& callee : callees)
        calls.push_back(callee.get());
    const auto from = std::chrono::steady_clock::now();
    for (std::int64_t loop = 0; loop < loops; ++loop) {
        for (Bench::Callee* callee : calls)
            callee->Update();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
    return took.count() / static_cast<double>(loops);
}

void BM_FrameWithEmptyComponents(benchmark::State& state) {
    Engine::GameEngine engine;
    for (int i = 0; i < kComponents; ++i)
        engine.CreateGameObject("object " + std::to_string(i)).AddComponent<EmptyBehaviour>();
    engine.Step();  // Start runs once for every component, outside the measurement
    const auto from = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.Step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
    const double frame = took.count() / static_cast<double>(state.iterations());
    state.counters["overVirtualCalls"] = frame / VirtualCallLoopSeconds(state.iterations());
    // The same calls on objects as large as the components, which spread them as far apart.
    state.counters["overCallsOnComponentSize"] =
        frame / VirtualCallLoopSeconds(state.iterations(), sizeof(EmptyBehaviour));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kComponents);
}
BENCHMARK(BM_FrameWithEmptyComponents);

}  // namespace
