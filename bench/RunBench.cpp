// Whole headless runs of the game, composed as the headless app composes it (scripted input, the
// screens' input, physics, tweens and the null renderer with its ground probe):
//
//   win      the first launch played by the finger as the end-to-end test plays it: two throws at
//            the first level's wall, won, 700 frames of 1/60 s. Its real-time factor is the game
//            time of frames 3 to 700 (the first two run with the set-up) over the CPU time they
//            took, and over their wall time.
//   idle     a returning player's first level in its throw phase, the structure standing and no
//            input, two seconds after the phase began: CPU time per frame, against the same
//            world copied into plain Bullet and stepped as often (Bench::RawWorld) in this
//            process; and heap allocations per frame, counted by a replaced malloc.
//   aiming   then the finger down, pulling and turning the rig without letting go: CPU time and
//            allocations per frame.
//
//   stickfling_run_bench [--repeat 5] [--frames 300]
//
// Every figure is printed as the median of the runs with its spread.

#include <btBulletDynamicsCommon.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchStats.h"
#include "bench/CountingAllocator.h"
#include "bench/RawBulletWorld.h"
#include "engine/core/GameEngine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "game/flow/level/LevelEndStates.h"
#include "tests/support/LevelRun.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The headless app's renderer: draws nothing; shadows ask the physics world for the surface.
void AddHeadlessRenderer(Engine::GameEngine& engine) {
    auto& renderer = engine.AddModule<Engine::NullRenderer>(engine);
    const Engine::LayerMask surfaces =
        engine.GetModule<Engine::Physics>()->Layers().GetMask({"Default", "Plate", "Ground"});
    renderer.SetGroundProbe([surfaces](const glm::vec3& from) -> std::optional<float> {
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(from, {0.0f, -1.0f, 0.0f}, 50.0f, surfaces, hit))
            return std::nullopt;
        return hit.point.y;
    });
}

// ---- the first level won by two throws -------------------------------------------------------

struct WinRun {
    double cpuMs = 0.0;
    double wallMs = 0.0;
    int frames = 0;
    bool won = false;
};

WinRun RunWin() {
    // The end-to-end script: the first throw pulled straight down, the second along its line.
    Testing::GameWorld game(
        {.input = Testing::ThrowScript({{0.0f, -260.0f}, {0.0f, 0.0f}}, 10, 240)});
    AddHeadlessRenderer(game.GetEngine());
    game.Start();
    Engine::GameEngine& engine = game.GetEngine();
    WinRun run;
    run.frames = 700 - static_cast<int>(engine.GetTime().FrameCount());
    const double cpu = Bench::CpuMilliseconds();
    const double wall = Bench::WallMilliseconds();
    engine.Run(run.frames);
    run.cpuMs = Bench::CpuMilliseconds() - cpu;
    run.wallMs = Bench::WallMilliseconds() - wall;
    run.won = game.LevelState() == Engine::TypeOf<Game::LevelCompleteState>();
    return run;
}

// ---- the throw phase, standing and aiming ----------------------------------------------------

struct Stretch {
    Bench::Summary cpu;        // ms per frame
    double allocations = 0.0;  // per frame
};

Stretch Measure(Engine::GameEngine& engine, int frames,
                const std::function<void(std::int64_t)>& beforeFrame = {}) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));  // the benchmark's own, outside the count
    const std::uint64_t allocations = Bench::Allocations();
    for (int i = 0; i < frames; ++i) {
        if (beforeFrame)
            beforeFrame(engine.GetTime().FrameCount() + 1);
        const double from = Bench::CpuMilliseconds();
        engine.Step();
        ms.push_back(Bench::CpuMilliseconds() - from);
    }
    Stretch stretch;
    stretch.allocations = static_cast<double>(Bench::Allocations() - allocations) / frames;
    stretch.cpu = Bench::Summarise(std::move(ms));
    return stretch;
}

struct ThrowPhaseRun {
    Stretch idle, aiming;
    double rawFrameMs = 0.0;  // plain Bullet on the same world, per frame (steps per frame kept)
};

