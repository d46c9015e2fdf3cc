#pragma once
// TestWorld: a headless engine for a test, with a memory log sink attached and helpers to step
// frames and seconds of game time. TempDir: a fresh folder removed at the end of the test.

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"

namespace Testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Writes `text` to a file below the folder, making its folders.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path _path;
};

class TestWorld {
public:
    explicit TestWorld(Engine::EngineOptions options = {});
    ~TestWorld();

    Engine::GameEngine& GetEngine() { return *_engine; }
    Engine::MemorySink& Log() { return _log; }

    void StepFrames(int frames);
    // Enough frames for at least `seconds` of scaled game time to pass.
    void StepSeconds(float seconds);
    Engine::GameObject& Create(std::string name, Engine::Transform* parent = nullptr) {
        return _engine->CreateGameObject(std::move(name), parent);
    }

private:
    Engine::MemorySink _log;
    Engine::ScopedLogSink _attach{_log};
    std::unique_ptr<Engine::GameEngine> _engine;
};

}  // namespace Testing
