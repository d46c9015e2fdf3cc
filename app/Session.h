#pragma once
// Session: one run of the game, from set-up to tear-down, whatever the platform. The desktop's
// main (a window or a headless run) and the browser's each choose the parts, make a Session and
// step its engine; everything between the parts and the frames is the same everywhere.
//
// Set-up, in order: the engine with the progress store; the modules of the frame loop (input,
// the screen toolkit, physics, tweens, sound, rendering with the ground probe for shadows); the
// game's configuration, checked whole before anything runs; the game's templates; the game's
// sounds with the player's sound settings; the composition root. Tear-down: Quit() delivers
// application quit with its clearing rule (a first launch quit early starts afresh), after which
// the session only reports.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/GameEngine.h"
#include "engine/input/InputSource.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/CompositionRoot.h"

namespace App {

struct SessionParts {
    std::filesystem::path contentDir;
    // A fixed frame time (headless runs: the same input is the same run), or none to run on
    // measured real time.
    std::optional<float> fixedFrameTime;
    // The length of each frame from the first, as a recording stepped them (a replay).
    std::vector<float> frameTimes;
    std::uint32_t seed = 0;
    // Where progress is kept; null keeps it in memory.
    std::unique_ptr<Engine::KeyValueStore> store;
    std::unique_ptr<Engine::InputSource> input;
    // What frames are drawn into; null draws nothing (the null renderer only counts).
    std::unique_ptr<Engine::GraphicsContext> graphics;
    // Where the sound goes; null plays it to nowhere.
    std::unique_ptr<Engine::AudioBackend> audio;
};

class Session {
public:
    // A frame longer than this (a stall, a dragged window) counts as this long, so the physics
    // does not take one huge step.
    static constexpr float MaximumFrameTime = 0.1f;

    // Sets the game up; throws Engine::ContentError for bad content (the caller prints its one
    // line and exits with status 2).
    explicit Session(SessionParts parts);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Engine::GameEngine& GetEngine() { return _engine; }
    Engine::Renderer& GetRenderer() { return *_renderer; }

    // Application quit, once: the clearing rules run and the progress store is left as the
    // player left the game.
    void Quit();

private:
    Engine::GameEngine _engine;
    Engine::Renderer* _renderer = nullptr;
    std::optional<Game::CompositionRoot> _root;
    bool _quit = false;
};

}  // namespace App
