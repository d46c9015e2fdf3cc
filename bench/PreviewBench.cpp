// The path preview's cost per frame on the first level: the loaded stickman's flight cut by a
// swept sphere on every layer it collides with, against the same flight cut by rays on the
// target and ground layers only (the baseline, in the same world).

#include <benchmark/benchmark.h>

#include "engine/physics/Physics.h"
#include "engine/trajectory/TrajectoryPredictor.h"
#include "game/throwing/BaseThrowStickmanController.h"
#include "game/throwing/LaunchPoint.h"
#include "game/throwing/PlayerController.h"
#include "game/throwing/PlayerThrowView.h"
#include "tests/support/LevelRun.h"

namespace {

void BM_PreviewOnTheFirstLevel(benchmark::State& state) {
    const bool swept = state.range(0) != 0;
    Testing::GameWorld game(Testing::ThrowPhaseOptions(0, {{"MuscularStickmanKey", 1}}));
    Testing::EnterThrowPhase(game);
    game.World().StepSeconds(1.0f);
    auto* rig = game.GetEngine().FindObjectOfType<Game::PlayerController>();
    auto* predictor = rig->GetGameObject().GetComponentInChildren<Engine::TrajectoryPredictor>();
    const auto* launch = rig->GetGameObject().GetComponentInChildren<Game::LaunchPoint>();
    const Game::BaseThrowStickmanController* stickman =
        rig->GetGameObject().GetComponent<Game::PlayerThrowView>()->GetCurrentController();
    const Game::ThrowFlight flight = stickman->PredictFlight(launch->GetForwardDirection());
    predictor->SetSweepRadius(swept ? flight.radius : 0.0f);
    if (!swept)
        predictor->SetCollisionMask((1u << 13) | (1u << 14));
    const glm::vec3 gravity = Engine::Physics::Gravity();
    std::size_t points = 0;
    for (auto _ : state) {
        const std::vector<glm::vec3> path =
            predictor->PredictPath(flight.start, flight.velocity, gravity, flight.drag);
        points = path.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_PreviewOnTheFirstLevel)
    ->ArgName("swept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
