/*
 * Drives the game with a bot as its player and reports how each level went. RunAutoplay opens the
 * optional record file, hooks a listener to the bot, and steps the engine frame by frame, handing
 * each frame's CPU cost to the bot, which files it under the level in play. When the bot reports a
 * won level, the listener turns its record into a console line and a line of JSON. The hooks go in
 * before the first step, and the bot's own state ends the loop.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <ostream>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"

namespace App {

namespace {

// A window's frames are held to this rate when vsync does not pace them.
constexpr double kWindowFramesPerSecond = 250.0;

struct FrameCosts {
    float mean = 0.0f;
    float p99 = 0.0f;
    float max = 0.0f;
};

// Takes the list by value because sorting reorders it, while the record keeps its frames in the
// order they ran. An empty list gives zeros.
FrameCosts CostsOf(std::vector<float> milliseconds) {
    FrameCosts costs;
    if (milliseconds.empty())
        return costs;
    double sum = 0.0;
    for (float ms : milliseconds)
        sum += ms;
    costs.mean = static_cast<float>(sum / static_cast<double>(milliseconds.size()));
    std::sort(milliseconds.begin(), milliseconds.end());
    costs.max = milliseconds.back();
    // The nearest rank, counted from zero: 150 samples give ceil(148.5) - 1 = 148, the second
    // largest.
    const std::size_t at =
        static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(milliseconds.size()))) - 1;
    costs.p99 = milliseconds[std::min(at, milliseconds.size() - 1)];
    return costs;
}

// The game thread's CPU time: a frame's cost that other processes on the machine do not inflate.
double CpuMilliseconds() {
    // This clock counts the calling thread only, so both readings of a frame must come from the
    // thread that steps the engine. Time spent asleep adds nothing.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The step must be one divided by a whole number: 24.3178 with step 0.1 becomes 243 / 10 = 24.3.
double Round(double value, double step) {
    // Divided by the whole steps in one (1000, not times 0.001), so 0.943 prints as 0.943.
    return std::round(value / step) / std::round(1.0 / step);
}

}  // namespace

void BotInWindow::Poll(std::int64_t frame, std::vector<Engine::PointerEvent>& events) {
    // Filled and then dropped, so the caller's list receives the bot's events alone.
    std::vector<Engine::PointerEvent> mouse;
    _window->Poll(frame, mouse);
    _bot->Poll(frame, events);
}

std::string LevelLine(const LevelRecord& record) {
    std::string perAttempt;
    for (std::size_t i = 0; i < record.throwsPerAttempt.size(); ++i)
        perAttempt += (i > 0 ? " + " : "") + std::to_string(record.throwsPerAttempt[i]);
    // Throws of all attempts run on in one list; the counts per attempt tell where each one ends.
    std::string perThrow;
    for (float share : record.destructionPerThrow)
        perThrow += fmt::format("{}{:.0f}", perThrow.empty() ? "" : " ", share);
    std::string kinds;
    for (const auto& [kind, count] : record.kinds)
        kinds += fmt::format("{}{} x{}", kinds.empty() ? "" : ", ", kind, count);
    return fmt::format(
        "level {}: won on try {} with {} throw{} ({}); per throw {} %; money {} -> {}; kinds {}",
        record.level, record.attempts, record.throws, record.throws == 1 ? "" : "s", perAttempt,
        perThrow.empty() ? "-" : perThrow, record.moneyBefore, record.moneyAfter,
        kinds.empty() ? "-" : kinds);
}

// A negative nextPrice, meaning no price was seen, is written as null so that it can't be read as
// a number.
nlohmann::json LevelJson(const LevelRecord& record) {
    const FrameCosts costs = CostsOf(record.frameMilliseconds);
    nlohmann::json perThrow = nlohmann::json::array();
    for (float share : record.destructionPerThrow)
        perThrow.push_back(Round(share, 0.1));
    return {
        {"level", record.level},
        {"attempts", record.attempts},
        {"throws", record.throws},
        {"throwsPerAttempt", record.throwsPerAttempt},
        {"destructionPerThrow", std::move(perThrow)},
        {"moneyBefore", record.moneyBefore},
        {"moneyAfter", record.moneyAfter},
        {"nextPrice", record.nextPrice >= 0 ? nlohmann::json(record.nextPrice) : nlohmann::json()},
        {"reward", record.reward},
        {"kinds", record.kinds},
        {"frames", record.frames},
        {"frameMs",
         {{"mean", Round(costs.mean, 0.001)},
          {"p99", Round(costs.p99, 0.001)},
          {"max", Round(costs.max, 0.001)}}}};
}

AutoplayResult RunAutoplay(Engine::GameEngine& engine, AutoplayBot& bot, const AutoplayRun& run,
                           std::ostream& out, const std::function<bool()>& quitRequested) {
    std::ofstream records;
    if (!run.records.empty()) {
        // A failure here needs no handling of its own: the open below then fails and throws with
        // the path.
        std::error_code ignored;
        if (run.records.has_parent_path())
            std::filesystem::create_directories(run.records.parent_path(), ignored);
        records.open(run.records, std::ios::binary | std::ios::trunc);
        if (!records)
            throw std::runtime_error(run.records.string() + ": cannot be written");
    }
    // Both outputs are flushed per level, so a run cut short keeps the levels already reported.
    // The lambda refers to this call's locals and is valid only until it returns.
    bot.OnLevel([&](const LevelRecord& record) {
        out << "stickfling: " << LevelLine(record) << "\n" << std::flush;
        if (records.is_open())
            records << LevelJson(record).dump() << "\n" << std::flush;
    });
    bot.Attach(engine);

    using Clock = std::chrono::steady_clock;
    // 1 / 250 s, so 4 ms from the start of one frame to the next.
    const auto shortest = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / kWindowFramesPerSecond));
    const auto started = Clock::now();
    AutoplayResult result;
    // A last win doesn't end the loop at once: Done() stays false until that level has been
    // reported, which waits for the money shown on the following level's screen.
    while (!bot.Done() && bot.GaveUp().empty() && !engine.QuitRequested() &&
           (run.maxFrames == 0 || result.frames < run.maxFrames)) {
        const auto start = Clock::now();
        const double cpu = CpuMilliseconds();
        engine.Step();
        ++result.frames;
        // Read before the sleep below and after the step, so pacing stays out of the cost.
        bot.AddFrameCost(static_cast<float>(CpuMilliseconds() - cpu));
        if (quitRequested && quitRequested())
            engine.RequestQuit();
        // Counted from the frame's start: a 3 ms frame sleeps about 1 ms, one over 4 ms not at
        // all.
        if (run.windowed)
            std::this_thread::sleep_until(start + shortest);
    }
    result.levelsWon = bot.LevelsWon();
    result.gaveUp = bot.GaveUp();
    // The bot's own reason takes precedence, and a quit before the limit leaves the reason empty.
    if (result.gaveUp.empty() && !bot.Done() && run.maxFrames > 0 && result.frames >= run.maxFrames)
        result.gaveUp = fmt::format("{} frames passed", result.frames);
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return result;
}

}  // namespace App