ThrowPhaseRun RunThrowPhase(int frames) {
    Testing::GameWorld game(Testing::ThrowPhaseOptions(0));
    Engine::GameEngine& engine = game.GetEngine();
    AddHeadlessRenderer(engine);
    Testing::EnterThrowPhase(game);
    game.World().StepSeconds(2.0f);

    ThrowPhaseRun run;
    const std::int64_t stepsBefore = static_cast<std::int64_t>(
        std::floor(engine.GetTime().TimeSinceStart() / engine.GetTime().FixedDeltaTime()));
    run.idle = Measure(engine, frames);
    const std::int64_t steps =
        static_cast<std::int64_t>(
            std::floor(engine.GetTime().TimeSinceStart() / engine.GetTime().FixedDeltaTime())) -
        stepsBefore;

    btDiscreteDynamicsWorld& bullet =
        Engine::detail::WorldOf(*engine.GetModule<Engine::Physics>()).BulletWorld();
    {
        Bench::RawWorld raw(bullet);
        const double from = Bench::CpuMilliseconds();
        for (std::int64_t i = 0; i < steps; ++i)
            raw.Step();
        run.rawFrameMs = (Bench::CpuMilliseconds() - from) / frames;
    }

    // Press in the middle of the screen, pull down, then sweep the pull from side to side.
    auto& finger = dynamic_cast<Engine::ScriptedInputSource&>(Engine::Input::Current().Source());
    const glm::vec2 press{360.0f, 560.0f};
    finger.Down(engine.GetTime().FrameCount() + 1, press);
    finger.Move(engine.GetTime().FrameCount() + 2, press + glm::vec2(0.0f, -260.0f), 10);
    game.World().StepFrames(30);
    int frame = 0;
    run.aiming = Measure(engine, frames, [&](std::int64_t next) {
        const float side = 80.0f * std::sin(0.05f * static_cast<float>(frame++));
        finger.Move(next, press + glm::vec2(side, -260.0f));
    });
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 5;
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--repeat" || arg == "--frames") && i + 1 < argc) {
            (arg == "--repeat" ? repeat : frames) = std::max(1, std::atoi(argv[++i]));
        } else {
            fmt::print(stderr, "usage: {} [--repeat N] [--frames N]\n", argv[0]);
            return 2;
        }
    }
    try {
        Bench::Headline cpuFactor("level 1 won by two throws: game time over CPU time", "x",
                                  ">= 30");
        Bench::Headline wallFactor("level 1 won by two throws: game time over wall time", "x",
                                   ">= 30");
        Bench::Headline idle("throw phase, standing, no input: CPU per frame (mean)", "ms",
                             "<= 0.3");
        Bench::Headline idleP99("throw phase, standing, no input: CPU per frame (p99)", "ms", "");
        Bench::Headline idleRatio("  over plain Bullet stepping the same world", "x", "");
        Bench::Headline idleAllocations("throw phase, standing: heap allocations per frame", "",
                                        "0");
        Bench::Headline aiming("throw phase, aiming: CPU per frame (mean)", "ms", "");
        Bench::Headline aimingAllocations("throw phase, aiming: heap allocations per frame", "",
                                          "0");
        int lost = 0;
        for (int i = 0; i < repeat; ++i) {
            const WinRun win = RunWin();
            lost += win.won ? 0 : 1;
            const double gameMs = 1e3 * kFrame * win.frames;
            cpuFactor.Add(gameMs / win.cpuMs);
            wallFactor.Add(gameMs / win.wallMs);

            const ThrowPhaseRun phase = RunThrowPhase(frames);
            idle.Add(phase.idle.cpu.mean);
            idleP99.Add(phase.idle.cpu.p99);
            idleRatio.Add(phase.idle.cpu.mean / phase.rawFrameMs);
            idleAllocations.Add(phase.idle.allocations);
            aiming.Add(phase.aiming.cpu.mean);
            aimingAllocations.Add(phase.aiming.allocations);
        }
        if (lost > 0)
            fmt::print("warning: {} of {} runs of the first level were not won\n", lost, repeat);
        fmt::print(
            "headless runs, frames of 1/60 s, {} frames per throw-phase stretch; median "
            "(spread) of {} run{}:\n",
            frames, repeat, repeat == 1 ? "" : "s");
        for (const Bench::Headline* h : {&cpuFactor, &wallFactor, &idle, &idleP99, &idleRatio,
                                         &idleAllocations, &aiming, &aimingAllocations})
            h->Print();
    } catch (const std::exception& error) {
        fmt::print(stderr, "run bench: {}\n", error.what());
        return 1;
    }
    return 0;
}
