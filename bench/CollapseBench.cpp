// The win collapse of the largest shipped level: every figure still standing turns ragdoll at
// once, which is the heaviest physics the game ever asks for.
//
// The level is the one of LevelSystem's order whose build units hold the most figures, counted
// from content/levels. Its throw phase is built in a headless composed game and runs for a
// second; then LevelEvents::OnAllStickmenDestruction is raised on the bus, as the level's end
// state does. The first frame after it, in which every freed body is rebuilt as a dynamic one,
// is reported on its own; then, for the frames that follow:
//   engine  GameEngine::Step, each frame 0.02 s of game time and one physics step: the whole
//           frame (logic + physics) and the physics module's share of it (its simulate phase,
//           pose sync and overlap collection included, and the delivery of contacts), with
//           Bullet's own step inside it shown apart;
//   bullet  a copy of the engine's Bullet world taken after that first frame (every body,
//           static collider, trigger and joint, with its state), stepped in plain Bullet in turns
//           with the engine, one stepSimulation(0.02, 0, 0.02) per engine frame. What the engine
//           removes (figures the clean-up takes or that retire) leaves the copy too, so that both
//           sides carry the same bodies all along.
// Step and frame times are the thread's CPU time.
//   fps     the same level drawn by the OpenGL back end off screen (EGL surfaceless, 720x1280) at
//           the game's own 1/60 s frame: a few seconds of play with a throw, then a few seconds
//           of the collapse; 1 / the mean wall time of a frame, drawing and the GPU's finish
//           included.
//
//   stickfling_collapse_bench [--frames 250] [--repeat 1] [--seconds 3] [--csv FILE] [--no-render]
//                             [--zones]
//
// With --repeat, the engine-and-bullet run is made that many times: the headline figures are
// printed as the median of the runs with their spread, the table is the median run's. --csv
// writes that run's frame-by-frame times. --zones adds where Bullet's own step spends its time in
// the engine's frames, phase by phase (its clock reads add a little to every figure).

#include <btBulletDynamicsCommon.h>
#include <epoxy/gl.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bench/BenchStats.h"
#include "bench/BulletZones.h"
#include "bench/PhysicsPhaseProbe.h"
#include "bench/RawBulletWorld.h"
#include "engine/core/GameEngine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/render/EglOffscreenContext.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/OpenGLRenderer.h"
#include "game/core/events/LevelEvents.h"
#include "game/structure/BuildStickmanController.h"
#include "game/structure/BuildUnit.h"
#include "tests/support/LevelRun.h"

namespace {

// ---- the level -----------------------------------------------------------------------------

struct LevelChoice {
    int index = -1;
    std::string name;
    int figures = 0;
};

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(fmt::format("cannot read {}", path.string()));
    return nlohmann::json::parse(in);
}

// Figures of a level file: each layer a grid of count[0] x count[1] (only its ring when hollow)
// or a picture of cells, '#' a figure; stacked `repeat` times.
int CountFigures(const nlohmann::json& level) {
    int figures = 0;
    for (const auto& unit : level.at("buildUnits"))
        for (const auto& layer : unit.at("layers")) {
            int one = 0;
            if (layer.contains("cells")) {
                for (const auto& row : layer.at("cells")) {
                    const std::string cells = row.get<std::string>();
                    one += static_cast<int>(std::count(cells.begin(), cells.end(), '#'));
                }
            } else {
                const int x = layer.at("count").at(0).get<int>();
                const int z = layer.at("count").at(1).get<int>();
                one = x * z;
                if (layer.value("hollow", false))
                    one -= std::max(0, x - 2) * std::max(0, z - 2);
            }
            figures += one * layer.value("repeat", 1);
        }
    return figures;
}

// The shipped level with the most figures, by its index in the level order.
LevelChoice LargestLevel() {
    const std::filesystem::path content = std::filesystem::path(STICKFLING_SOURCE_DIR) / "content";
    const nlohmann::json system = ReadJson(content / "config" / "LevelSystem.json");
    LevelChoice best;
    int index = 0;
    for (const auto& name : system.at("levelTemplates")) {
        const std::string file = name.get<std::string>();
        const int figures = CountFigures(ReadJson(content / "levels" / (file + ".json")));
        if (figures > best.figures)
            best = {index, file, figures};
        ++index;
    }
    if (best.index < 0)
        throw std::runtime_error("LevelSystem names no level with figures");
    return best;
}

