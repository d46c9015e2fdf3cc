#pragma once
// WebInputSource: the fingers and the mouse on the page's canvas, through emscripten's html5.h
// (the browser build only). The same one-finger rules as the desktop window's SdlInputSource:
//   - a touch is the finger. Only one press exists at a time: the first finger (or the mouse)
//     down owns it until it comes up or is cancelled; other fingers and the mouse wait. Touch
//     events are taken (their default prevented), so the browser neither scrolls nor zooms nor
//     makes up mouse events from them.
//   - the left mouse button is the finger too, and while it is held the press is also reported
//     as a touch at the pointer (the aiming rules read the first touch). A release outside the
//     canvas still ends the press, where the pointer last was on it. Other buttons are ignored.
//   - positions are canvas pixels, origin at the bottom left, y up: the page's CSS pixels are
//     scaled by the canvas's pixels per CSS pixel (the device pixel ratio and render scale that
//     the page chose). A drag that leaves the canvas is held at its edge.
//   - the screen is the canvas's pixel size, read again each frame.
//   - the page losing the focus, or being hidden, while pressed releases the press where the
//     pointer was, as the release may never arrive; either is also the frame's focus loss (the
//     game pauses, as it does when the desktop's window loses the focus).
//
// Events arrive between frames from the browser's event loop; they are kept in order and
// handed out by the next Poll.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"

namespace Engine {

class WebInputSource final : public InputSource {
public:
    // `selector` is the canvas element, as a CSS selector.
    explicit WebInputSource(std::string selector = "#canvas");
    ~WebInputSource() override;
    WebInputSource(const WebInputSource&) = delete;
    WebInputSource& operator=(const WebInputSource&) = delete;

    void Poll(std::int64_t frame, std::vector<PointerEvent>& events) override;
    glm::ivec2 ScreenSize() const override { return _screen; }
    void PollSignals(std::int64_t frame, FrameSignals& signals) override;

    // The page lost the focus or was hidden: a held press ends (the page can no longer deliver
    // its release) and the next frame reports the focus loss.
    void LoseFocus();

    // The browser's callbacks; public only for them.
    enum class Owner { None, Mouse, Finger };
    void OnPress(Owner owner, long finger, glm::vec2 cssPosition);
    void OnMove(Owner owner, long finger, glm::vec2 cssPosition);
    void OnRelease(Owner owner, long finger, const glm::vec2* cssPosition);

private:
    // Sets (or, with false, clears) every browser callback the source listens to.
    void Listen(bool on);
    void RefreshScreen();
    // CSS pixels from the canvas's top left into canvas pixels (y up), held on the canvas.
    glm::vec2 FromCss(glm::vec2 css) const;

    std::string _selector;
    glm::ivec2 _screen{DefaultScreenWidth, DefaultScreenHeight};
    glm::vec2 _pixelsPerCss{1.0f};
    Owner _owner = Owner::None;
    long _finger = 0;
    glm::vec2 _pointer{0.0f};
    std::vector<PointerEvent> _pending;
    bool _focusLost = false;
};

}  // namespace Engine
