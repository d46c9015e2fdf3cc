// The window's mouse and fingers as the game reads them: synthetic SDL events pushed into SDL's
// queue, read through the real frame loop. SDL's offscreen video driver stands in for a display,
// so the window is real but nothing is shown.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "tests/support/TestWorld.h"

using Engine::Input;
using Engine::SdlInputSource;
using Engine::TouchPhase;

namespace {

// Width and height differ, so swapped axes would show. Quarters and halves of both are exact
// floats (0.25 * 90 = 22.5, 0.25 * 160 = 40), which lets the finger tests compare positions with
// EXPECT_EQ.
constexpr int Width = 90;
constexpr int Height = 160;

// Each test pushes events into SDL's queue, calls Step() to run one frame in which the input
// module polls them, then reads the result from _input. Events pushed before the same Step() share
// a frame, so how a test groups its pushes is part of what it checks.
class SdlInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before SDL_InitSubSystem, which picks the video driver; the last argument
        // overwrites a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no SDL video here: " << SDL_GetError();
        // Set only once the subsystem has started. GoogleTest runs TearDown even after a skip in
        // SetUp, and this flag and the null window tell it what there is to undo.
        _videoStarted = true;
        _window = SDL_CreateWindow("input", 0, 0, Width, Height, SDL_WINDOW_RESIZABLE);
        if (_window == nullptr)
            GTEST_SKIP() << "no window here: " << SDL_GetError();
        _windowId = SDL_GetWindowID(_window);
        _input = &_world.GetEngine().AddModule<Input>(std::make_unique<SdlInputSource>(_windowId));
        // The window's own start-up events (shown, exposed) are not input.
        Step();
    }

    // The window goes before the video subsystem that made it. _window is null if SetUp skipped
    // early or a test destroyed the window itself. _world is a member and so is destroyed after
    // this, which means the source outlives its window.
    void TearDown() override {
        if (_window != nullptr)
            SDL_DestroyWindow(_window);
        if (_videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Step() { _world.StepFrames(1); }

    // Takes SDL's window pixels, counted from the top left. The event carries _windowId as it is
    // at the call, so a test can change that field for a moment to imitate another window.
    void PushButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                    Uint32 mouse = 0) const {
        SDL_Event event{};
        event.button.type = type;
        event.button.windowID = _windowId;
        event.button.which = mouse;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    // The event's button mask stays zero even during a drag, so these tests need the source to
    // remember the press from the button-down event.
    void PushMotion(int x, int y) const {
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = _windowId;
        event.motion.x = x;
        event.motion.y = y;
        Push(event);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as
    // pixels. All fingers share one touch device and differ only by their finger id.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) const {
        SDL_Event event{};
        event.tfinger.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.windowID = _windowId;
        event.tfinger.x = x;
        event.tfinger.y = y;
        Push(event);
    }
    void PushWindow(SDL_WindowEventID what) const {
        SDL_Event event{};
        event.window.type = SDL_WINDOWEVENT;
        event.window.windowID = _windowId;
        event.window.event = what;
        Push(event);
    }
    // SDL copies the event into its queue, so the local may go. A failed ASSERT leaves only this
    // function: the test is marked failed but runs on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // The one touch, which must be there.
    Engine::Touch TheTouch() const {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. With any other count an empty Touch is returned, so the index is never out of
        // range.
        EXPECT_EQ(_input->TouchCount(), 1);
        return _input->TouchCount() == 1 ? _input->GetTouch(0) : Engine::Touch{};
    }

    Testing::TestWorld _world;
    bool _videoStarted = false;
    SDL_Window* _window = nullptr;
    Uint32 _windowId = 0;
    // Not owned: it points to the module added to the engine of _world.
    Input* _input = nullptr;
};

// SDL counts window pixels from the top left; the game counts from the bottom left, at the
// centre of the pixel.
glm::vec2 Screen(int x, int y) {
    // For example, window pixel (10, 20) becomes (10.5, 160 - 20.5) = (10.5, 139.5).
    return {static_cast<float>(x) + 0.5f,
            static_cast<float>(Height) - (static_cast<float>(y) + 0.5f)};
}

TEST_F(SdlInputSourceTest, TheWindowsDrawableIsTheScreen) {
    EXPECT_EQ(_input->ScreenSize(), glm::ivec2(Width, Height));
}

// Follows one touch through its phases, a frame for each: Began, Moved, Stationary, Ended, then
// gone.
TEST_F(SdlInputSourceTest, ALeftButtonDragIsThePrimaryButtonWithOneTouchAtThePointer) {
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    Step();
    EXPECT_TRUE(_input->GetMouseButtonDown(0));
    EXPECT_TRUE(_input->GetMouseButton(0));
    EXPECT_EQ(glm::vec2(_input->MousePosition()), Screen(10, 20));
    EXPECT_EQ(TheTouch().phase, TouchPhase::Began);
    EXPECT_EQ(TheTouch().position, Screen(10, 20));

    PushMotion(30, 60);
    Step();
    EXPECT_FALSE(_input->GetMouseButtonDown(0));
    EXPECT_TRUE(_input->GetMouseButton(0));
    EXPECT_EQ(TheTouch().phase, TouchPhase::Moved);
    EXPECT_EQ(TheTouch().position, Screen(30, 60));
    // The aiming rules read this: a drag down the window is a move down the screen.
    EXPECT_EQ(TheTouch().deltaPosition, glm::vec2(20.0f, -40.0f));

    // A frame without events keeps the touch alive, as the button is still held.
    Step();
    EXPECT_EQ(TheTouch().phase, TouchPhase::Stationary);

    // The release comes at a new place with no motion event before it, so the touch's last
    // position has to be taken from the release itself.
    PushButton(SDL_MOUSEBUTTONUP, 40, 70);
    Step();
    EXPECT_TRUE(_input->GetMouseButtonUp(0));
    EXPECT_FALSE(_input->GetMouseButton(0));
    EXPECT_EQ(TheTouch().phase, TouchPhase::Ended);
    EXPECT_EQ(TheTouch().position, Screen(40, 70));

    // The ended touch and the button-up are reported for one frame only.
    Step();
    EXPECT_EQ(_input->TouchCount(), 0);
    EXPECT_FALSE(_input->GetMouseButtonUp(0));
}

TEST_F(SdlInputSourceTest, AMouseMoveWithTheButtonUpOnlyMovesThePointer) {
    PushMotion(50, 100);
    Step();
    EXPECT_EQ(glm::vec2(_input->MousePosition()), Screen(50, 100));
    EXPECT_FALSE(_input->GetMouseButton(0));
    EXPECT_EQ(_input->TouchCount(), 0);
}

TEST_F(SdlInputSourceTest, PressesThatAreNotThePrimaryButtonAreIgnored) {
    struct Case {
        const char* what;
        Uint8 button;
        Uint32 mouse;
        bool otherWindow;
    };
    const Case cases[] = {
        {"the right button", SDL_BUTTON_RIGHT, 0, false},
        {"the middle button", SDL_BUTTON_MIDDLE, 0, false},
        // SDL's own copy of a finger as a mouse: the finger reports itself.
        {"a mouse made up from a finger", SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, false},
        {"a press in another window", SDL_BUTTON_LEFT, 0, true},
    };
    // No release is needed between cases: an ignored press leaves nothing held, so each case
    // starts from the same state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Uint32 ours = _windowId;
        // An id that is not our window's. The real one is put back before Step(), as the other
        // helpers and cases use it too.
        if (c.otherWindow)
            _windowId = ours + 1000;
        PushButton(SDL_MOUSEBUTTONDOWN, 10, 20, c.button, c.mouse);
        _windowId = ours;
        Step();
        EXPECT_FALSE(_input->GetMouseButtonDown(0));
        EXPECT_FALSE(_input->GetMouseButton(0));
        EXPECT_EQ(_input->TouchCount(), 0);
    }
}