int FiguresInWorld(Engine::GameEngine& engine) {
    int figures = 0;
    for (const Game::BuildUnit* unit : engine.FindObjectsOfType<Game::BuildUnit>(true))
        figures += static_cast<int>(unit->GetBuildingStickmen().size());
    return figures;
}

int StandingFigures(Engine::GameEngine& engine) {
    int standing = 0;
    for (const auto* figure : engine.FindObjectsOfType<Game::BuildStickmanController>())
        standing += figure->IsItActivated() ? 0 : 1;
    return standing;
}

void Collapse(Testing::GameWorld& game) {
    game.Raise(Game::Events::LevelEvents::OnAllStickmenDestruction());
}

// ---- timing inside the engine's frame --------------------------------------------------------

// Two of these, one added just before the renderer and one just after, time the renderer's
// part of the frame: building the draw list and issuing the GL calls.
class RenderSpanProbe final : public Engine::EngineModule {
public:
    RenderSpanProbe(double& mark, double* total) : _mark(mark), _total(total) {}
    void Render() override {
        const double now = Bench::WallMilliseconds();
        if (_total != nullptr)
            *_total += now - _mark;
        _mark = now;
    }

private:
    double& _mark;
    double* _total;  // null for the probe that opens the span
};

// Bullet's own step inside the engine's, from its internal tick callbacks (the first comes
// before collision detection, the last after integration and the sleeping update).
double gTickStart = 0.0;
double gBulletMs = 0.0;
void PreTick(btDynamicsWorld*, btScalar) {
    gTickStart = Bench::CpuMilliseconds();
}
void PostTick(btDynamicsWorld*, btScalar) {
    gBulletMs += Bench::CpuMilliseconds() - gTickStart;
}

// ---- engine and bullet, in turns -------------------------------------------------------------

struct CollapseRun {
    int standing = 0;            // figures the collapse freed
    double raiseMs = 0.0;        // the event's handlers
    double switchFrameMs = 0.0;  // the first frame after it: every freed body rebuilt
    double switchPhysicsMs = 0.0;
    Bench::Summary frame, physics, simulate, contacts, bullet;  // engine, per frame
    Bench::Summary raw;                                         // plain Bullet, per step
    int stepsPerFrameMin = 0, stepsPerFrameMax = 0;
    int bodiesStart = 0, dynamicStart = 0, joints = 0, objects = 0;
    int bodiesEnd = 0, rawBodiesEnd = 0, awakeEnd = 0, rawAwakeEnd = 0;
    int statics = 0, triggers = 0;
    // The broadphase's pairs one second into the collapse: all, those with a trigger on one side,
    // and the narrow phase's contact manifolds.
    int pairs = 0, triggerPairs = 0, manifolds = 0;
    // Per frame: engine frame, physics, Bullet inside the engine, plain Bullet; awake bodies.
    std::vector<std::array<double, 6>> series;
    std::vector<double> frameMs, rawMs, rawDynamic;  // per frame after the first
};

// The headline figures of one run, against the targets the game is held to.
constexpr std::size_t kSecond = 50;  // frames of 0.02 s

double FirstFrameOverOrdinary(const CollapseRun& run) {
    return run.switchFrameMs / Bench::MeanOf(run.frameMs, 0, kSecond);
}
// Dynamic bodies of the copy that plain Bullet steps per millisecond, in the collapse's first
// second, when every freed body is awake.
double RawBodiesPerMs(const CollapseRun& run) {
    double bodies = 0.0, ms = 0.0;
    for (std::size_t i = 0; i < std::min(kSecond, run.rawMs.size()); ++i) {
        bodies += run.rawDynamic[i];
        ms += run.rawMs[i];
    }
    return ms > 0.0 ? bodies / ms : 0.0;
}
// A frame of the settled pile (the fourth second after the collapse) over the collapse's peak
// (its p99 frame).
double SettledOverPeak(const CollapseRun& run) {
    return Bench::MeanOf(run.frameMs, 3 * kSecond, 4 * kSecond) / run.frame.p99;
}

