/*
 * Builds a checked timeline of pointer actions and signals, from JSON or from chained calls, and
 * plays it back by frame number. Both ways of building meet in Add and AddSignal, which return a
 * Fault instead of throwing; Parse turns it into a ContentError with a JSON pointer, the chained
 * calls into an InvalidOperationError. The two lists share one order rule through _lastFrame, so
 * each stays sorted by frame. Poll and PollSignals rely on that order: each walks its own list
 * with a cursor that only moves forward.
 */
#include "engine/input/ScriptedInputSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Json.h"

namespace Engine {

namespace {

constexpr int MaxScreenSide = 16384;
constexpr int MaxSteps = 100000;

const char* ActionName(PointerAction action) {
    switch (action) {
        case PointerAction::Down:
            return "down";
        case PointerAction::Move:
            return "move";
        case PointerAction::Up:
            return "up";
    }
    return "?";
}

// Both edges count as on the screen: on a 720 wide screen x = 720 passes and 720.5 does not. NaN
// and infinity are refused.
bool OnAxis(float v, int size) {
    return std::isfinite(v) && v >= 0.0f && v <= static_cast<float>(size);
}

// Catches misspelt members, which would otherwise be passed over in silence. An "x" in a focus
// loss gives: no member "x" (a focus loss has "frame", "action", "comment").
void RejectUnknownMembers(const JsonReader& object, const std::vector<std::string_view>& known,
                          const char* what) {
    for (const std::string& key : object.Keys()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == key;
        if (found)
            continue;
        std::string list;
        for (std::string_view k : known)
            list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
        object[key].Fail(fmt::format("no member \"{}\" ({} has {})", key, what, list));
    }
}

}  // namespace

ScriptedInputSource::ScriptedInputSource(glm::ivec2 screen) : _screen(screen) {
    if (screen.x < 1 || screen.y < 1 || screen.x > MaxScreenSide || screen.y > MaxScreenSide)
        throw InvalidOperationError(
            fmt::format("a screen of {}x{} pixels: give each side from 1 to {}", screen.x, screen.y,
                        MaxScreenSide));
}

// Reads and parses the file, then leaves all checking to Parse; the path serves as the name in
// messages.
ScriptedInputSource ScriptedInputSource::Load(const std::filesystem::path& file,
                                              glm::ivec2 screen) {
    return Parse(ParseJsonFile(file), file.string(), screen);
}

ScriptedInputSource ScriptedInputSource::Parse(const nlohmann::json& document,
                                               const std::string& file, glm::ivec2 screen) {
    const JsonReader root(document, file);
    if (!root.IsObject())
        root.Fail("an input script: an object with \"actions\"");
    RejectUnknownMembers(root, {"screen", "frameTimes", "actions", "comment"}, "an input script");

    // The script's own screen replaces the caller's, because its positions were written for that
    // size.
    if (auto size = root.Optional("screen")) {
        if (!size->IsArray() || size->Size() != 2)
            size->Fail("[width, height] in pixels");
        screen = {size->At(0).Int(1, MaxScreenSide), size->At(1).Int(1, MaxScreenSide)};
    }
    // Made only once the screen is settled, since Add checks each position against it.
    ScriptedInputSource source(screen);
    if (auto times = root.Optional("frameTimes")) {
        if (!times->IsArray())
            times->Fail("a list of seconds, one for each frame from the first");
        source._frameTimes.reserve(times->Size());
        for (const JsonReader& time : times->Elements()) {
            const float seconds = time.Float(0.0f, MaxFrameTime);
            // The range check above lets 0 through, but a frame must take some time, so 0 is
            // refused here.
            if (!(seconds > 0.0f))
                time.Fail(
                    fmt::format("seconds above 0 and up to {}, found {}", MaxFrameTime, seconds));
            source._frameTimes.push_back(seconds);
        }
    }

    for (const JsonReader& a : root["actions"].Elements()) {
        if (!a.IsObject())
            a.Fail("an action: an object with \"frame\" and \"action\"");
        const int frame = a["frame"].Int(1);
        // The result is the index in this list. The first three names must stay in the order of
        // PointerAction, as the index is cast to it below; 3 is a key and 4 a focus loss.
        const std::size_t kind = a["action"].Choice({"down", "move", "up", "key", "focus-lost"});
        if (kind >= 3) {
            RejectUnknownMembers(
                a,
                kind == 3 ? std::vector<std::string_view>{"frame", "action", "key", "comment"}
                          : std::vector<std::string_view>{"frame", "action", "comment"},
                kind == 3 ? "a key" : "a focus loss");
            // Left empty for a focus loss, which is how AddSignal tells the two apart.
            std::optional<Key> key;
            // The names must stay in the order of the Key enum, as their index becomes its value.
            if (kind == 3)
                key = static_cast<Key>(a["key"].Choice({"Escape", "F11"}));
            // The fault's field, such as "/frame", is appended to the action's own pointer, so the
            // message leads to the exact member.
            if (auto fault = source.AddSignal(frame, key))
                throw ContentError(file, a.Pointer() + fault->field, fault->expected);
            continue;
        }
        RejectUnknownMembers(a, {"frame", "action", "x", "y", "touch", "steps", "comment"},
                             "an action");
        const auto action = static_cast<PointerAction>(kind);

        std::optional<glm::vec2> position;
        // A down and a move need a position, so a missing coordinate is looked up and reported
        // below. An up may omit both, but giving just one is a fault.
        if (action != PointerAction::Up || a.Has("x") || a.Has("y")) {
            if (action == PointerAction::Up && !(a.Has("x") && a.Has("y")))
                a.Fail(
                    "both \"x\" and \"y\", or neither (an up then happens where the pointer is)");
            position = glm::vec2(a["x"].Float(0.0f, static_cast<float>(screen.x)),
                                 a["y"].Float(0.0f, static_cast<float>(screen.y)));
        }
        // Members that would have no effect on this kind of action are refused rather than
        // ignored.
        if (action != PointerAction::Down && a.Has("touch"))
            a["touch"].Fail("no \"touch\" here: it belongs to the \"down\" that starts the press");
        if (action != PointerAction::Move && a.Has("steps"))
            a["steps"].Fail("no \"steps\" here: only a \"move\" is spread over frames");
        const bool touch = a.BoolOr("touch", true);
        const int steps = a.IntOr("steps", 1, 1, MaxSteps);

        // What depends on earlier actions, the frame order and the pairing of presses, is checked
        // here and not by the reader.
        if (auto fault = source.Add(frame, action, position, touch, steps))
            throw ContentError(file, a.Pointer() + fault->field, fault->expected);
    }
    return source;
}

ScriptedInputSource& ScriptedInputSource::Down(std::int64_t frame, glm::vec2 position, bool touch) {
    AddOrThrow(frame, PointerAction::Down, position, touch, 1);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Move(std::int64_t frame, glm::vec2 position, int steps) {
    AddOrThrow(frame, PointerAction::Move, position, true, steps);
    return *this;
}

// Without a position, Add uses the place where the pointer was left by the action before.
ScriptedInputSource& ScriptedInputSource::Up(std::int64_t frame) {
    AddOrThrow(frame, PointerAction::Up, std::nullopt, true, 1);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Up(std::int64_t frame, glm::vec2 position) {
    AddOrThrow(frame, PointerAction::Up, position, true, 1);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Press(std::int64_t frame, Key key) {
    if (auto fault = AddSignal(frame, key))
        throw InvalidOperationError(
            fmt::format("scripted key at frame {}: {} expected", frame, fault->expected));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::LoseFocus(std::int64_t frame) {
    if (auto fault = AddSignal(frame, std::nullopt))
        throw InvalidOperationError(
            fmt::format("scripted focus loss at frame {}: {} expected", frame, fault->expected));
    return *this;
}

// Both lists are in frame order, so the later of their last entries is the end of the script. A
// spread move counts up to its last step.
std::int64_t ScriptedInputSource::LastFrame() const {
    const std::int64_t pointer = _actions.empty() ? 0 : _actions.back().frame;
    const std::int64_t signal = _signals.empty() ? 0 : _signals.back().frame;
    return std::max(pointer, signal);
}

// Equal frames are allowed, so several actions may share one frame. After a move from frame 11
// over 10 steps _lastFrame is 20: frame 20 passes, frame 19 is a fault.
std::optional<ScriptedInputSource::Fault> ScriptedInputSource::OrderFault(
    std::int64_t frame) const {
    if (frame < 1)
        return Fault{"/frame",
                     fmt::format("a frame from 1 on (the first frame run), found {}", frame)};
    if (frame < _lastFrame) {
        // Only picks the clearer message: the user wrote frame 11, not 20, and would not see where
        // the limit comes from.
        if (_spreadEnd == _lastFrame)
            return Fault{"/frame", fmt::format("a frame from {} on (the move before is spread up "
                                               "to frame {})",
                                               _lastFrame, _lastFrame)};
        return Fault{"/frame",
                     fmt::format("a frame from {} on (actions come in frame order)", _lastFrame)};
    }
    return std::nullopt;
}

// Leaves the press state alone, so a key or focus loss may fall inside a press. It does move
// _lastFrame, so a pointer action added later cannot go before it.
std::optional<ScriptedInputSource::Fault> ScriptedInputSource::AddSignal(std::int64_t frame,
                                                                         std::optional<Key> key) {
    if (auto fault = OrderFault(frame))
        return fault;
    _signals.push_back({frame, key});
    _lastFrame = frame;
    return std::nullopt;
}

// The throwing form of Add for scripts built in code. An unpaired up at frame 5 reads: scripted up
// at frame 5: a "down" before this "up" (the pointer is up here) expected.
void ScriptedInputSource::AddOrThrow(std::int64_t frame, PointerAction action,
                                     std::optional<glm::vec2> position, bool touch, int steps) {
    if (auto fault = Add(frame, action, position, touch, steps))
        throw InvalidOperationError(fmt::format("scripted {} at frame {}: {} expected{}",
                                                ActionName(action), frame, fault->expected,
                                                fault->field.empty() ? "" : " at " + fault->field));
}

// All checks come before the first change of state, so a refused action leaves the timeline as it
// was. On success it stores one action per step and updates the state that the next call is
// checked against.
std::optional<ScriptedInputSource::Fault> ScriptedInputSource::Add(
    std::int64_t frame, PointerAction action, std::optional<glm::vec2> position, bool touch,
    int steps) {
    if (auto fault = OrderFault(frame))
        return fault;
    if (position) {
        if (!OnAxis(position->x, _screen.x))
            return Fault{"/x", fmt::format("a number from 0 to {} (on the {}x{} screen), found {}",
                                           _screen.x, _screen.x, _screen.y, position->x)};
        if (!OnAxis(position->y, _screen.y))
            return Fault{"/y", fmt::format("a number from 0 to {} (on the {}x{} screen), found {}",
                                           _screen.y, _screen.x, _screen.y, position->y)};
    }
    if (steps < 1)
        return Fault{"/steps", fmt::format("a number of frames from 1 on, found {}", steps)};
    if (action == PointerAction::Down && _pressed)
        return Fault{"", fmt::format("no \"down\" while the pointer is down (it went down at frame "
                                     "{}): add an \"up\" first",
                                     _pressFrame)};
    if (action != PointerAction::Down && !_pressed)
        return Fault{"", fmt::format("a \"down\" before this \"{}\" (the pointer is up here)",
                                     ActionName(action))};

    // Taken before _position changes, as the steps of a move run from the old place to the new
    // one.
    const glm::vec2 from = _position;
    const glm::vec2 to = position.value_or(_position);
    if (action == PointerAction::Down) {
        _pressed = true;
        _pressTouch = touch;
        _pressFrame = frame;
    } else if (action == PointerAction::Up) {
        _pressed = false;
    }
    // Frame 11 with 10 steps ends at frame 20. Any action of one step clears the mark.
    _spreadEnd = steps > 1 ? frame + steps - 1 : 0;
    // Going from y 400 to 700 in 10 steps from frame 11 gives 430 at frame 11, 460 at frame 12 and
    // 700 at frame 20. Each step carries the touch flag of its down, so a mouse press stays one
    // throughout.
    for (int k = 1; k <= steps; ++k) {
        // The last step lands exactly on the target, whatever the rounding on the way.
        const glm::vec2 at = k == steps ? to : from + (to - from) * (static_cast<float>(k) / steps);
        _actions.push_back({frame + k - 1, PointerEvent{action, at, _pressTouch}});
    }
    _lastFrame = _actions.back().frame;
    _position = to;
    return std::nullopt;
}

// Hands over every signal due by this frame, including those of skipped frames. Several focus
// losses in one call merge into a single flag, while each key is kept.
void ScriptedInputSource::PollSignals(std::int64_t frame, FrameSignals& signals) {
    while (_nextSignal < _signals.size() && _signals[_nextSignal].frame <= frame) {
        const Signal& signal = _signals[_nextSignal++];
        if (signal.key)
            signals.keysDown.push_back(*signal.key);
        else
            signals.focusLost = true;
    }
}

// The cursor is an index, so it stays valid if more actions are appended after playback has begun.
// A frame polled twice delivers nothing the second time.
void ScriptedInputSource::Poll(std::int64_t frame, std::vector<PointerEvent>& events) {
    // Actions of frames already past (a source installed late) are delivered at once, in order,
    // so presses still pair up.
    while (_next < _actions.size() && _actions[_next].frame <= frame)
        events.push_back(_actions[_next++].event);
}

}  // namespace Engine