// The limits are the screen's outer edges, not the centres of its last pixels. Window (-50, 400)
// maps to (-49.5, -240.5) and is held at (0, 0); (500, -30) maps to (500.5, 189.5) and is held at
// (90, 160).
TEST_F(SdlInputSourceTest, ADragOutOfTheWindowIsHeldAtItsEdge) {
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    PushMotion(-50, 400);
    Step();
    EXPECT_EQ(TheTouch().position, glm::vec2(0.0f, 0.0f));
    PushMotion(500, -30);
    Step();
    EXPECT_EQ(TheTouch().position, glm::vec2(Width, Height));
}

// Finger fractions scale straight to the screen, without the half pixel a mouse position gets.
// Only y is turned over: (0.25, 0.75) becomes (22.5, (1 - 0.75) * 160) = (22.5, 40).
TEST_F(SdlInputSourceTest, AFingerIsThePrimaryButtonAndTheTouch) {
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    Step();
    EXPECT_TRUE(_input->GetMouseButtonDown(0));
    EXPECT_EQ(TheTouch().phase, TouchPhase::Began);
    EXPECT_EQ(TheTouch().position, glm::vec2(0.25f * Width, 0.25f * Height));

    PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Step();
    EXPECT_EQ(TheTouch().phase, TouchPhase::Moved);
    EXPECT_EQ(TheTouch().position, glm::vec2(0.5f * Width, 0.5f * Height));
    EXPECT_EQ(glm::vec2(_input->MousePosition()), glm::vec2(0.5f * Width, 0.5f * Height));

    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    Step();
    EXPECT_TRUE(_input->GetMouseButtonUp(0));
    EXPECT_EQ(TheTouch().phase, TouchPhase::Ended);
    EXPECT_EQ(TheTouch().position, glm::vec2(0.5f * Width, 0.75f * Height));
}

