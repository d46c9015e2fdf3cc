// The fixed cost of the frame loop: one GameEngine::Step over 10,000 components whose Update does
// nothing. Default options, so about five frames in six also run one fixed step.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameEngine.h"

namespace {

class EmptyBehaviour : public Engine::Component {
public:
    void Update() override {}
};

void BM_FrameWithEmptyComponents(benchmark::State& state) {
    Engine::GameEngine engine;
    for (int i = 0; i < 10000; ++i)
        engine.CreateGameObject("object " + std::to_string(i)).AddComponent<EmptyBehaviour>();
    engine.Step();  // Start runs once for every component, outside the measurement
    for (auto _ : state)
        engine.Step();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_FrameWithEmptyComponents);

}  // namespace
