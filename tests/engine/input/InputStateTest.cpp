// The per-frame pointer and touch state the game reads, driven by scripts through the real frame
// loop.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/TestWorld.h"

using Engine::Input;
using Engine::ScriptedInputSource;
using Engine::TouchPhase;
using Testing::TestWorld;

namespace {

// What one frame looked like from inside Update.
struct Seen {
    // True only on the frame of the press, and likewise up on the frame of the release. A press
    // and release within one frame set both and leave held false.
    bool down = false;
    bool up = false;
    bool held = false;
    glm::vec2 pointer{0.0f};
    int touches = 0;
    // This and the two fields below keep their defaults when there is no touch, and ExpectFrame
    // does not compare them then.
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 touchPosition{0.0f};
    glm::vec2 delta{0.0f};
};

// Adds one entry per Update, so frames[i] holds what the game saw on frame i + 1.
class InputRecorder final : public Engine::Component {
public:
    std::vector<Seen> frames;

    void Update() override {
        const Input& input = Input::Current();
        Seen seen;
        seen.down = input.GetMouseButtonDown(0);
        seen.up = input.GetMouseButtonUp(0);
        seen.held = input.GetMouseButton(0);
        seen.pointer = glm::vec2(input.MousePosition());
        // Checked here because the conversion to vec2 above drops z.
        EXPECT_EQ(input.MousePosition().z, 0.0f);
        seen.touches = input.TouchCount();
        // GetTouch throws for an index past the touches there are, so the count is asked first.
        if (seen.touches > 0) {
            const Engine::Touch touch = input.GetTouch(0);
            seen.phase = touch.phase;
            seen.touchPosition = touch.position;
            seen.delta = touch.deltaPosition;
        }
        frames.push_back(seen);
    }
};

// Runs `frames` frames with the script installed and returns what Update saw on each.
std::vector<Seen> Play(ScriptedInputSource script, int frames) {
    TestWorld world;
    // Installed before the first frame runs, because the recorder's Update calls Input::Current(),
    // which throws without the module.
    world.GetEngine().AddModule<Input>(std::make_unique<ScriptedInputSource>(std::move(script)));
    auto& recorder = world.Create("recorder").AddComponent<InputRecorder>();
    world.StepFrames(frames);
    // Returned as a copy, made before the world that owns the recorder is destroyed at the end of
    // this function.
    return recorder.frames;
}

// Turns the phase into text so that a failed comparison prints a readable name.
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
    }
    return "?";
}

// Compares the pointer on each frame, but the touch fields only when a touch is expected.
void ExpectFrame(const Seen& actual, const Seen& expected) {
    EXPECT_EQ(actual.down, expected.down);
    EXPECT_EQ(actual.up, expected.up);
    EXPECT_EQ(actual.held, expected.held);
    EXPECT_EQ(actual.pointer, expected.pointer);
    // A wrong count leaves this function only; the caller goes on with its next frame.
    ASSERT_EQ(actual.touches, expected.touches);
    if (expected.touches > 0) {
        EXPECT_STREQ(PhaseName(actual.phase), PhaseName(expected.phase));
        EXPECT_EQ(actual.touchPosition, expected.touchPosition);
        EXPECT_EQ(actual.delta, expected.delta);
    }
}

// The up on frame 6 carries its own position, so it moves the pointer as well: from 110, 230 to
// 120, 240 gives a delta of 10, 10 together with Ended. The touch is still counted on that frame
// and gone on the next, while the pointer stays where it was released.
TEST(InputState, FollowsAPressFrameByFrame) {
    ScriptedInputSource script;
    script.Down(2, {100, 200})
        .Move(3, {110, 200})
        .Move(4, {110, 230})
        .Move(5, {110, 230})  // moved to where it already was: no movement
        .Up(6, {120, 240});

    const TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, S = TouchPhase::Stationary,
                     E = TouchPhase::Ended;
    // down, up, held, pointer, touches, phase, touch position, delta
    const Seen expected[] = {
        {false, false, false, {0, 0}, 0, B, {}, {}},                   // 1: nothing yet
        {true, false, true, {100, 200}, 1, B, {100, 200}, {0, 0}},     // 2: down
        {false, false, true, {110, 200}, 1, M, {110, 200}, {10, 0}},   // 3
        {false, false, true, {110, 230}, 1, M, {110, 230}, {0, 30}},   // 4
        {false, false, true, {110, 230}, 1, S, {110, 230}, {0, 0}},    // 5
        {false, true, false, {120, 240}, 1, E, {120, 240}, {10, 10}},  // 6: up
        {false, false, false, {120, 240}, 0, B, {}, {}},               // 7: pointer stays
        {false, false, false, {120, 240}, 0, B, {}, {}},               // 8
    };
    const std::vector<Seen> seen = Play(std::move(script), 8);
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        ExpectFrame(seen[i], expected[i]);
    }
}

