// Buttons on the real frame loop: scripted presses through the Input module and the UI module,
// clicks, the pressed look, which button is on top, and when the press belongs to the UI.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiWorld.h"

using Engine::Button;
using Engine::ScriptedInputSource;
using Engine::UiSystem;
using Testing::UiWorld;

namespace {

// What the game's input handling saw on each frame, from inside Update.
struct FrameSeen {
    // One sample per frame, and the defaults stand for a frame in which the UI left the pointer
    // alone.
    bool consumed = false;
    bool down = false;
    bool pressedLook = false;
};

// Samples the state once per Update, so frames[0] is frame 1 of the script and a press scripted
// with Down(2) first shows up at index 1.
class Probe final : public Engine::Component {
public:
    // A Ref rather than a plain pointer, because the probe goes on updating after one test
    // destroys the button.
    Engine::Ref<Button> button;
    std::vector<FrameSeen> frames;

    void Update() override {
        FrameSeen seen;
        seen.consumed = UiSystem::IsPointerConsumed();
        seen.down = Engine::Input::Current().GetMouseButtonDown(0);
        // The Ref is tested first: once the button is destroyed the look counts as not pressed,
        // and IsPressed is not called on a dead object.
        seen.pressedLook = button && button->IsPressed();
        frames.push_back(seen);
    }
};

// The handler lives on a component because OnClick takes a component together with one of its
// methods.
class ClickCounter final : public Engine::Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
};

// The button covers 260..460 x 590..690 on the 720x1280 screen.
constexpr glm::vec2 OnButton{360, 640};
// Same x as OnButton but 290 pixels below the button's lower edge, so only the height decides
// between hit and miss.
constexpr glm::vec2 OffButton{360, 300};

// One button, a counter bound to its click and a probe that records every frame. The script is
// fixed at construction, and nothing runs until a test calls StepFrames, so a test can still
// change the button before frame 1.
struct Scene {
    explicit Scene(ScriptedInputSource script) : ui(std::move(script)) {
        auto& rect = ui.Widget("button", {360, 640}, {200, 100});
        button = &rect.GetGameObject().AddComponent<Button>();
        counter = &ui.world.Create("counter").AddComponent<ClickCounter>();
        // The connection is kept so that a test can disconnect the counter and add it again behind
        // another handler.
        counting = button->OnClick().Add({counter, &ClickCounter::Count});
        probe = &ui.world.Create("probe").AddComponent<Probe>();
        probe->button = button;
    }
    // Returns the whole sequence, so one comparison checks both the values and the number of
    // frames that ran.
    std::vector<bool> Consumed() const {
        std::vector<bool> out;
        for (const FrameSeen& f : probe->frames)
            out.push_back(f.consumed);
        return out;
    }
    std::vector<bool> PressedLook() const {
        std::vector<bool> out;
        for (const FrameSeen& f : probe->frames)
            out.push_back(f.pressedLook);
        return out;
    }

    // Declared first, so it is built before the objects created in its world and destroyed after
    // the connection below. The plain pointers are good only while their objects live in this
    // world.
    UiWorld ui;
    Button* button = nullptr;
    ClickCounter* counter = nullptr;
    Probe* probe = nullptr;
    Engine::Connection counting;
};

