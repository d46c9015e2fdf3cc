/*
 * Turns the browser's touch, mouse, blur and visibility callbacks into a queue of Down, Move and
 * Up events that the engine collects by polling. The free functions unpack each html5.h event and
 * pass it to OnPress, OnMove, OnRelease or LoseFocus. There _owner and _finger decide whether a
 * pointer event counts; an accepted one updates _pointer and is appended to _pending. Poll hands
 * that queue over and empties it, and PollSignals does the same for the focus flag. The browser
 * holds this object's address from constructor to destructor.
 */
#include "engine/input/WebInputSource.h"

#include <emscripten/html5.h>

namespace Engine {

namespace {

WebInputSource& SourceOf(void* userData) {
    return *static_cast<WebInputSource*>(userData);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* userData) {
    WebInputSource& source = SourceOf(userData);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list holds every finger on the screen, not just those the event is about. Without
        // this test, a second finger landing would send the resting one again as a press, and
        // lifting one finger would release the other.
        if (!touch.isChanged)
            continue;
        const glm::vec2 css(static_cast<float>(touch.targetX), static_cast<float>(touch.targetY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                source.OnPress(WebInputSource::Owner::Finger, touch.identifier, css);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                source.OnMove(WebInputSource::Owner::Finger, touch.identifier, css);
                break;
            default:  // end and cancel
                source.OnRelease(WebInputSource::Owner::Finger, touch.identifier, &css);
                break;
        }
    }
    // Taken: no scrolling, zooming or mouse events made up from the finger.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* userData) {
    // A browser's move events carry button 0 whatever is held, so this drops only the presses and
    // releases of other buttons.
    if (event->button != 0)
        return EM_FALSE;
    WebInputSource& source = SourceOf(userData);
    const glm::vec2 css(static_cast<float>(event->targetX), static_cast<float>(event->targetY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            source.OnPress(WebInputSource::Owner::Mouse, 0, css);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            source.OnMove(WebInputSource::Owner::Mouse, 0, css);
            return EM_FALSE;
        default:
            // Registered on the window, so its position is not the canvas's: the press ends where
            // the pointer last was on the canvas.
            source.OnRelease(WebInputSource::Owner::Mouse, 0, nullptr);
            return EM_FALSE;
    }
}

EM_BOOL OnBlur(int /*type*/, const EmscriptenFocusEvent* /*event*/, void* userData) {
    SourceOf(userData).LoseFocus();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* userData) {
    if (event->hidden)
        SourceOf(userData).LoseFocus();
    return EM_FALSE;
}

}  // namespace

WebInputSource::WebInputSource(std::string selector) : _selector(std::move(selector)) {
    Listen(true);
    // Gives ScreenSize a real answer before the first Poll; if the canvas has no layout yet, the
    // default size stays.
    RefreshScreen();
}

WebInputSource::~WebInputSource() {
    // The callbacks hold a raw pointer to this object, so they must be gone before it is.
    Listen(false);
}

void WebInputSource::Listen(bool on) {
    const char* canvas = _selector.c_str();
    // Passing a null function removes the handler for that target and event, so one list of calls
    // serves both to register and to clear. An event added here is therefore also cleared by the
    // destructor.
    void* self = on ? this : nullptr;
    emscripten_set_touchstart_callback(canvas, self, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchmove_callback(canvas, self, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchend_callback(canvas, self, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchcancel_callback(canvas, self, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_mousedown_callback(canvas, self, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_mousemove_callback(canvas, self, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                    on ? OnMouse : nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                 on ? OnBlur : nullptr);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, on ? OnVisibility : nullptr);
}

void WebInputSource::RefreshScreen() {
    int width = 0, height = 0;
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_canvas_element_size(_selector.c_str(), &width, &height);
    emscripten_get_element_css_size(_selector.c_str(), &cssWidth, &cssHeight);
    // A canvas not laid out yet (or hidden) keeps the last size.
    if (width < 1 || height < 1 || cssWidth <= 0.0 || cssHeight <= 0.0)
        return;
    // The size and the scale are replaced together, because FromCss scales with one and flips and
    // clamps with the other. A canvas of 1600 x 1200 pixels shown at 800 x 600 CSS pixels gives a
    // scale of 2 on both axes.
    _screen = {width, height};
    _pixelsPerCss = glm::vec2(_screen) / glm::vec2(cssWidth, cssHeight);
}

// With a 1600 x 1200 canvas at scale 2, CSS (10, 20) becomes (21, 41) from the top left, then (21,
// 1159) after the flip. CSS x = -5 gives -9 and is clamped to 0.
glm::vec2 WebInputSource::FromCss(glm::vec2 css) const {
    // The centre of the CSS pixel the pointer is on.
    const glm::vec2 pixels = (css + 0.5f) * _pixelsPerCss;
    const glm::vec2 screen(_screen);
    return glm::clamp(glm::vec2(pixels.x, screen.y - pixels.y), glm::vec2(0.0f), screen);
}

void WebInputSource::OnPress(Owner owner, long finger, glm::vec2 cssPosition) {
    // A press that comes while another is held is dropped, not deferred: once the owner lifts, the
    // waiting finger's moves and release still fail the owner tests, and it must come down again
    // to count.
    if (_owner != Owner::None)
        return;
    // The page may have resized the canvas since the last Poll, so the press is converted with the
    // current scale.
    RefreshScreen();
    _owner = owner;
    _finger = finger;
    _pointer = FromCss(cssPosition);
    _pending.push_back({PointerAction::Down, _pointer, true});
}

void WebInputSource::OnMove(Owner owner, long finger, glm::vec2 cssPosition) {
    // A finger owns the pointer while it is down; the mouse moves it otherwise.
    if (owner == Owner::Finger && !(_owner == Owner::Finger && _finger == finger))
        return;
    if (owner == Owner::Mouse && _owner == Owner::Finger)
        return;
    _pointer = FromCss(cssPosition);
    _pending.push_back({PointerAction::Move, _pointer, true});
}

void WebInputSource::OnRelease(Owner owner, long finger, const glm::vec2* cssPosition) {
    // Also ignores a mouse button that went down outside the canvas, and a release that arrives
    // after LoseFocus has already ended the press. Each Down thus gets one Up.
    if (_owner != owner || (owner == Owner::Finger && _finger != finger))
        return;
    if (cssPosition != nullptr)
        _pointer = FromCss(*cssPosition);
    _owner = Owner::None;
    _pending.push_back({PointerAction::Up, _pointer, true});
}

void WebInputSource::LoseFocus() {
    // Set before the early return, so that a focus loss with nothing pressed is still reported.
    // When blur and hiding both arrive, the second finds no owner and adds no further Up.
    _focusLost = true;
    if (_owner == Owner::None)
        return;
    _owner = Owner::None;
    _pending.push_back({PointerAction::Up, _pointer, true});
}

void WebInputSource::PollSignals(std::int64_t /*frame*/, FrameSignals& signals) {
    // Combined with or, so a loss already noted in the signals is not overwritten.
    signals.focusLost = signals.focusLost || _focusLost;
    _focusLost = false;
}

void WebInputSource::Poll(std::int64_t /*frame*/, std::vector<PointerEvent>& events) {
    RefreshScreen();
    // Appends after what the caller already has. A press and release that both fell between two
    // polls come out as two events, in order.
    events.insert(events.end(), _pending.begin(), _pending.end());
    _pending.clear();
}

}  // namespace Engine
