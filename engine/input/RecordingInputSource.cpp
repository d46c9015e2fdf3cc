/*
 * Wraps another input source, hands its pointer events to the caller untouched and keeps a
 * clamped, paired-up copy of them with one time per frame. Poll fills these lists call by call;
 * Script turns them into a JSON document in the form ScriptedInputSource::Parse reads, and Save
 * writes that document to disk.
 */
#include "engine/input/RecordingInputSource.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "engine/core/Json.h"

namespace Engine {

RecordingInputSource::RecordingInputSource(std::unique_ptr<InputSource> source)
    : _source(std::move(source)) {}

void RecordingInputSource::Poll(std::int64_t frame, std::vector<PointerEvent>& events) {
    // The list may already hold events, so only those the wrapped source appends from here on are
    // recorded.
    const std::size_t first = events.size();
    _source->Poll(frame, events);
    // Asked after the poll, since a source may refresh its size while polling, as SdlInputSource
    // does.
    const glm::ivec2 screen = _source->ScreenSize();
    if (_frameTimes.empty())
        _screen = screen;
    else if (screen != _screen)
        _screenChanged = true;
    // One time per frame, in frame order from frame 1; a frame the loop skipped repeats the last.
    const float seconds = _frameTime ? _frameTime() : 0.0f;
    // After frame 3, a poll for frame 5 adds this time twice, for frames 4 and 5; a frame already
    // covered adds none.
    while (static_cast<std::int64_t>(_frameTimes.size()) < frame)
        _frameTimes.push_back(seconds);
    for (std::size_t i = first; i < events.size(); ++i) {
        PointerEvent event = events[i];
        // A replay runs on the first screen: what lies past it is held at its edge.
        event.position = glm::clamp(event.position, glm::vec2(0.0f), glm::vec2(_screen));
        // Only presses that pair up are kept, as a script requires.
        if ((event.action == PointerAction::Down) == _pressed)
            continue;
        if (event.action == PointerAction::Down)
            _pressed = true;
        else if (event.action == PointerAction::Up)
            _pressed = false;
        _events.push_back({frame, event});
    }
}

nlohmann::ordered_json RecordingInputSource::Script(const std::string& comment) const {
    nlohmann::ordered_json actions = nlohmann::ordered_json::array();
    bool touch = true;
    for (const Recorded& recorded : _events) {
        const PointerEvent& event = recorded.event;
        nlohmann::ordered_json action = {{"frame", recorded.frame}};
        switch (event.action) {
            case PointerAction::Down:
                action["action"] = "down";
                touch = event.touch;
                break;
            case PointerAction::Move:
                action["action"] = "move";
                break;
            case PointerAction::Up:
                action["action"] = "up";
                break;
        }
        action["x"] = event.position.x;
        action["y"] = event.position.y;
        if (event.action == PointerAction::Down && !touch)
            action["touch"] = false;
        actions.push_back(std::move(action));
    }
    // With no frame recorded the screen is still 0x0, and the parser accepts no side below 1.
    return {{"comment", comment},
            {"screen", {std::max(_screen.x, 1), std::max(_screen.y, 1)}},
            {"frameTimes", _frameTimes},
            {"actions", std::move(actions)}};
}

void RecordingInputSource::Save(const std::filesystem::path& file,
                                const std::string& comment) const {
    // A folder that cannot be made is not reported here: opening the file then fails and the check
    // at the end throws.
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << PrettyJson(Script(comment));
    // Pushes buffered bytes out now, so a failed write shows in the stream's state before it is
    // tested.
    out.flush();
    if (!out)
        throw std::runtime_error(file.string() + ": the recording could not be written");
}

}  // namespace Engine
