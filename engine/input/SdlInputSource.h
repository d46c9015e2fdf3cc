#pragma once
// SdlInputSource: the mouse and the fingers of the game window, through SDL2.
//
// Making one, for the window the renderer draws in:
//     auto window = Engine::SdlWindowContext::Create(description);
//     auto source = std::make_unique<Engine::SdlInputSource>(window->WindowId());
// It keeps the window's SDL id, not the window, so it reads nothing from a window that is gone.
//
// What it reports, once per frame (Poll pumps SDL's events: the window context leaves that to it):
//   - the mouse is the finger. The left button is the primary button, and while it is held the
//     press is also reported as a touch at the pointer: the aiming rules read the first touch and
//     would see no movement from a bare mouse. Other buttons are ignored.
//   - real fingers are touches too. Only one press exists at a time: the first finger (or the
//     mouse) down owns it until it comes up; other fingers and the mouse wait. The mouse events
//     SDL makes up from fingers are dropped, so a finger is not reported twice.
//   - positions are drawable pixels, origin at the bottom left, y up: on a high-density screen
//     the window's coordinates are scaled to its pixels. A drag that leaves the window is held at
//     its edge.
//   - the screen is the window's drawable size, read again each frame, so a resized window makes
//     the canvas and the camera follow. A minimised window (no pixels) keeps the last size.
//   - losing the focus while pressed releases the press where the pointer was, as the release
//     may never arrive; the loss itself is reported too (FrameSignals::focusLost).
//   - Escape and F11 pressed on the keyboard are reported as keys (their repeats are not).
//   - closing the window (or any other quit SDL reports) sets QuitRequested(); the app turns it
//     into the engine's quit, so OnApplicationQuit and its clearing rules run.
//
// SDL's video is started with the source (and released with it), so a source may be made before
// or without a window; without one it reports the default portrait screen.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"

namespace Engine {

class SdlInputSource final : public InputSource {
public:
    // `windowId` is SDL's id of the window (SdlWindowContext::WindowId()); 0 for none.
    // Throws GraphicsContextError naming SDL's reason when its video cannot start (no display).
    explicit SdlInputSource(std::uint32_t windowId);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void Poll(std::int64_t frame, std::vector<PointerEvent>& events) override;
    glm::ivec2 ScreenSize() const override { return _screen; }
    void PollSignals(std::int64_t frame, FrameSignals& signals) override;

    // True once the window was closed or SDL reported a quit; it stays set.
    bool QuitRequested() const { return _quitRequested; }

private:
    // Who holds the one press: nobody, the mouse, or the finger with this SDL id.
    enum class Owner { None, Mouse, Finger };

    void RefreshScreen();
    // Window coordinates (y down) into drawable pixels (y up), held on the screen.
    glm::vec2 FromWindow(int x, int y) const;
    // SDL's finger coordinates (0 to 1 across the window, y down) into drawable pixels (y up).
    glm::vec2 FromFinger(float x, float y) const;
    void Press(Owner owner, std::int64_t finger, glm::vec2 position,
               std::vector<PointerEvent>& events);
    void Release(glm::vec2 position, std::vector<PointerEvent>& events);

    std::uint32_t _windowId = 0;
    glm::ivec2 _screen{DefaultScreenWidth, DefaultScreenHeight};
    // Drawable pixels per window coordinate (2 on a typical high-density screen).
    glm::vec2 _pixelsPerPoint{1.0f};
    Owner _owner = Owner::None;
    std::int64_t _finger = 0;
    glm::vec2 _pointer{0.0f};
    bool _quitRequested = false;
    // Collected by Poll, handed over by PollSignals.
    FrameSignals _signals;
};

}  // namespace Engine
