#pragma once
// InputSource: where the pointer events of a frame come from. The Input module owns one and asks
// it once per frame, before anything else runs; a back end (SDL mouse and fingers, a browser, the
// scripted timeline of tests and headless runs) implements this and nothing else. Back ends are
// leaves: nothing outside their own files sees the library they wrap.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Screen.h"

namespace Engine {

enum class PointerAction { Down, Move, Up };

// One change of the primary pointer. Positions are screen pixels, origin at the bottom left,
// y up (a back end whose library counts from the top flips y before reporting).
struct PointerEvent {
    PointerAction action = PointerAction::Move;
    glm::vec2 position{0.0f};
    // A finger: while it is down the pointer also reports one touch. False for a mouse.
    bool touch = true;
};

// The keys the game answers on a desktop: Escape pauses, F11 switches fullscreen.
enum class Key { Escape, F11 };

// What else than the pointer happened since the last poll: keys pressed (a held key's repeats
// are not presses), and whether the window lost the focus (the player went elsewhere).
struct FrameSignals {
    std::vector<Key> keysDown;
    bool focusLost = false;
};

class InputSource {
public:
    virtual ~InputSource() = default;

    // Appends the events since the previous call, oldest first. `frame` is the number of the frame
    // being run (1 for the first); a live back end may ignore it.
    virtual void Poll(std::int64_t frame, std::vector<PointerEvent>& events) = 0;
    // The screen (window or canvas) size in pixels; both at least 1.
    virtual glm::ivec2 ScreenSize() const = 0;
    // Appends the keys and the focus loss since the previous call; called right after Poll, for
    // the same frame. A source without keys or focus (a phone) keeps the default.
    virtual void PollSignals(std::int64_t /*frame*/, FrameSignals& /*signals*/) {}
};

}  // namespace Engine
