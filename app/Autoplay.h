#pragma once
// The autoplay run of `stickfling --autoplay [--levels N]`: the game set up as for a player, with
// the AutoplayBot as its finger, stepped until the bot has won N levels (or gives up), one line per
// level on the console and, with --out FILE, one JSON record per level in FILE (the balance
// report reads these).

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"

namespace Engine {
class GameEngine;
}

namespace App {

struct AutoplayRun {
    // Frames at most (a guard for a bot that cannot win; 0: no limit besides the bot's own).
    int maxFrames = 0;
    // A window: frames on real time, held to a frame rate; headless: as fast as they go.
    bool windowed = false;
    // Where the JSON records go ("" for none).
    std::filesystem::path records;
};

struct AutoplayResult {
    int frames = 0;
    int levelsWon = 0;
    // Why the bot stopped before its levels ("" when it won them).
    std::string gaveUp;
    double seconds = 0.0;
};

// The bot's finger in a window: the window's own source still takes the window's events (so it
// can be closed and resized), but what its mouse does is not passed on.
class BotInWindow final : public Engine::InputSource {
public:
    BotInWindow(std::unique_ptr<Engine::InputSource> window, std::unique_ptr<AutoplayBot> bot)
        : _window(std::move(window)), _bot(std::move(bot)) {}
    AutoplayBot& Bot() { return *_bot; }

    void Poll(std::int64_t frame, std::vector<Engine::PointerEvent>& events) override;
    glm::ivec2 ScreenSize() const override { return _window->ScreenSize(); }

private:
    std::unique_ptr<Engine::InputSource> _window;
    std::unique_ptr<AutoplayBot> _bot;
};

// Steps `engine` with `bot` as its input until the bot is done, gives up, the engine is asked to
// quit or `run.maxFrames` pass. `quitRequested`, when given, is polled after each frame (a closed
// window).
AutoplayResult RunAutoplay(Engine::GameEngine& engine, AutoplayBot& bot, const AutoplayRun& run,
                           std::ostream& out, const std::function<bool()>& quitRequested = {});

// "level 3: won on try 2 with 5 throws (3 + 2); per throw 24 18 22 30 6 %; money 320 -> 740;
// kinds Baby x4, Teenager x1".
std::string LevelLine(const LevelRecord& record);
nlohmann::json LevelJson(const LevelRecord& record);

}  // namespace App
