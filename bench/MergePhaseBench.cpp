// The merge phase's hot path: one frame (physics and logic) with twelve stickmen on the board
// while one of them is dragged, and one ray cast against the board.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/merge/board/PanelPlatesView.h"
#include "game/merge/board/PlateController.h"
#include "tests/support/GameWorld.h"

namespace {

// Twelve plates in four rows of three, and twelve Babies on them, past the tutorial.
Testing::GameWorldOptions TwelveOnTheBoard() {
    nlohmann::json plates = nlohmann::json::array();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            plates.push_back({-1.3 + 1.3 * column, 0.0, -1.6 + 1.1 * row});
    return {.patches = {{"board/MergeBoard", {{"plates", plates}, {"tutorialPlateQueue", {3, 5}}}}},
            .seed = {{"IsItFirstLaunch", 1},
                     {"IsMergeTutorial", 1},
                     {"IsItFirstInition", 1},
                     {"HighScoreLevelIndex", 1},
                     {"LevelLoopIndexKey", 1},
                     {"BabyStickmanKey", 12}}};
}

glm::vec2 OnScreen(const Game::PlateController& plate) {
    const glm::vec3 body = plate.GetTransform().Position() + glm::vec3(0.0f, 0.3f, 0.0f);
    return glm::vec2(Engine::Camera::Main()->WorldToScreenPoint(body));
}

void BM_MergePhaseFrameWhileDragging(benchmark::State& state) {
    Testing::GameWorld game(TwelveOnTheBoard());
    game.Start();
    auto& finger = dynamic_cast<Engine::ScriptedInputSource&>(Engine::Input::Current().Source());
    auto* board = game.GetEngine().FindObjectOfType<Game::PanelPlatesView>();
    const glm::vec2 from = OnScreen(*board->PlateUnits()[0]);
    const glm::vec2 across = OnScreen(*board->PlateUnits()[11]);
    std::int64_t frame = game.GetEngine().GetTime().FrameCount() + 1;
    finger.Down(frame, from);
    game.World().StepFrames(2);
    float t = 0.0f;
    for (auto _ : state) {
        // The finger sweeps back and forth over the board, so the stickman keeps moving.
        t += 0.02f;
        const float s = 0.5f + 0.5f * std::sin(t);
        frame = game.GetEngine().GetTime().FrameCount() + 1;
        finger.Move(frame, from + (across - from) * s);
        game.GetEngine().Step();
    }
    state.counters["stickmen"] = 12;
}
BENCHMARK(BM_MergePhaseFrameWhileDragging)->Unit(benchmark::kMicrosecond);

void BM_RaycastAgainstTheBoard(benchmark::State& state) {
    Testing::GameWorld game(TwelveOnTheBoard());
    game.Start();
    auto* board = game.GetEngine().FindObjectOfType<Game::PanelPlatesView>();
    const Engine::Ray ray =
        Engine::Camera::Main()->ScreenPointToRay(OnScreen(*board->PlateUnits()[4]));
    const std::uint32_t plates = 1u << 8;
    Engine::RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Engine::Physics::Raycast(ray.origin, ray.direction, INFINITY, plates, hit));
    }
}
BENCHMARK(BM_RaycastAgainstTheBoard);

}  // namespace
