/*
 * Drains SDL's event queue once per frame and turns mouse and finger events into one primary
 * pointer. Poll does the work: Press and Release change who owns the single press, and FromWindow
 * and FromFinger convert positions with the sizes RefreshScreen last read. Keys and focus loss met
 * on the way are held in _signals until PollSignals collects them, so Poll has to run first for
 * them to arrive in the same frame.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <fmt/format.h>

#include <stdexcept>

namespace Engine {

SdlInputSource::SdlInputSource(std::uint32_t windowId) : _windowId(windowId) {
    // The source makes its own touches from the mouse; SDL's would arrive as a second finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL counts these starts, and the destructor gives back this one. If it fails the constructor
    // throws, so the destructor does not run and nothing is released twice.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(
            fmt::format("the window's input: starting SDL's video failed: {}", SDL_GetError()));
    // Gives ScreenSize the window's real size before the first poll.
    RefreshScreen();
}

SdlInputSource::~SdlInputSource() {
    // Only this source's start is released: SDL counts them, and the window keeps its own.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Without a window, or with an empty one, the last good size and scale stay in force.
void SdlInputSource::RefreshScreen() {
    SDL_Window* window = _windowId != 0 ? SDL_GetWindowFromID(_windowId) : nullptr;
    if (window == nullptr)
        return;
    int pixelsWide = 0, pixelsHigh = 0, pointsWide = 0, pointsHigh = 0;
    SDL_GL_GetDrawableSize(window, &pixelsWide, &pixelsHigh);
    SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
    // Keeps both sides of the screen at least 1, as InputSource promises, and avoids dividing by
    // zero below.
    if (pixelsWide < 1 || pixelsHigh < 1 || pointsWide < 1 || pointsHigh < 1)
        return;
    _screen = {pixelsWide, pixelsHigh};
    // A drawable of 1440x2560 in a window of 720x1280 gives a scale of 2 on each axis.
    _pixelsPerPoint = glm::vec2(_screen) / glm::vec2(pointsWide, pointsHigh);
}

// At scale 2 and 2560 pixels high, the top left point (0, 0) becomes (1, 1) from the top, so (1,
// 2559) with y up.
glm::vec2 SdlInputSource::FromWindow(int x, int y) const {
    // The centre of the pointer's window pixel.
    const glm::vec2 pixels = (glm::vec2(x, y) + 0.5f) * _pixelsPerPoint;
    const glm::vec2 screen(_screen);
    return glm::clamp(glm::vec2(pixels.x, screen.y - pixels.y), glm::vec2(0.0f), screen);
}

// On a 720x1280 screen a finger at (0.5, 0.25) lands at (360, 960).
glm::vec2 SdlInputSource::FromFinger(float x, float y) const {
    const glm::vec2 screen(_screen);
    return glm::clamp(glm::vec2(x, 1.0f - y) * screen, glm::vec2(0.0f), screen);
}

// Does nothing while another press is held, so a Down is not reported twice without an Up between.
void SdlInputSource::Press(Owner owner, std::int64_t finger, glm::vec2 position,
                           std::vector<PointerEvent>& events) {
    if (_owner != Owner::None)
        return;
    _owner = owner;
    _finger = finger;
    _pointer = position;
    events.push_back({PointerAction::Down, position, true});
}

// Does not check who owns the press; callers do so first, or an Up without a Down would be
// reported.
void SdlInputSource::Release(glm::vec2 position, std::vector<PointerEvent>& events) {
    _owner = Owner::None;
    _pointer = position;
    events.push_back({PointerAction::Up, position, true});
}

// Adds to what the caller already has, then empties the store so each signal is delivered once.
void SdlInputSource::PollSignals(std::int64_t /*frame*/, FrameSignals& signals) {
    signals.keysDown.insert(signals.keysDown.end(), _signals.keysDown.begin(),
                            _signals.keysDown.end());
    signals.focusLost = signals.focusLost || _signals.focusLost;
    _signals = FrameSignals{};
}

void SdlInputSource::Poll(std::int64_t /*frame*/, std::vector<PointerEvent>& events) {
    // Read before the events, so their positions are converted with the current size.
    RefreshScreen();
    // A source made without a window id accepts events of every window.
    const auto ours = [this](Uint32 windowId) { return _windowId == 0 || windowId == _windowId; };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                _quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (!ours(event.window.windowID))
                    break;
                if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                    _quitRequested = true;
                else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    RefreshScreen();
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    _signals.focusLost = true;
                    // If the button or finger does come up later, it finds no owner and is
                    // dropped, so the press ends only once.
                    if (_owner != Owner::None)
                        Release(_pointer, events);
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat != 0 || !ours(event.key.windowID))
                    break;
                if (event.key.keysym.sym == SDLK_ESCAPE)
                    _signals.keysDown.push_back(Key::Escape);
                else if (event.key.keysym.sym == SDLK_F11)
                    _signals.keysDown.push_back(Key::F11);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const SDL_MouseButtonEvent& button = event.button;
                if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT ||
                    !ours(button.windowID))
                    break;
                const glm::vec2 position = FromWindow(button.x, button.y);
                // A button coming up while a finger holds the press is not the end of that press.
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    Press(Owner::Mouse, 0, position, events);
                else if (_owner == Owner::Mouse)
                    Release(position, events);
                break;
            }
            case SDL_MOUSEMOTION: {
                const SDL_MouseMotionEvent& motion = event.motion;
                // A finger owns the pointer while it is down; the mouse only moves it otherwise.
                if (motion.which == SDL_TOUCH_MOUSEID || _owner == Owner::Finger ||
                    !ours(motion.windowID))
                    break;
                _pointer = FromWindow(motion.x, motion.y);
                // Sent with no button held as well, so hovering is reported as moves.
                events.push_back({PointerAction::Move, _pointer, true});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                const SDL_TouchFingerEvent& touch = event.tfinger;
                // Fingers SDL makes up from the mouse are the mouse, already reported.
                if (touch.touchId == SDL_MOUSE_TOUCHID ||
                    (touch.windowID != 0 && !ours(touch.windowID)))
                    break;
                const glm::vec2 position = FromFinger(touch.x, touch.y);
                // Compares the finger's id too, so a second finger moving or lifting cannot drag
                // or end the first one's press.
                const bool owns = _owner == Owner::Finger && _finger == touch.fingerId;
                if (event.type == SDL_FINGERDOWN) {
                    Press(Owner::Finger, touch.fingerId, position, events);
                } else if (owns && event.type == SDL_FINGERUP) {
                    Release(position, events);
                } else if (owns) {
                    _pointer = position;
                    events.push_back({PointerAction::Move, position, true});
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace Engine