CollapseRun RunCollapse(const LevelChoice& level, int frames, Bench::ZoneProfile* zones) {
    Testing::GameWorld game(Testing::ThrowPhaseOptions(level.index));
    Engine::GameEngine& engine = game.GetEngine();
    // The test world's frame is 1/60 s; scaled by 1.2 every frame is 0.02 s of game time and
    // exactly one physics step, as a fixed 0.02 s frame would be.
    engine.GetTime().SetTimeScale(Bench::kStep * 60.0f);
    auto& probe = engine.AddModule<Bench::PhysicsPhaseProbe>();
    Testing::EnterThrowPhase(game);
    const int built = FiguresInWorld(engine);
    if (built != level.figures)
        fmt::print("note: {} built {} figures, its file counts {}\n", level.name, built,
                   level.figures);
    game.World().StepSeconds(1.0f);

    btDiscreteDynamicsWorld& bullet =
        Engine::detail::WorldOf(*engine.GetModule<Engine::Physics>()).BulletWorld();
    bullet.setInternalTickCallback(&PreTick, nullptr, true);
    bullet.setInternalTickCallback(&PostTick, nullptr, false);

    CollapseRun run;
    run.standing = StandingFigures(engine);
    double from = Bench::CpuMilliseconds();
    Collapse(game);
    run.raiseMs = Bench::CpuMilliseconds() - from;
    probe.Reset();
    from = Bench::CpuMilliseconds();
    engine.Step();
    run.switchFrameMs = Bench::CpuMilliseconds() - from;
    run.switchPhysicsMs = probe.Physics();

    Bench::RawWorld raw(bullet);
    run.bodiesStart = raw.Bodies();
    run.dynamicStart = Bench::Dynamic(raw.World());
    run.joints = raw.Joints();
    run.objects = raw.Objects();
    const btCollisionObjectArray& objects = bullet.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        run.triggers += objects[i]->hasContactResponse() ? 0 : 1;
        run.statics += objects[i]->isStaticObject() && objects[i]->hasContactResponse() ? 1 : 0;
    }

    std::vector<double> frameMs, physicsMs, simulateMs, contactsMs, bulletMs, rawMs;
    run.stepsPerFrameMin = 1 << 30;
    for (int i = 0; i < frames; ++i) {
        probe.Reset();
        gBulletMs = 0.0;
        if (zones != nullptr)
            zones->Start();
        from = Bench::CpuMilliseconds();
        engine.Step();
        frameMs.push_back(Bench::CpuMilliseconds() - from);
        if (zones != nullptr)
            zones->Stop();
        physicsMs.push_back(probe.Physics());
        simulateMs.push_back(probe.simulate);
        contactsMs.push_back(probe.contacts);
        bulletMs.push_back(gBulletMs);
        run.stepsPerFrameMin = std::min(run.stepsPerFrameMin, probe.steps);
        run.stepsPerFrameMax = std::max(run.stepsPerFrameMax, probe.steps);
        if (i + 1 == static_cast<int>(kSecond)) {
            btOverlappingPairCache& cache = *bullet.getBroadphase()->getOverlappingPairCache();
            run.pairs = cache.getNumOverlappingPairs();
            for (int p = 0; p < run.pairs; ++p) {
                const btBroadphasePair& pair = cache.getOverlappingPairArrayPtr()[p];
                const auto* a =
                    static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
                const auto* b =
                    static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
                run.triggerPairs += a->hasContactResponse() && b->hasContactResponse() ? 0 : 1;
            }
            run.manifolds = bullet.getDispatcher()->getNumManifolds();
        }

        raw.Follow(bullet);
        run.rawDynamic.push_back(Bench::Dynamic(raw.World()));
        from = Bench::CpuMilliseconds();
        raw.Step();
        rawMs.push_back(Bench::CpuMilliseconds() - from);
        run.series.push_back({frameMs.back(), physicsMs.back(), bulletMs.back(), rawMs.back(),
                              static_cast<double>(Bench::Awake(bullet)),
                              static_cast<double>(Bench::Awake(raw.World()))});
    }
    bullet.setInternalTickCallback(nullptr, nullptr, true);
    bullet.setInternalTickCallback(nullptr, nullptr, false);

    run.frame = Bench::Summarise(frameMs);
    run.physics = Bench::Summarise(physicsMs);
    run.simulate = Bench::Summarise(simulateMs);
    run.contacts = Bench::Summarise(contactsMs);
    run.bullet = Bench::Summarise(bulletMs);
    run.raw = Bench::Summarise(rawMs);
    run.frameMs = std::move(frameMs);
    run.rawMs = std::move(rawMs);
    run.bodiesEnd = bullet.getNonStaticRigidBodies().size();
    run.rawBodiesEnd = raw.Bodies();
    run.awakeEnd = Bench::Awake(bullet);
    run.rawAwakeEnd = Bench::Awake(raw.World());
    return run;
}

// ---- off screen frames per second ------------------------------------------------------------