// The press decides who owns the pointer until the release, and the release decides whether there
// is a click. With Down(2) and Up(4) on the button, frames 2, 3 and 4 are consumed, the release
// frame included, and frame 5 is free again.
TEST(Button, PressesAndReleasesTurnIntoClicksOnlyOnTheSameInteractableButton) {
    struct Case {
        const char* what;
        // A function rather than a finished source, since each case fills its own script and then
        // moves it into the scene.
        std::function<void(ScriptedInputSource&)> script;
        bool interactable;
        int clicks;
        // Needs exactly six entries to match StepFrames(6); a shorter or longer list fails the
        // comparison.
        std::vector<bool> consumed;  // frames 1 to 6
    };
    const Case cases[] = {
        {"press and release on it",
         [](ScriptedInputSource& s) { s.Down(2, OnButton).Up(4); },
         true,
         1,
         {false, true, true, true, false, false}},
        {"a tap within one frame",
         [](ScriptedInputSource& s) { s.Down(2, OnButton).Up(2); },
         true,
         1,
         {false, true, false, false, false, false}},
        {"press on it, release elsewhere",
         [](ScriptedInputSource& s) { s.Down(2, OnButton).Move(3, OffButton).Up(4); },
         true,
         0,
         {false, true, true, true, false, false}},
        {"press on it, slide off and back, release on it",
         [](ScriptedInputSource& s) {
             // Off the button on frame 3, back on frame 4, released on frame 5: leaving it neither
             // cancels the press nor hands the pointer back to the game.
             s.Down(2, OnButton).Move(3, OffButton).Move(4, OnButton).Up(5);
         },
         true,
         1,
         {false, true, true, true, true, false}},
        {"not interactable",
         [](ScriptedInputSource& s) { s.Down(2, OnButton).Up(4); },
         false,
         0,
         {false, false, false, false, false, false}},
        {"press elsewhere, release on it",
         [](ScriptedInputSource& s) { s.Down(2, OffButton).Move(3, OnButton).Up(4); },
         true,
         0,
         {false, false, false, false, false, false}},
        {"a press elsewhere, then a tap on it",
         [](ScriptedInputSource& s) { s.Down(1, OffButton).Up(2).Down(4, OnButton).Up(5); },
         true,
         1,
         {false, false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedInputSource script;
        c.script(script);
        Scene scene(std::move(script));
        // Set before the first frame, so the press on frame 2 already finds the button not
        // interactable and goes to the game.
        scene.button->SetInteractable(c.interactable);
        scene.ui.world.StepFrames(6);
        EXPECT_EQ(scene.counter->clicks, c.clicks);
        EXPECT_EQ(scene.Consumed(), c.consumed);
    }
}

// The look follows the pointer while ownership does not: with this same script the consumed flags
// stay true from frame 2 to frame 5, but the look drops out on frame 3.
TEST(Button, LooksPressedWhileThePointerIsHeldOnIt) {
    ScriptedInputSource script;
    script.Down(2, OnButton).Move(3, OffButton).Move(4, OnButton).Up(5);
    Scene scene(std::move(script));
    scene.ui.world.StepFrames(6);
    EXPECT_EQ(scene.PressedLook(), (std::vector<bool>{false, true, false, true, false, false}));
    EXPECT_EQ(scene.button->Tint(), scene.button->NormalTint());
    scene.button->SetInteractable(false);
    // The tint answers at once, with no frame stepped after the change.
    EXPECT_EQ(scene.button->Tint(), scene.button->DisabledTint());
}

// The press on frame 2 is cut short after frame 3, and the release comes on frame 5. Frames 4 and
// 5 must still be consumed although no button can take the click any more.
TEST(Button, SwitchedOffOrDestroyedMidPressItDoesNotClickAndThePressStaysTheUis) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        ScriptedInputSource script;
        script.Down(2, OnButton).Up(5);
        Scene scene(std::move(script));
        scene.ui.world.StepFrames(3);
        // Guards the setup: without a press in progress the checks below would prove nothing.
        ASSERT_TRUE(scene.button->IsPressed());
        if (destroy)
            Engine::DestroyImmediate(scene.button->GetGameObject());
        else
            scene.button->SetInteractable(false);
        // From here on scene.button must not be used in the destroyed case, since it is a plain
        // pointer to an object that is gone.
        scene.ui.world.StepFrames(3);
        EXPECT_EQ(scene.counter->clicks, 0);
        // The game never sees the release of a press it did not see begin.
        EXPECT_EQ(scene.Consumed(), (std::vector<bool>{false, true, true, true, true, false}));
        // The module must let go of the button in both cases, not only when the object has died.
        EXPECT_EQ(scene.ui.ui.PressedButton(), nullptr);
    }
}