// Nothing happens in the script between frames 2 and 7, so frames 3 to 6 test what Input keeps by
// itself. Held is already false on the frame of the up, yet the touch counts through frame 7 so
// that its end can be seen.
TEST(InputState, HeldStaysAndDownUpLastOneFrameWithoutEvents) {
    ScriptedInputSource script;
    script.Down(2, {50, 60}).Up(7);
    const std::vector<Seen> seen = Play(std::move(script), 9);
    for (int frame = 1; frame <= 9; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const Seen& s = seen[frame - 1];
        EXPECT_EQ(s.down, frame == 2);
        EXPECT_EQ(s.up, frame == 7);
        EXPECT_EQ(s.held, frame >= 2 && frame < 7);
        EXPECT_EQ(s.touches, frame >= 2 && frame <= 7 ? 1 : 0);
        if (frame > 2 && frame < 7) {
            EXPECT_STREQ(PhaseName(s.phase), "Stationary");
            EXPECT_EQ(s.delta, glm::vec2(0.0f));
        }
    }
    // An up without a position happens where the pointer is.
    EXPECT_EQ(seen[6].pointer, glm::vec2(50, 60));
}

// With no earlier frame to measure from, the delta runs from the press: 10, 20 to 15, 25 gives 5,
// 5. The touch goes straight to Ended, so Began is not seen on such a frame. Frames 4 and 6 check
// that neither down nor up lingers.
TEST(InputState, PressAndReleaseInOneFrameReportBoth) {
    ScriptedInputSource script;
    script.Down(3, {10, 20}).Move(3, {15, 25}).Up(3).Down(5, {30, 40}).Up(5, {31, 41});
    const std::vector<Seen> seen = Play(std::move(script), 6);

    ExpectFrame(seen[2], {true, true, false, {15, 25}, 1, TouchPhase::Ended, {15, 25}, {5, 5}});
    ExpectFrame(seen[3], {false, false, false, {15, 25}, 0, TouchPhase::Began, {}, {}});
    ExpectFrame(seen[4], {true, true, false, {31, 41}, 1, TouchPhase::Ended, {31, 41}, {1, 1}});
    ExpectFrame(seen[5], {false, false, false, {31, 41}, 0, TouchPhase::Began, {}, {}});
}

// Frame 4 ends one touch and begins another, and only the new one is reported, with down, up and
// held all true. Its delta is zero, not the jump of 280, 280 from the release to the new press.
// Movement is measured from the new position on, giving 5, 0 on frame 5.
TEST(InputState, ReleaseAndPressAgainInOneFrameStartsANewTouch) {
    ScriptedInputSource script;
    script.Down(2, {10, 10}).Up(4, {20, 20}).Down(4, {300, 300}).Move(5, {305, 300});
    const std::vector<Seen> seen = Play(std::move(script), 5);
    ExpectFrame(seen[3], {true, true, true, {300, 300}, 1, TouchPhase::Began, {300, 300}, {0, 0}});
    ExpectFrame(seen[4],
                {false, false, true, {305, 300}, 1, TouchPhase::Moved, {305, 300}, {5, 0}});
}

// The flag given to the down covers the whole press: the move and the up do not repeat it and
// still report no touch. The button and the pointer work as they do for a finger.
TEST(InputState, MousePressReportsNoTouch) {
    ScriptedInputSource script;
    script.Down(1, {5, 6}, /*touch=*/false).Move(2, {7, 8}).Up(3);
    const std::vector<Seen> seen = Play(std::move(script), 3);
    ExpectFrame(seen[0], {true, false, true, {5, 6}, 0, {}, {}, {}});
    ExpectFrame(seen[1], {false, false, true, {7, 8}, 0, {}, {}, {}});
    ExpectFrame(seen[2], {false, true, false, {7, 8}, 0, {}, {}, {}});
}

