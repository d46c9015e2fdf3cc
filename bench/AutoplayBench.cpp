// The autoplay bot headless, composed as `stickfling --headless --autoplay` composes it (an
// in-memory save from a first launch, 1/60 s frames, nothing drawn): levels won per second of
// wall time and per second of the game thread's CPU time (on a shared machine the wall clock
// counts other processes' turns), and where that CPU time goes: the physics module's fixed steps
// (its simulate phase and the delivery of contacts, timed by a probe module added after every other
// one, so its hooks close each phase), the bot's own looking at the screen (its input poll), and
// the rest (game logic, the frame passes, the null renderer's counts).
//
//   stickfling_autoplay_bench [--levels 5] [--repeat 3] [--seed 0]
//
// Each repeat is a fresh game; the figures are the median of the repeats with their spread. Pin
// it to one core (taskset -c N) for steady numbers.

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/AutoplayBot.h"
#include "app/Session.h"
#include "bench/BenchStats.h"
#include "bench/PhysicsPhaseProbe.h"
#include "engine/core/GameEngine.h"
#include "game/sdk/VelkornSDK.h"

namespace {

// The bot, with the CPU time of its polls counted.
class TimedBot final : public Engine::InputSource {
public:
    TimedBot(std::unique_ptr<App::AutoplayBot> bot, double& total)
        : _bot(std::move(bot)), _total(total) {}
    void Poll(std::int64_t frame, std::vector<Engine::PointerEvent>& events) override {
        const double start = Bench::CpuMilliseconds();
        _bot->Poll(frame, events);
        _total += Bench::CpuMilliseconds() - start;
    }
    glm::ivec2 ScreenSize() const override { return _bot->ScreenSize(); }

private:
    std::unique_ptr<App::AutoplayBot> _bot;
    double& _total;
};

struct Figures {
    double levelsPerSecond = 0.0;
    double levelsPerCpuSecond = 0.0;
    double physicsShare = 0.0;
    double botShare = 0.0;
    double gameSecondsPerSecond = 0.0;
    int frames = 0;
};

Figures RunOnce(int levels, std::uint32_t seed) {
    auto bot = std::make_unique<App::AutoplayBot>(glm::ivec2(720, 1280), levels, seed);
    App::AutoplayBot& player = *bot;
    double botMs = 0.0;
    App::SessionParts parts{.contentDir = STICKFLING_CONTENT_DIR,
                            .fixedFrameTime = 1.0f / 60.0f,
                            .seed = seed,
                            .input = std::make_unique<TimedBot>(std::move(bot), botMs)};
    App::Session session(std::move(parts));
    Engine::GameEngine& engine = session.GetEngine();
    auto& probe = engine.AddModule<Bench::PhysicsPhaseProbe>();

    std::ostringstream lines;
    const double cpuStart = Bench::CpuMilliseconds();
    const App::AutoplayResult result = App::RunAutoplay(engine, player, {}, lines);
    const double cpu = Bench::CpuMilliseconds() - cpuStart;
    session.Quit();
    Game::VelkornSDK::Reset();
    if (!result.gaveUp.empty() || result.levelsWon < levels) {
        fmt::print(stderr, "the bot stopped: {}\n{}", result.gaveUp, lines.str());
        std::exit(1);
    }
    return {.levelsPerSecond = result.levelsWon / result.seconds,
            .levelsPerCpuSecond = result.levelsWon / (cpu / 1000.0),
            .physicsShare = probe.Physics() / cpu,
            .botShare = botMs / cpu,
            .gameSecondsPerSecond = engine.GetTime().TimeSinceStart() / result.seconds,
            .frames = result.frames};
}

}  // namespace

int main(int argc, char** argv) {
    int levels = 5, repeat = 3;
    std::uint32_t seed = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--levels") == 0)
            levels = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    // Measured, not held to a target: these say how long a balance run takes and where it goes.
    Bench::Headline perSecond("levels won per second (wall)", "", "-");
    Bench::Headline perCpuSecond("levels won per second of the game thread's CPU", "", "-");
    Bench::Headline realTime("game time per wall time", "x", "-");
    Bench::Headline physics("physics share of the game thread's CPU", "%", "-");
    Bench::Headline looking("the bot's looking at the screen, share of CPU", "%", "-");
    int frames = 0;
    for (int i = 0; i < repeat; ++i) {
        const Figures figures = RunOnce(levels, seed);
        perSecond.Add(figures.levelsPerSecond);
        perCpuSecond.Add(figures.levelsPerCpuSecond);
        realTime.Add(figures.gameSecondsPerSecond);
        physics.Add(100.0 * figures.physicsShare);
        looking.Add(100.0 * figures.botShare);
        frames = figures.frames;
    }
    fmt::print(
        "autoplay, headless: the first {} levels from a first launch, seed {}, {} frames, "
        "{} runs\n",
        levels, seed, frames, repeat);
    for (const Bench::Headline* headline :
         {&perSecond, &perCpuSecond, &realTime, &physics, &looking})
        headline->Print();
    return 0;
}
