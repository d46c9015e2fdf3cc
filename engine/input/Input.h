#pragma once
// Input: the pointer and touch state of the current frame.
//
// What it is. An engine module that, at the start of every frame (before Start, the physics steps
// and Update), takes the events its InputSource collected since the last frame and turns them into
// the state that the game reads during the frame. The state does not change within a frame, so
// every reader of a frame sees the same press and the same positions.
//
// Making one. Add it to the engine with its source; the engine owns it:
//     engine.AddModule<Engine::Input>(std::make_unique<Engine::ScriptedInputSource>(script));
// Without a source it reports no events and the default portrait screen (720x1280).
// Code without the module at hand reaches it with Input::Current().
//
// What it reports. Positions are screen pixels, origin at the bottom left, y up.
//   GetMouseButtonDown(0)  the primary button went down this frame (one frame only)
//   GetMouseButtonUp(0)    it went up this frame (one frame only)
//   GetMouseButton(0)      it is held at the end of this frame's events
// A press and a release within one frame report both Down and Up that frame, and not held.
// Only the primary button (0) exists; a finger on a phone is that button. Other buttons read
// false.
//   MousePosition()        where the pointer was last seen (z is 0); it stays after a release
//   TouchCount(), GetTouch(0)
// A finger (an event with `touch` set) also reports one touch from the frame it goes down until
// the frame it comes up, inclusive. Its phase is Began on the frame it went down, Moved when its
// position changed since the last frame, Stationary when not, Ended on the frame it came up (also
// when it went down in the same frame); the frame after, TouchCount() is 0 again.
// deltaPosition is the movement since the last frame (on the frame it went down: since it went
// down, so zero unless it also moved in that frame). A mouse reports no touch.
//   ScreenWidth(), ScreenHeight()   the screen size in pixels, as the source reports it
//   GetKeyDown(key)        the key was pressed this frame (one frame only; Escape, F11)
//   FocusLost()            the window lost the focus this frame
//
// Sources are forgiving of what a live device can do: a move while the button is up only moves the
// pointer, a second down while held and an up while released are ignored. (Input scripts are
// stricter: they are checked when they are read.)

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameEngine.h"
#include "engine/input/InputSource.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the last frame, in pixels.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input final : public EngineModule {
public:
    Input();
    explicit Input(std::unique_ptr<InputSource> source);

    // The Input module of the current engine. Missing module: InvalidOperationError.
    static Input& Current();

    bool GetMouseButtonDown(int button) const { return button == 0 && _down; }
    bool GetMouseButtonUp(int button) const { return button == 0 && _up; }
    bool GetMouseButton(int button) const { return button == 0 && _held; }
    glm::vec3 MousePosition() const { return glm::vec3(_pointer, 0.0f); }

    int TouchCount() const { return _touch ? 1 : 0; }
    // Index 0 up to TouchCount() - 1; anything else is InvalidOperationError.
    Touch GetTouch(int index) const;

    bool GetKeyDown(Key key) const;
    bool FocusLost() const { return _signals.focusLost; }

    int ScreenWidth() const { return _screen.x; }
    int ScreenHeight() const { return _screen.y; }
    glm::ivec2 ScreenSize() const { return _screen; }

    InputSource& Source() const { return *_source; }

    void PollInput() override;

private:
    void Apply(const PointerEvent& event);

    std::unique_ptr<InputSource> _source;
    std::vector<PointerEvent> _events;
    FrameSignals _signals;
    glm::ivec2 _screen;

    bool _down = false;
    bool _up = false;
    bool _held = false;
    glm::vec2 _pointer{0.0f};

    // The one finger: present from its down frame to its up frame.
    bool _touch = false;
    bool _touchDown = false;
    bool _touchBegan = false;
    bool _touchEnded = false;
    glm::vec2 _touchPosition{0.0f};
    // Where the finger was at the end of the last frame, for deltaPosition.
    glm::vec2 _touchLastFrame{0.0f};
};

}  // namespace Engine