TEST(InputState, SpreadMoveArrivesInEqualSteps) {
    ScriptedInputSource script;
    // The way from 100, 100 to 200, 500 is 100 by 400, so four steps move 25, 100 each on frames 2
    // to 5. The up shares frame 5 with the last step and adds no movement, so that frame keeps the
    // same delta.
    script.Down(1, {100, 100}).Move(2, {200, 500}, 4).Up(5);
    const std::vector<Seen> seen = Play(std::move(script), 6);
    const glm::vec2 along[] = {{125, 200}, {150, 300}, {175, 400}, {200, 500}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i + 2);
        EXPECT_EQ(seen[i + 1].touchPosition, along[i]);
        EXPECT_EQ(seen[i + 1].delta, glm::vec2(25, 100));
    }
    EXPECT_TRUE(seen[4].up);
    EXPECT_EQ(seen[4].pointer, glm::vec2(200, 500));
}

TEST(InputState, ActionsOfFramesAlreadyRunArriveTogether) {
    // A source installed after frames have run delivers what it missed in order, so the press
    // still pairs up instead of leaving a stuck button.
    TestWorld world;
    // Frames 1 to 4 pass without the source, so the down on 2 and the up on 3 are both overdue
    // when frame 5 runs. They arrive there together, showing down and up but not held. The press
    // on frame 6 then comes on its own frame.
    world.StepFrames(4);
    ScriptedInputSource script;
    script.Down(2, {1, 2}).Up(3).Down(6, {3, 4});
    auto& input = world.GetEngine().AddModule<Input>(std::make_unique<ScriptedInputSource>(script));
    world.StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    world.StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    // The cast relies on the source installed above being a ScriptedInputSource. It is finished
    // once its last action is delivered, even though the button is still held.
    EXPECT_TRUE(static_cast<const ScriptedInputSource&>(input.Source()).Finished());
}

TEST(InputState, OnlyThePrimaryButtonExists) {
    ScriptedInputSource script;
    script.Down(1, {1, 1});
    TestWorld world;
    auto& input = world.GetEngine().AddModule<Input>(std::make_unique<ScriptedInputSource>(script));
    world.StepFrames(1);
    // Button 0 goes down on this very frame, so false here shows that other numbers, negative ones
    // included, are told apart from it. They are answered quietly, whereas a touch index past the
    // count throws.
    for (int button : {1, 2, -1}) {
        EXPECT_FALSE(input.GetMouseButtonDown(button));
        EXPECT_FALSE(input.GetMouseButton(button));
    }
    EXPECT_THROW(input.GetTouch(1), Engine::InvalidOperationError);
    world.StepFrames(1);  // the touch stays while held
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST(InputState, ScreenSizeComesFromTheSource) {
    {
        TestWorld world;
        // Without a source of its own the module reports 720 by 1280, the same size a script uses
        // by default.
        auto& standard = world.GetEngine().AddModule<Input>();
        EXPECT_EQ(standard.ScreenWidth(), 720);
        EXPECT_EQ(standard.ScreenHeight(), 1280);
        EXPECT_EQ(&Input::Current(), &standard);
    }
    TestWorld world;
    auto& wide = world.GetEngine().AddModule<Input>(
        std::make_unique<ScriptedInputSource>(glm::ivec2(1920, 1080)));
    EXPECT_EQ(wide.ScreenWidth(), 1920);
    EXPECT_EQ(wide.ScreenHeight(), 1080);
}

// Also fails if an Input from an earlier test's world could still be reached, since Current()
// would then return instead of throwing.
TEST(InputState, CurrentWithoutTheModuleSaysHowToAddIt) {
    TestWorld world;
    try {
        Input::Current();
        FAIL() << "expected InvalidOperationError";
    } catch (const Engine::InvalidOperationError& error) {
        EXPECT_NE(std::string(error.what()).find("AddModule<Engine::Input>"), std::string::npos);
    }
}

}  // namespace