TEST(Button, TheTopmostInteractableButtonTakesThePress) {
    // Two canvases: the menu (created first, drawn above by its sort order) and the in-game one.
    UiWorld ui;
    auto& menu = ui.world.Create("menu").AddComponent<Engine::Canvas>();
    menu.SetSortOrder(1);
    // The three big buttons share one rectangle, so only drawing order and state can decide
    // between them.
    auto add = [&](const char* name, Engine::Transform& parent) -> Button& {
        auto& rect = ui.Widget(name, {360, 640}, {200, 100}, &parent);
        return rect.GetGameObject().AddComponent<Button>();
    };
    Button& below = add("below", ui.canvas.GetTransform());
    Button& above = add("above", ui.canvas.GetTransform());  // later sibling: drawn over `below`
    Button& menuButton = add("menu button", menu.GetTransform());
    // The position counts from the parent's bottom-left corner: 260 + 50 = 310 and 590 + 50 = 640,
    // the point hit below.
    auto& child = ui.Widget("child", {50, 50}, {20, 20}, &below.GetTransform());
    Button& childButton = child.GetGameObject().AddComponent<Button>();

    EXPECT_EQ(ui.ui.HitTest(OnButton), &menuButton);
    menuButton.SetInteractable(false);
    // A button that is not interactable does not block the ones under it.
    EXPECT_EQ(ui.ui.HitTest(OnButton), &above);
    // A cheat button hidden with its object is not there at all.
    above.GetGameObject().SetActive(false);
    EXPECT_EQ(ui.ui.HitTest(OnButton), &below);
    // The child (300..320 x 630..650, near its parent's corner) is drawn after its parent.
    EXPECT_EQ(ui.ui.HitTest({310, 640}), &childButton);
    // Switching off only the component lets the press through to the parent.
    childButton.SetEnabled(false);
    EXPECT_EQ(ui.ui.HitTest({310, 640}), &below);
    menu.SetEnabled(false);
    // Made interactable again so that the disabled canvas is the only thing keeping the menu
    // button out.
    menuButton.SetInteractable(true);
    EXPECT_EQ(ui.ui.HitTest(OnButton), &below);
    // Edges are half-open: the right edge belongs to whatever is beyond.
    EXPECT_EQ(ui.ui.HitTest({459.9f, 640}), &below);
    EXPECT_EQ(ui.ui.HitTest({460, 640}), nullptr);
}

class Thrower final : public Engine::Component {
public:
    void Throw() { throw std::runtime_error("broken handler"); }
};

// Two full clicks, released on frames 3 and 5, must give two logged errors and still leave all six
// frames run.
TEST(Button, AThrowingClickHandlerIsLoggedAndTheFrameGoesOn) {
    ScriptedInputSource script;
    script.Down(2, OnButton).Up(3).Down(4, OnButton).Up(5);
    Scene scene(std::move(script));
    auto& thrower = scene.ui.world.Create("thrower").AddComponent<Thrower>();
    // The thrower first, then the counter.
    scene.counting.Disconnect();
    // Handlers are added in the order they should run, which is why the counter had to be
    // disconnected first.
    const Engine::Connection throwing = scene.button->OnClick().Add({&thrower, &Thrower::Throw});
    scene.counting = scene.button->OnClick().Add({scene.counter, &ClickCounter::Count});
    scene.ui.world.StepFrames(6);
    EXPECT_EQ(scene.ui.world.Log().Count(Engine::LogLevel::Error), 2u);
    EXPECT_TRUE(scene.ui.world.Log().Contains("button"));
    EXPECT_TRUE(scene.ui.world.Log().Contains("broken handler"));
    // The probe ran on every frame, so the exception did not escape from the frame loop.
    EXPECT_EQ(scene.probe->frames.size(), 6u);
}

// Asking whether the pointer is consumed works without the module and answers no; only Current
// insists on one and throws.
TEST(Button, WithoutAUiModuleNothingIsConsumed) {
    Testing::TestWorld world;
    EXPECT_FALSE(UiSystem::IsPointerConsumed());
    EXPECT_EQ(UiSystem::TryCurrent(), nullptr);
    EXPECT_THROW(UiSystem::Current(), Engine::InvalidOperationError);
}

}  // namespace
