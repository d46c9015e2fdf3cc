#pragma once
// RecordingInputSource: passes another source's events on unchanged and keeps them, with each
// frame's time, as an input script (docs/input-script.md) that a headless run plays back frame
// for frame: the frame times make the replay step the same time as the recorded run, so the same
// save gives the same game.
//
//     auto recorder = std::make_unique<Engine::RecordingInputSource>(std::move(mouse));
//     recorder->SetFrameTime([&engine] { return engine.GetTime().UnscaledDeltaTime(); });
//     ...
//     recorder->Save("session.json");
//
// `frameTime` is asked once a frame, in the input poll, for the unscaled seconds the frame being
// run steps (the engine sets its time before it polls input). The script's screen is the
// source's screen at the first frame; a source whose screen changes later (a resized window) is
// told by ScreenChanged(), since a replay runs on one screen.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputSource.h"

namespace Engine {

class RecordingInputSource final : public InputSource {
public:
    explicit RecordingInputSource(std::unique_ptr<InputSource> source);
    // Until it is set, frames are recorded as 0 seconds long.
    void SetFrameTime(std::function<float()> frameTime) { _frameTime = std::move(frameTime); }

    void Poll(std::int64_t frame, std::vector<PointerEvent>& events) override;
    glm::ivec2 ScreenSize() const override { return _source->ScreenSize(); }

    InputSource& Source() { return *_source; }
    bool ScreenChanged() const { return _screenChanged; }
    std::int64_t FramesRecorded() const { return static_cast<std::int64_t>(_frameTimes.size()); }

    // The recording as an input script document; `comment` goes into its "comment".
    nlohmann::ordered_json Script(const std::string& comment) const;
    // Writes the script, making its folder. Throws std::runtime_error naming the file.
    void Save(const std::filesystem::path& file, const std::string& comment) const;

private:
    struct Recorded {
        std::int64_t frame = 0;
        PointerEvent event;
    };

    std::unique_ptr<InputSource> _source;
    std::function<float()> _frameTime;
    std::vector<float> _frameTimes;
    std::vector<Recorded> _events;
    glm::ivec2 _screen{0};
    bool _screenChanged = false;
    bool _pressed = false;
};

}  // namespace Engine
