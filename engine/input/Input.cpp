/*
 * Turns the events of an InputSource into a snapshot that stays fixed until the next poll.
 * PollInput drops the one-frame flags, fetches events, signals and screen size from the source,
 * and lets Apply work the events in one by one, in order. The held state and the positions carry
 * over between frames. A finger drives the same pointer state as a mouse and keeps touch state of
 * its own beside it.
 */
#include "engine/input/Input.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/input/ScriptedInputSource.h"

namespace Engine {

Input::Input() : Input(std::make_unique<ScriptedInputSource>()) {}

Input::Input(std::unique_ptr<InputSource> source) : _source(std::move(source)) {
    if (!_source)
        throw InvalidOperationError(
            "Input needs a source: pass one (a ScriptedInputSource for headless runs) or use the "
            "default constructor");
    // Read at once so that the size is known before the first PollInput. The engine is told only
    // if there is a current one.
    _screen = _source->ScreenSize();
    if (GameEngine* engine = GameEngine::TryCurrent())
        engine->SetScreenSize(_screen);
}

Input& Input::Current() {
    Input* input = GameEngine::Current().GetModule<Input>();
    if (input == nullptr)
        throw InvalidOperationError(
            "the engine has no Input module: add one with engine.AddModule<Engine::Input>(source) "
            "before reading input");
    return *input;
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        throw InvalidOperationError(fmt::format(
            "GetTouch({}) with {} touches: check TouchCount() first", index, TouchCount()));
    Touch touch;
    touch.position = _touchPosition;
    touch.deltaPosition = _touchPosition - _touchLastFrame;
    // The order matters: a tap within one frame sets both flags and must report Ended, and a
    // finger that went down and moved must report Began.
    if (_touchEnded)
        touch.phase = TouchPhase::Ended;
    else if (_touchBegan)
        touch.phase = TouchPhase::Began;
    else if (touch.deltaPosition != glm::vec2(0.0f))
        touch.phase = TouchPhase::Moved;
    else
        touch.phase = TouchPhase::Stationary;
    return touch;
}

bool Input::GetKeyDown(Key key) const {
    for (Key down : _signals.keysDown)
        if (down == key)
            return true;
    return false;
}

void Input::PollInput() {
    // The one-frame flags and a finger that came up last frame belong to that frame only.
    if (_touchEnded)
        _touch = false;
    _down = _up = false;
    _touchBegan = _touchEnded = false;
    // Taken before the new events are applied, so that deltaPosition covers exactly this frame's
    // movement.
    _touchLastFrame = _touchPosition;

    GameEngine* engine = GameEngine::TryCurrent();
    const std::int64_t frame = engine != nullptr ? engine->GetTime().FrameCount() : 0;
    _events.clear();
    _source->Poll(frame, _events);
    // Starts from empty signals so that last frame's keys and focus loss do not carry over.
    _signals = FrameSignals{};
    _source->PollSignals(frame, _signals);
    _screen = _source->ScreenSize();
    if (engine != nullptr)
        engine->SetScreenSize(_screen);
    for (const PointerEvent& event : _events)
        Apply(event);
}

void Input::Apply(const PointerEvent& event) {
    switch (event.action) {
        case PointerAction::Down:
            if (_held)
                return;
            _down = _held = true;
            _pointer = event.position;
            if (event.touch) {
                _touch = _touchDown = _touchBegan = true;
                // After a lift and a new press in one frame, a flag left set would report Ended
                // and make the next PollInput drop a finger that is still down.
                _touchEnded = false;
                // Moving both positions keeps the jump from the previous finger out of the delta:
                // a lift at x 100, a press at 500 and a move to 510 give 10, not 410.
                _touchPosition = _touchLastFrame = event.position;
            }
            return;
        case PointerAction::Move:
            _pointer = event.position;
            if (_touchDown)
                _touchPosition = event.position;
            return;
        case PointerAction::Up:
            if (!_held)
                return;
            _up = true;
            _held = false;
            _pointer = event.position;
            if (_touchDown) {
                _touchPosition = event.position;
                // _touch stays set so that the frame of the lift still reports the finger; the
                // next PollInput clears it.
                _touchDown = false;
                _touchEnded = true;
            }
            return;
    }
}

}  // namespace Engine