TEST_F(SdlInputSourceTest, TheFirstFingerDownOwnsThePressUntilItComesUp) {
    PushFinger(SDL_FINGERDOWN, 1, 0.25f, 0.25f);
    Step();
    const glm::vec2 first = TheTouch().position;

    // A second finger, and the mouse, neither move nor release the first finger's press.
    PushFinger(SDL_FINGERDOWN, 2, 0.75f, 0.75f);
    // All of these reach the source in one frame. The mouse's release and the second finger's are
    // the risky ones: taken without asking who owns the press, either would end the first finger's
    // touch.
    PushFinger(SDL_FINGERMOTION, 2, 0.5f, 0.5f);
    PushMotion(80, 150);
    PushButton(SDL_MOUSEBUTTONDOWN, 80, 150);
    PushButton(SDL_MOUSEBUTTONUP, 80, 150);
    PushFinger(SDL_FINGERUP, 2, 0.5f, 0.5f);
    Step();
    EXPECT_TRUE(_input->GetMouseButton(0));
    EXPECT_FALSE(_input->GetMouseButtonUp(0));
    EXPECT_EQ(TheTouch().position, first);
    EXPECT_EQ(glm::vec2(_input->MousePosition()), first);

    PushFinger(SDL_FINGERUP, 1, 0.25f, 0.25f);
    Step();
    EXPECT_TRUE(_input->GetMouseButtonUp(0));

    // Free again: the next finger gets the press.
    PushFinger(SDL_FINGERDOWN, 2, 0.75f, 0.75f);
    Step();
    EXPECT_TRUE(_input->GetMouseButtonDown(0));
}

TEST_F(SdlInputSourceTest, AResizedWindowIsTheNewScreen) {
    SDL_SetWindowSize(_window, 120, 200);
    Step();
    EXPECT_EQ(_input->ScreenSize(), glm::ivec2(120, 200));

    // Positions are counted on the new screen at once.
    PushButton(SDL_MOUSEBUTTONDOWN, 0, 0);
    Step();
    EXPECT_EQ(TheTouch().position, glm::vec2(0.5f, 199.5f));
}

