#pragma once
// ScriptedInputSource: a timeline of pointer actions at frame numbers, for tests, the autoplay bot
// and headless runs (`--input-script FILE`). The file format is described in
// docs/input-script.md; in short:
//     {"screen": [720, 1280],
//      "actions": [{"frame": 10, "action": "down", "x": 360, "y": 400},
//                  {"frame": 11, "action": "move", "x": 360, "y": 700, "steps": 10},
//                  {"frame": 30, "action": "up"},
//                  {"frame": 40, "action": "key", "key": "Escape"},
//                  {"frame": 50, "action": "focus-lost"}]}
//
// Frames are the engine's frame numbers (the first frame run is 1); the actions of frame N are
// delivered in the input poll of frame N, in file order. Positions are screen pixels, origin at
// the bottom left, y up.
//
// A script is checked as it is read or built, so a run never starts on a bad one:
//   frames are at least 1 and never go back (nor into a move still being spread over frames);
//   positions lie on the screen (0 to width, 0 to height);
//   presses pair up: no "move" or "up" while the pointer is up, no "down" while it is down.
// A key press or a focus loss ("key", "focus-lost") may come at any frame, pressed or not.
// In a file each fault is a ContentError naming the file and the JSON pointer of the action (or of
// its field); in code (Down/Move/Up) it is an InvalidOperationError.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/InputSource.h"

namespace Engine {

class ScriptedInputSource final : public InputSource {
public:
    // One action as delivered: a move spread over several frames is one action per frame here.
    struct Action {
        std::int64_t frame = 1;
        PointerEvent event;
    };

    explicit ScriptedInputSource(glm::ivec2 screen = {DefaultScreenWidth, DefaultScreenHeight});

    // Reads a script file. `screen` is the run's screen, used when the script names none.
    static ScriptedInputSource Load(const std::filesystem::path& file,
                                    glm::ivec2 screen = {DefaultScreenWidth, DefaultScreenHeight});
    // Reads a parsed script; `file` names it in messages.
    static ScriptedInputSource Parse(const nlohmann::json& document, const std::string& file,
                                     glm::ivec2 screen = {DefaultScreenWidth, DefaultScreenHeight});

    // Building a script in code, in frame order. `touch` false makes the press a mouse press (no
    // touch reported). `steps` spreads a move over that many frames from `frame` on, in equal
    // steps from where the pointer was, arriving at `position` on the last. An up without a
    // position happens where the pointer is.
    ScriptedInputSource& Down(std::int64_t frame, glm::vec2 position, bool touch = true);
    ScriptedInputSource& Move(std::int64_t frame, glm::vec2 position, int steps = 1);
    ScriptedInputSource& Up(std::int64_t frame);
    ScriptedInputSource& Up(std::int64_t frame, glm::vec2 position);
    ScriptedInputSource& Press(std::int64_t frame, Key key);
    ScriptedInputSource& LoseFocus(std::int64_t frame);

    const std::vector<Action>& Actions() const { return _actions; }
    // The recorded length of each frame, from frame 1, when the script holds them ("frameTimes",
    // written by a recording): a run that steps these times plays the recorded run again frame
    // for frame. Empty for a script without them.
    const std::vector<float>& FrameTimes() const { return _frameTimes; }
    // The longest frame a script may give, seconds.
    static constexpr float MaxFrameTime = 1.0f;
    // The frame of the last action (0 for an empty script): a headless run that should play the
    // whole script runs at least this many frames.
    std::int64_t LastFrame() const;
    // True once every action has been delivered.
    bool Finished() const { return _next >= _actions.size() && _nextSignal >= _signals.size(); }

    void Poll(std::int64_t frame, std::vector<PointerEvent>& events) override;
    void PollSignals(std::int64_t frame, FrameSignals& signals) override;
    glm::ivec2 ScreenSize() const override { return _screen; }

private:
    struct Fault {
        std::string field;  // "" for the action itself, else "/x", "/frame", ...
        std::string expected;
    };
    // Appends an action after checking it; returns the fault instead when it breaks a rule.
    std::optional<Fault> Add(std::int64_t frame, PointerAction action,
                             std::optional<glm::vec2> position, bool touch, int steps);
    void AddOrThrow(std::int64_t frame, PointerAction action, std::optional<glm::vec2> position,
                    bool touch, int steps);
    // A key (or, without one, a focus loss) at `frame`; the fault when the frame breaks the order.
    std::optional<Fault> AddSignal(std::int64_t frame, std::optional<Key> key);
    // The fault of an action at `frame` that comes before the actions already added.
    std::optional<Fault> OrderFault(std::int64_t frame) const;

    // A key press or a focus loss, at a frame.
    struct Signal {
        std::int64_t frame = 1;
        std::optional<Key> key;  // none: the focus was lost
    };

    glm::ivec2 _screen;
    std::vector<Action> _actions;
    std::vector<float> _frameTimes;
    std::size_t _next = 0;
    std::vector<Signal> _signals;
    std::size_t _nextSignal = 0;
    // The frame of the latest action of either kind, for the order rule.
    std::int64_t _lastFrame = 1;

    // Checking state while the script is built.
    bool _pressed = false;
    bool _pressTouch = true;
    std::int64_t _pressFrame = 0;
    glm::vec2 _position{0.0f};
    // Non-zero while the last action was a spread move ending at this frame.
    std::int64_t _spreadEnd = 0;
};

}  // namespace Engine
