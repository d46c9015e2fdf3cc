// Reading input scripts: the format, and a clear ContentError for every kind of bad script.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Errors.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/TestWorld.h"

using Engine::PointerAction;
using Engine::ScriptedInputSource;
using Testing::TempDir;

namespace {

// Builds ScriptedInputSource three ways, with Load from a file, Parse from a JSON value and Down,
// Move and Up calls in code, and checks the actions or the error that results. Bad JSON has to
// give a ContentError carrying the file, a JSON pointer and a message, while a bad call gives
// InvalidOperationError. One test also installs a script in Input and steps a world to see its
// keys arrive. This first test expects seven events from five actions, because a move with steps
// is stored as one event per frame.
TEST(InputScript, ReadsAFile) {
    TempDir dir;
    // The move with 3 steps goes from y 900 to 600, so it gives 800, 700 and 600 on frames 12, 13
    // and 14. The up shares frame 14 with the last step and, having no position, takes 540, 600
    // from it. The second press lies on the screen's edges, which count as inside, and its up
    // inherits touch false from the down. A comment member is accepted both in the script and in
    // an action.
    const auto file = dir.Write("throw.json", R"({
        "comment": "aim down and let go",
        "screen": [1080, 1920],
        "actions": [
            {"frame": 10, "action": "down", "x": 540, "y": 900},
            {"frame": 12, "action": "move", "x": 540, "y": 600, "steps": 3},
            {"frame": 14, "action": "up", "comment": "where the finger is"},
            {"frame": 20, "action": "down", "x": 0, "y": 1920, "touch": false},
            {"frame": 20, "action": "up", "x": 1080, "y": 0}
        ]})");
    const ScriptedInputSource script = ScriptedInputSource::Load(file);

    EXPECT_EQ(script.ScreenSize(), glm::ivec2(1080, 1920));
    struct Expected {
        std::int64_t frame;
        PointerAction action;
        glm::vec2 position;
        bool touch;
    };
    const Expected expected[] = {
        {10, PointerAction::Down, {540, 900}, true}, {12, PointerAction::Move, {540, 800}, true},
        {13, PointerAction::Move, {540, 700}, true}, {14, PointerAction::Move, {540, 600}, true},
        {14, PointerAction::Up, {540, 600}, true},   {20, PointerAction::Down, {0, 1920}, false},
        {20, PointerAction::Up, {1080, 0}, false},
    };
    // Stops the test on a wrong count, since the loop below indexes Actions() by the size of the
    // expected table.
    ASSERT_EQ(script.Actions().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(testing::Message() << "action " << i);
        const auto& a = script.Actions()[i];
        EXPECT_EQ(a.frame, expected[i].frame);
        EXPECT_EQ(a.event.action, expected[i].action);
        EXPECT_EQ(a.event.position, expected[i].position);
        EXPECT_EQ(a.event.touch, expected[i].touch);
    }
    EXPECT_EQ(script.LastFrame(), 20);
}

// The screen passed to Parse applies when the script names none: x 1000 fits a width of 1280.
// Without that argument the default screen is 720 wide, so the same JSON is refused.
TEST(InputScript, WithoutAScreenUsesTheRunsScreen) {
    const auto script = ScriptedInputSource::Parse(
        nlohmann::json::parse(
            R"({"actions": [{"frame": 1, "action": "down", "x": 1000, "y": 5}]})"),
        "wide.json", {1280, 720});
    EXPECT_EQ(script.ScreenSize(), glm::ivec2(1280, 720));
    // The same point is off a portrait screen.
    EXPECT_THROW(ScriptedInputSource::Parse(
                     nlohmann::json::parse(
                         R"({"actions": [{"frame": 1, "action": "down", "x": 1000, "y": 5}]})"),
                     "tall.json"),
                 Engine::ContentError);
}