TEST_F(SdlInputSourceTest, AWindowThatIsGoneLeavesTheLastScreen) {
    SDL_SetWindowSize(_window, 120, 200);
    Step();
    SDL_DestroyWindow(_window);
    // Keeps TearDown from destroying the window a second time.
    _window = nullptr;
    Step();
    EXPECT_EQ(_input->ScreenSize(), glm::ivec2(120, 200));
}

TEST_F(SdlInputSourceTest, LosingTheFocusReleasesAPress) {
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    PushMotion(30, 40);
    Step();
    // This event carries no position, so the release is reported where the pointer was last seen,
    // at window pixel (30, 40).
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_TRUE(_input->GetMouseButtonUp(0));
    EXPECT_FALSE(_input->GetMouseButton(0));
    EXPECT_EQ(TheTouch().position, Screen(30, 40));

    // The release that arrives late changes nothing; the next press is a fresh one.
    PushButton(SDL_MOUSEBUTTONUP, 30, 40);
    Step();
    EXPECT_FALSE(_input->GetMouseButtonUp(0));
    PushButton(SDL_MOUSEBUTTONDOWN, 30, 40);
    Step();
    EXPECT_TRUE(_input->GetMouseButtonDown(0));
}

TEST_F(SdlInputSourceTest, EscapeAndF11AreKeysForOneFrameAndTheFocusLossIsReported) {
    // The repeat value is nonzero for the events SDL sends while a key is held down, and zero for
    // the first press.
    const auto key = [this](SDL_Keycode code, Uint8 repeat) {
        SDL_Event event{};
        event.key.type = SDL_KEYDOWN;
        event.key.windowID = _windowId;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat;
        event.key.keysym.sym = code;
        Push(event);
    };
    key(SDLK_ESCAPE, 0);
    key(SDLK_a, 0);
    Step();
    EXPECT_TRUE(_input->GetKeyDown(Engine::Key::Escape));
    EXPECT_FALSE(_input->GetKeyDown(Engine::Key::F11)) << "other keys are not the game's";
    EXPECT_FALSE(_input->FocusLost());
    // A held key's repeats are no new presses.
    key(SDLK_ESCAPE, 1);
    key(SDLK_F11, 0);
    Step();
    // Covers two rules at once: the first press has lasted its one frame, and the repeat did not
    // renew it.
    EXPECT_FALSE(_input->GetKeyDown(Engine::Key::Escape));
    EXPECT_TRUE(_input->GetKeyDown(Engine::Key::F11));
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_TRUE(_input->FocusLost());
    Step();
    EXPECT_FALSE(_input->FocusLost()) << "one frame only";
}

TEST_F(SdlInputSourceTest, ClosingTheWindowOrQuittingRequestsAQuit) {
    for (const bool close : {true, false}) {
        // Step() is not called in this test, so the module's own source does not poll the queue
        // these events go into.
        SCOPED_TRACE(close ? "the window closed" : "SDL quit");
        // A fresh source each time, read directly: the request stays set once made.
        SdlInputSource source(_windowId);
        std::vector<Engine::PointerEvent> events;
        // In the second round this also shows that the first round's close event was used up and
        // that the request belongs to one source, not to all.
        source.Poll(1, events);
        EXPECT_FALSE(source.QuitRequested());
        if (close) {
            PushWindow(SDL_WINDOWEVENT_CLOSE);
        } else {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
        }
        source.Poll(2, events);
        EXPECT_TRUE(source.QuitRequested());
        // No new event is queued for this poll, so the request must come from what the source
        // remembers.
        source.Poll(3, events);
        EXPECT_TRUE(source.QuitRequested());
        // Neither way of quitting may show up as a pointer event in any of the three polls.
        EXPECT_TRUE(events.empty());
    }
}

}  // namespace
