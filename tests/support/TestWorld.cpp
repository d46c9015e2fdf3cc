/*
 * Manages a test's temporary folder and steps its engine by whole frames, turning seconds into a
 * frame count.
 */
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace Testing {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "stickfling-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the pattern must be writable and holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    _path = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

TestWorld::TestWorld(Engine::EngineOptions options)
    : _engine(std::make_unique<Engine::GameEngine>(std::move(options))) {}

TestWorld::~TestWorld() {
    _engine.reset();
}

void TestWorld::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        _engine->Step();
}

void TestWorld::StepSeconds(float seconds) {
    const float frame =
        _engine->Options().fixedFrameTime.value_or(1.0f / 60.0f) * _engine->GetTime().TimeScale();
    if (frame <= 0.0f)
        return;
    // One second at 1/60 gives 60 frames, or 120 at time scale 0.5; the small subtraction keeps
    // rounding from adding a frame.
    StepFrames(static_cast<int>(std::ceil(seconds / frame - 1e-4f)));
}

}  // namespace Testing