// The cases cover the JSON itself, then the screen, frames, positions, the pairing of down and up,
// and keys. Frames may repeat but not go back: after frame 6 the next action may be on 6, not 4. A
// spread move holds its frames too: starting on 2 with 5 steps it fills 2 to 6, so an up on 5 is
// refused.
TEST(InputScript, EveryFaultNamesTheFileAndTheAction) {
    struct Case {
        const char* what;
        const char* text;
        // Empty means the document as a whole, used when the text does not parse or is not an
        // object. A missing member is named by the path it would have had, such as
        // /actions/0/frame. A fault in the order of down, move and up points at the action instead
        // of one of its members.
        const char* pointer;
        // Only a fragment is compared, so the rest of the wording can change without breaking the
        // case.
        const char* says;  // a piece of the message
    };
    // Actions in the cases refer to a default 720x1280 screen unless the script names one.
    const Case cases[] = {
        {"not JSON", R"({"actions": [)", "", "valid JSON"},
        {"not an object", R"([])", "", "an input script"},
        {"no actions", R"({})", "/actions", "missing"},
        {"actions not a list", R"({"actions": {}})", "/actions", "an array"},
        {"unknown member", R"({"actions": [], "action": []})", "/action", "no member \"action\""},
        {"screen of one side", R"({"screen": [720], "actions": []})", "/screen", "[width, height]"},
        {"screen of no width", R"({"screen": [0, 1280], "actions": []})", "/screen/0", "from 1"},
        {"action not an object", R"({"actions": [3]})", "/actions/0", "an action"},
        {"no frame", R"({"actions": [{"action": "down", "x": 1, "y": 1}]})", "/actions/0/frame",
         "missing"},
        {"frame 0", R"({"actions": [{"frame": 0, "action": "down", "x": 1, "y": 1}]})",
         "/actions/0/frame", "from 1"},
        {"fractional frame", R"({"actions": [{"frame": 1.5, "action": "down", "x": 1, "y": 1}]})",
         "/actions/0/frame", "an integer"},
        {"frames going back",
         R"({"actions": [{"frame": 5, "action": "down", "x": 1, "y": 1},
                         {"frame": 6, "action": "move", "x": 2, "y": 1},
                         {"frame": 4, "action": "up"}]})",
         "/actions/2/frame", "a frame from 6 on"},
        {"frame inside a spread move",
         R"({"actions": [{"frame": 1, "action": "down", "x": 1, "y": 1},
                         {"frame": 2, "action": "move", "x": 50, "y": 1, "steps": 5},
                         {"frame": 5, "action": "up"}]})",
         "/actions/2/frame", "spread up to frame 6"},
        {"unknown action", R"({"actions": [{"frame": 1, "action": "press", "x": 1, "y": 1}]})",
         "/actions/0/action", "\"down\", \"move\", \"up\""},
        {"down without x", R"({"actions": [{"frame": 1, "action": "down", "y": 1}]})",
         "/actions/0/x", "missing"},
        {"x off the screen", R"({"actions": [{"frame": 1, "action": "down", "x": 721, "y": 1}]})",
         "/actions/0/x", "from 0 to 720"},
        {"y below the screen", R"({"actions": [{"frame": 1, "action": "down", "x": 1, "y": -1}]})",
         "/actions/0/y", "from 0 to 1280"},
        {"x off the script's screen",
         R"({"screen": [100, 100], "actions": [{"frame": 1, "action": "down", "x": 150, "y": 1}]})",
         "/actions/0/x", "from 0 to 100"},
        {"coordinate not a number",
         R"({"actions": [{"frame": 1, "action": "down", "x": "left", "y": 1}]})", "/actions/0/x",
         "a number"},
        {"move without a down", R"({"actions": [{"frame": 1, "action": "move", "x": 1, "y": 1}]})",
         "/actions/0", "a \"down\" before this \"move\""},
        {"up without a down", R"({"actions": [{"frame": 1, "action": "up"}]})", "/actions/0",
         "a \"down\" before this \"up\""},
        {"down while down",
         R"({"actions": [{"frame": 1, "action": "down", "x": 1, "y": 1},
                         {"frame": 2, "action": "down", "x": 1, "y": 1}]})",
         "/actions/1", "went down at frame 1"},
        {"move after the up",
         R"({"actions": [{"frame": 1, "action": "down", "x": 1, "y": 1},
                         {"frame": 2, "action": "up"},
                         {"frame": 3, "action": "move", "x": 1, "y": 1}]})",
         "/actions/2", "the pointer is up"},
        {"up with x only",
         R"({"actions": [{"frame": 1, "action": "down", "x": 1, "y": 1},
                         {"frame": 2, "action": "up", "x": 4}]})",
         "/actions/1", "or neither"},
        {"touch on a move",
         R"({"actions": [{"frame": 1, "action": "down", "x": 1, "y": 1},
                         {"frame": 2, "action": "move", "x": 1, "y": 1, "touch": false}]})",
         "/actions/1/touch", "belongs to the \"down\""},
        {"touch not a boolean",
         R"({"actions": [{"frame": 1, "action": "down", "x": 1, "y": 1, "touch": 1}]})",
         "/actions/0/touch", "true or false"},
        {"steps on a down",
         R"({"actions": [{"frame": 1, "action": "down", "x": 1, "y": 1, "steps": 2}]})",
         "/actions/0/steps", "only a \"move\""},
        {"no steps",
         R"({"actions": [{"frame": 1, "action": "down", "x": 1, "y": 1},
                         {"frame": 2, "action": "move", "x": 1, "y": 1, "steps": 0}]})",
         "/actions/1/steps", "from 1"},
        {"number too large", R"({"actions": [{"frame": 1, "action": "down", "x": 1e999, "y": 1}]})",
         "/actions/0/x", "a number in range, found 1e999"},
        {"member given twice",
         R"({"actions": [{"frame": 1, "frame": 2, "action": "down", "x": 1, "y": 1}]})",
         "/actions/0/frame", "given twice"},
        {"key without its key", R"({"actions": [{"frame": 1, "action": "key"}]})", "/actions/0/key",
         "missing"},
        {"a key the game has not", R"({"actions": [{"frame": 1, "action": "key", "key": "F1"}]})",
         "/actions/0/key", "\"Escape\", \"F11\""},
        {"a key with a position",
         R"({"actions": [{"frame": 1, "action": "key", "key": "Escape", "x": 1}]})", "/actions/0/x",
         "a key has"},
        {"a focus loss going back",
         R"({"actions": [{"frame": 5, "action": "key", "key": "F11"},
                         {"frame": 4, "action": "focus-lost"}]})",
         "/actions/1/frame", "a frame from 5 on"},
        {"misspelt member",
         R"({"actions": [{"fram": 1, "frame": 1, "action": "down", "x": 1, "y": 1}]})",
         "/actions/0/fram", "no member \"fram\""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir.Write("script.json", c.text);
        try {
            ScriptedInputSource::Load(file);
            // Records the failure without leaving the loop, so the remaining cases still run; FAIL
            // would end the test here.
            ADD_FAILURE() << "expected a ContentError";
        } catch (const Engine::ContentError& error) {
            // The error carries the whole path given to Load, not just the file name.
            EXPECT_EQ(error.File(), file.string());
            EXPECT_EQ(error.Pointer(), c.pointer);
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

// Key presses and focus losses show for one frame only: Escape and the focus loss share frame 3
// and are both gone on frame 4. They need no pointer press around them, as F11 on frame 6 comes
// after the up. The script also shows that a key between a down and its up does not disturb that
// pair.
TEST(InputScript, KeysAndFocusLossesArriveOnTheirFramesPressedOrNot) {
    const auto script = ScriptedInputSource::Parse(nlohmann::json::parse(R"({"actions": [
        {"frame": 2, "action": "down", "x": 1, "y": 1},
        {"frame": 3, "action": "key", "key": "Escape"},
        {"frame": 3, "action": "focus-lost"},
        {"frame": 4, "action": "up"},
        {"frame": 6, "action": "key", "key": "F11"}]})"),
                                                   "keys.json");
    Testing::TestWorld world;
    // The module gets its own copy of the script, so the local one can still be asked for its last
    // frame at the end.
    auto& input =
        world.GetEngine().AddModule<Engine::Input>(std::make_unique<ScriptedInputSource>(script));
    std::string seen;
    for (int frame = 1; frame <= 7; ++frame) {
        // Input is read after the frame has run, and the first step is frame 1, so the loop
        // counter matches the script's frame numbers.
        world.StepFrames(1);
        // Builds one string for the whole run, each frame's number followed by E, F and L in that
        // order for what was seen. A press on the wrong frame, or one that lasts too long, then
        // shows up in a single comparison.
        seen += std::to_string(frame) + (input.GetKeyDown(Engine::Key::Escape) ? "E" : "") +
                (input.GetKeyDown(Engine::Key::F11) ? "F" : "") + (input.FocusLost() ? "L" : "") +
                " ";
    }
    EXPECT_EQ(seen, "1 2 3EL 4 5 6F 7 ");
    // The last frame counts key actions too: the pointer's last action is on frame 4, the F11
    // press on 6.
    EXPECT_EQ(script.LastFrame(), 6);
}

