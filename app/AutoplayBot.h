#pragma once
// AutoplayBot: a player that plays the game through a player's input only: it presses, drags
// and releases on the screen, and it decides by what the screen shows (ScreenReading.h): the
// buttons and their texts, the stickmen on the plates and the pairs the board marks, the figures
// still standing and the flight preview's landing marker. It never calls a rule of the game.
//
// How it plays:
//   merge phase  buys while the money shown covers the price shown and a plate is free; when the
//                board is full (or the play button is off, as in the merge tutorial) it drags a
//                marked pair together; then it presses play;
//   throw phase  picks a spot low on the largest group of standing figures, presses, and steers
//                the preview's landing marker onto the spot by moving the finger (learning how
//                far the marker moves for a finger's pixel as it goes), then lets go once the
//                marker has stayed on it; a throw that knocks nothing down makes it aim lower
//                on the next throw of the level, as a player who saw it fly over would;
//   end screens  continue after a win, restart after a loss.
//
// It is an InputSource: the Input module polls it once a frame, and it looks at the frame the
// player last saw. Everything it does follows from what it sees, so a headless run with the same
// seed and save is the same run. One line (and a record) per level won.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/ScreenReading.h"
#include "engine/core/Random.h"
#include "engine/input/InputSource.h"

namespace Engine {
class GameEngine;
}

namespace App {

// One level as the bot played it, from its first look at the level to its win.
struct LevelRecord {
    int level = 0;
    bool boss = false;
    // Tries, the won one included; throws of all of them, and of each.
    int attempts = 0;
    int throws = 0;
    std::vector<int> throwsPerAttempt;
    // The share each throw added, in percent points, every attempt in turn.
    std::vector<float> destructionPerThrow;
    int moneyBefore = 0;
    int moneyAfter = 0;
    // The price shown on the buy button when play was pressed (of the next stickman); -1 when
    // the level's throw phase came without a merge phase (a first launch).
    int nextPrice = -1;
    // The reward the win screen showed.
    int reward = 0;
    // Stickmen taken into the last throw phase, by kind ("Baby": 2).
    std::map<std::string, int> kinds;
    // Frames from the first look to the win, and what they cost (milliseconds of the game thread's
    // CPU time).
    int frames = 0;
    std::vector<float> frameMilliseconds;
};

class AutoplayBot final : public Engine::InputSource {
public:
    // `levels` won levels end the run (0: play on until stopped). The seed makes the bot one of
    // many players: how long it waits before acting, where on the structure it aims, and whether
    // it merges a marked pair before the board is full all come from it, so runs of different
    // seeds play the same game differently (and the same seed the same way).
    AutoplayBot(glm::ivec2 screen, int levels, std::uint32_t seed = 0);

    // The game to look at; until it is given the bot does nothing.
    void Attach(Engine::GameEngine& engine) { _engine = &engine; }
    // Called with each level the bot has won.
    void OnLevel(std::function<void(const LevelRecord&)> listener) {
        _onLevel = std::move(listener);
    }
    // The cost of the frame just run, added to the current level's record.
    void AddFrameCost(float milliseconds);

    bool Done() const {
        return _levelsWanted > 0 && _levelsWon >= _levelsWanted && !_won.has_value();
    }
    // Why the bot stopped playing on its own ("" while it plays): it found no way on.
    const std::string& GaveUp() const { return _gaveUp; }
    int LevelsWon() const { return _levelsWon; }

    void Poll(std::int64_t frame, std::vector<Engine::PointerEvent>& events) override;
    glm::ivec2 ScreenSize() const override { return _screen; }

private:
    enum class Doing { Looking, Aiming, Waiting };

    struct Planned {
        std::int64_t frame = 0;
        Engine::PointerEvent event;
    };

    void Decide(std::int64_t frame, const SeenScreen& seen);
    void OnMenu(std::int64_t frame, const SeenScreen& seen);
    void OnThrowPhase(std::int64_t frame, const SeenScreen& seen);
    void Aim(std::int64_t frame, const SeenScreen& seen);
    void WatchThrow(const SeenScreen& seen);
    // Moves the aim down (1) or up (-1) after a throw that knocked nothing down.
    void CorrectAim(const SeenScreen& seen, int direction);
    void OnEnd(std::int64_t frame, const SeenScreen& seen, bool won);

    // Taps a widget's centre over the next frames.
    void Tap(std::int64_t frame, const SeenWidget& widget);
    // Drags from one point to another over the next frames.
    void Drag(std::int64_t frame, glm::vec2 from, glm::vec2 to);
    void WaitFor(std::int64_t frame, int frames);
    void NewLevel(int level, const SeenScreen& seen);
    // Hands the level won before on, with the money the screen now shows.
    void Report(int moneyNow);
    void Fail(const std::string& why);
    // The spot to aim at: low on the largest group of standing figures.
    std::optional<glm::vec2> TargetSpot(const SeenScreen& seen) const;
    // A point to press on for aiming: clear of every button.
    glm::vec2 AimPress(const SeenScreen& seen) const;
    float DestructionShown(const SeenScreen& seen) const;

    Engine::GameEngine* _engine = nullptr;
    glm::ivec2 _screen;
    Engine::Random _random;
    // This player's habits, drawn from the seed: merging a pair once it owns this many stickmen
    // (7: only when the board is full), and where up the structure it likes to hit.
    int _mergeFrom = 7;
    float _aimHeight = 0.3f;
    int _levelsWanted = 0;
    int _levelsWon = 0;
    std::function<void(const LevelRecord&)> _onLevel;
    std::string _gaveUp;

    std::deque<Planned> _planned;
    Doing _doing = Doing::Looking;
    std::int64_t _waitUntil = 0;
    // The last frame on which something changed on the screen the bot cares about; a long
    // stretch without one means it is stuck.
    std::int64_t _lastProgress = 0;
    std::string _lastScene;

    // The level being played, and the one won before it, whose money after is read on the first
    // screen of the next level.
    LevelRecord _record;
    bool _inLevel = false;
    std::optional<LevelRecord> _won;
    float _lastPercent = 0.0f;
    bool _attemptOpen = false;
    int _throwsThisAttempt = 0;
    int _stickmenThisAttempt = -1;
    float _percentBeforeThrow = 0.0f;
    bool _throwPending = false;
    // Screen pixels to aim below the chosen spot, learned from throws that missed: one seen
    // flying past the structure moves the aim down, one that fell short moves it up, each
    // correction half the last once they change direction.
    float _aimLower = 0.0f;
    float _aimStep = 0.0f;
    int _lastCorrection = 0;
    // While a throw flies: whether the stickman was seen beyond the structure.
    bool _seenBeyond = false;
    int _mergeTries = 0;
    int _boardStickmen = -1;

    // Aiming: where the finger is, what it aims at, and how the marker answers it.
    glm::vec2 _finger{0.0f};
    glm::vec2 _target{0.0f};
    std::int64_t _pressedAt = 0;
    int _steady = 0;
    // How far the marker moves for a finger's pixel, learned from what the marker does and kept
    // from throw to throw; and which way, as a player knows it: a finger moved right turns the
    // aim right, one moved down (pulling the band) throws farther, up the screen.
    glm::vec2 _gain{1.0f, 1.0f};
    // The spot as last seen before a press: a press waits until it holds still.
    std::optional<glm::vec2> _lastSpot;
    glm::vec2 _sense{1.0f, -1.0f};
    int _stalled = 0;
    std::optional<glm::vec2> _lastMarker;
    glm::vec2 _lastMove{0.0f};
};

}  // namespace App