struct FpsRun {
    std::string error;
    int width = 0, height = 0;
    struct Stretch {
        Bench::Summary frame;  // wall milliseconds per frame
        double step = 0.0;     // of which GameEngine::Step, the draw calls issued (mean)
        double render = 0.0;   // of which the renderer's draw list and GL calls (mean)
        double finish = 0.0;   // of which waiting for llvmpipe to finish drawing (mean)
    };
    Stretch play, collapse;
    int drawCalls = 0;
};

FpsRun RunFps(const LevelChoice& level, float seconds) {
    FpsRun run;
    const int frames = std::max(1, static_cast<int>(seconds * 60.0f));
    // One throw early in the measured stretch of play, so that a stickman flies and the camera
    // follows it; the second second of the throw phase starts at about frame 62.
    Testing::GameWorld game(
        Testing::ThrowPhaseOptions(level.index, {}, Testing::ThrowScript(1, 70)));
    Engine::GameEngine& engine = game.GetEngine();
    Engine::OpenGLRenderer* renderer = nullptr;
    double renderMark = 0.0;
    double renderMs = 0.0;
    try {
        engine.AddModule<RenderSpanProbe>(renderMark, nullptr);
        renderer = &engine.AddModule<Engine::OpenGLRenderer>(engine,
                                                             Engine::EglOffscreenContext::Create());
        engine.AddModule<RenderSpanProbe>(renderMark, &renderMs);
    } catch (const Engine::GraphicsContextError& error) {
        run.error = error.what();
        return run;
    }
    Testing::EnterThrowPhase(game);
    game.World().StepSeconds(1.0f);
    auto measure = [&] {
        FpsRun::Stretch stretch;
        std::vector<double> ms;
        renderMs = 0.0;
        for (int i = 0; i < frames; ++i) {
            const double from = Bench::WallMilliseconds();
            engine.Step();
            const double stepped = Bench::WallMilliseconds();
            // The frame counts once llvmpipe has drawn it, not when the calls were queued.
            glFinish();
            const double to = Bench::WallMilliseconds();
            ms.push_back(to - from);
            stretch.step += (stepped - from) / frames;
            stretch.finish += (to - stepped) / frames;
        }
        stretch.render = renderMs / frames;
        stretch.frame = Bench::Summarise(std::move(ms));
        return stretch;
    };
    run.play = measure();
    Collapse(game);
    run.collapse = measure();
    run.drawCalls = renderer->DrawCalls();
    const Engine::Screenshot shot = renderer->ReadFrame();
    run.width = shot.width;
    run.height = shot.height;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 250;
    int repeat = 1;
    float seconds = 3.0f;
    bool render = true;
    bool zones = false;
    std::string csv;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--frames" || arg == "--repeat") && i + 1 < argc) {
            (arg == "--frames" ? frames : repeat) = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::max(0.1f, static_cast<float>(std::atof(argv[++i])));
        } else if (arg == "--csv" && i + 1 < argc) {
            csv = argv[++i];
        } else if (arg == "--no-render") {
            render = false;
        } else if (arg == "--zones") {
            zones = true;
        } else {
            fmt::print(
                stderr,
                "usage: {} [--frames N] [--repeat N] [--seconds S] [--csv FILE] [--no-render] "
                "[--zones]\n",
                argv[0]);
            return 2;
        }
    }
    try {
        const LevelChoice level = LargestLevel();
        fmt::print("largest level: {} (index {}), {} figures\n", level.name, level.index,
                   level.figures);

        Bench::Headline p99("collapse frame, physics + logic, p99", "ms", "<= 4");
        Bench::Headline ratio("collapse frame, engine over raw Bullet (mean)", "x", "<= 1.10");
        Bench::Headline first("first collapse frame over an ordinary one (first second)", "x",
                              "<= 2");
        Bench::Headline perMs("raw Bullet on the same world, dynamic bodies per ms (1st s)", "",
                              ">= 120");
        Bench::Headline settled("settled pile (4th second) over the collapse's p99 frame", "x",
                                "<= 0.10");
        std::vector<CollapseRun> runs;
        Bench::ZoneProfile profile;
        for (int i = 0; i < repeat; ++i) {
            runs.push_back(RunCollapse(level, frames, zones ? &profile : nullptr));
            const CollapseRun& run = runs.back();
            p99.Add(run.frame.p99);
            ratio.Add(run.frame.mean / run.raw.mean);
            first.Add(FirstFrameOverOrdinary(run));
            perMs.Add(RawBodiesPerMs(run));
            settled.Add(SettledOverPeak(run));
        }
        // The detail of the run whose engine frame is the median one.
        std::sort(runs.begin(), runs.end(), [](const CollapseRun& a, const CollapseRun& b) {
            return a.frame.mean < b.frame.mean;
        });
        const CollapseRun& engine = runs[runs.size() / 2];
        const CollapseRun& raw = engine;
        fmt::print(
            "collapse: {} figures freed; raising the event {:.2f} ms; first frame {:.2f} ms "
            "(physics {:.2f} ms: every freed body rebuilt)\n",
            engine.standing, engine.raiseMs, engine.switchFrameMs, engine.switchPhysicsMs);
        fmt::print(
            "copied world: {} objects ({} static, {} triggers), {} bodies ({} dynamic), {} "
            "joints; after {} frames bodies engine/bullet {}/{}, awake {}/{}; physics steps "
            "per frame {}..{}; after 1 s {} broadphase pairs ({} with a trigger), {} manifolds\n",
            engine.objects, engine.statics, engine.triggers, engine.bodiesStart,
            engine.dynamicStart, engine.joints, frames, engine.bodiesEnd, engine.rawBodiesEnd,
            engine.awakeEnd, engine.rawAwakeEnd, engine.stepsPerFrameMin, engine.stepsPerFrameMax,
            engine.pairs, engine.triggerPairs, engine.manifolds);
        fmt::print("{} frames of 0.02 s after the first, CPU ms, the median of {} run{}\n", frames,
                   repeat, repeat == 1 ? "" : "s");
        fmt::print("{:<34} {:>9} {:>9} {:>9} {:>9}\n", "", "mean", "p99", "ratio", "p99 r");
        auto row = [&](const char* name, const Bench::Summary& s, bool ratio) {
            if (ratio)
                fmt::print("{:<34} {:>9.3f} {:>9.3f} {:>9.3f} {:>9.3f}\n", name, s.mean, s.p99,
                           s.mean / raw.raw.mean, s.p99 / raw.raw.p99);
            else
                fmt::print("{:<34} {:>9.3f} {:>9.3f}\n", name, s.mean, s.p99);
        };
        row("engine frame (logic + physics)", engine.frame, true);
        row("engine physics step", engine.physics, true);
        row("  simulate phase", engine.simulate, true);
        row("    of which Bullet's own step", engine.bullet, true);
        row("  contact delivery", engine.contacts, false);
        row("bullet step (same world)", raw.raw, false);
        fmt::print("headline, median (spread) of {} run{}:\n", repeat, repeat == 1 ? "" : "s");
        for (const Bench::Headline* h : {&p99, &ratio, &first, &perMs, &settled})
            h->Print();
        if (!csv.empty()) {
            std::ofstream out(csv);
            out << "frame,engine_frame_ms,engine_physics_ms,engine_bullet_ms,bullet_ms,"
                   "engine_awake,bullet_awake\n";
            for (std::size_t i = 0; i < engine.series.size(); ++i) {
                const auto& e = engine.series[i];
                out << fmt::format("{},{:.4f},{:.4f},{:.4f},{:.4f},{},{}\n", i + 1, e[0], e[1],
                                   e[2], raw.series[i][3], e[4], raw.series[i][5]);
            }
        }

        if (zones)
            profile.Print(frames * repeat);

        if (render) {
            const FpsRun fps = RunFps(level, seconds);
            if (!fps.error.empty()) {
                fmt::print("off screen: no OpenGL here: {}\n", fps.error);
            } else {
                fmt::print(
                    "off screen {}x{}, frames of 1/60 s, {:.1f} s each, wall ms per frame "
                    "(draw calls {})\n",
                    fps.width, fps.height, seconds, fps.drawCalls);
                fmt::print("{:<34} {:>9} {:>9} {:>9} {:>9} {:>9} {:>9}\n", "", "fps", "mean", "p99",
                           "step", "render", "gl finish");
                auto line = [](const char* name, const FpsRun::Stretch& s) {
                    fmt::print("{:<34} {:>9.1f} {:>9.3f} {:>9.3f} {:>9.3f} {:>9.3f} {:>9.3f}\n",
                               name, 1000.0 / s.frame.mean, s.frame.mean, s.frame.p99, s.step,
                               s.render, s.finish);
                };
                line("throw phase, play", fps.play);
                line("throw phase, collapse", fps.collapse);
            }
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "collapse bench: {}\n", error.what());
        return 1;
    }
    return 0;
}