// A file that cannot be opened is reported as a ContentError like a malformed one, so a caller of
// Load can handle both in the same place.
TEST(InputScript, AMissingFileIsNamed) {
    TempDir dir;
    try {
        ScriptedInputSource::Load(dir.Path() / "none.json");
        FAIL() << "expected a ContentError";
    } catch (const Engine::ContentError& error) {
        EXPECT_EQ(error.File(), (dir.Path() / "none.json").string());
    }
}

// The builder calls check the same rules as the JSON reader but throw InvalidOperationError, as
// there is no file or pointer to name. The lambdas capture nothing, which lets them convert to the
// plain function pointers in the table.
TEST(InputScript, ScriptsBuiltInCodeKeepTheSameRules) {
    using Build = void (*)(ScriptedInputSource&);
    const Build faults[] = {
        [](ScriptedInputSource& s) {
            // A move needs a press before it, as does the up in the next entry.
            s.Move(1, {1, 1});
        },
        [](ScriptedInputSource& s) { s.Up(1); },
        [](ScriptedInputSource& s) {
            // The pointer is already down from frame 1, and there is only one pointer to press.
            s.Down(1, {1, 1}).Down(2, {1, 1});
        },
        [](ScriptedInputSource& s) {
            // Frames may not go back, here from 3 to 2.
            s.Down(3, {1, 1}).Up(2);
        },
        [](ScriptedInputSource& s) {
            // Frames count from 1, so 0 is refused.
            s.Down(0, {1, 1});
        },
        [](ScriptedInputSource& s) {
            // Positions start at 0, and even half a unit below is off the screen.
            s.Down(1, {-0.5f, 1});
        },
        [](ScriptedInputSource& s) {
            // One past the default height of 1280, with x kept valid so that only y can be at
            // fault.
            s.Down(1, {1, 1281});
        },
        [](ScriptedInputSource& s) {
            // A move takes at least one step; zero would leave no frame on which to arrive.
            s.Down(1, {1, 1}).Move(2, {5, 5}, 0);
        },
        [](ScriptedInputSource& s) {
            // Three steps from frame 2 fill frames 2, 3 and 4, so an up on 3 falls inside the
            // move.
            s.Down(1, {1, 1}).Move(2, {5, 5}, 3).Up(3);
        },
    };
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        SCOPED_TRACE(testing::Message() << "fault " << i);
        // Each fault starts from an empty script, so a press left by one case cannot change the
        // outcome of the next.
        ScriptedInputSource script;
        EXPECT_THROW(faults[i](script), Engine::InvalidOperationError);
    }
    // The size is checked on construction, before any action is added: both sides have to be
    // positive, and a width of 0 is refused.
    EXPECT_THROW(ScriptedInputSource(glm::ivec2(0, 100)), Engine::InvalidOperationError);
}

}  // namespace
