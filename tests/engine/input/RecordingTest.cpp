// The recorder: what it passes on, what it keeps, and the script it writes.

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/input/ScriptedInputSource.h"

using Engine::PointerAction;
using Engine::PointerEvent;

namespace {

// A source that reports what a test tells it to, frame by frame, on a 100 x 200 screen.
class Feed final : public Engine::InputSource {
public:
    std::map<std::int64_t, std::vector<PointerEvent>> frames;
    void Poll(std::int64_t frame, std::vector<PointerEvent>& events) override {
        for (const PointerEvent& event : frames[frame])
            events.push_back(event);
    }
    glm::ivec2 ScreenSize() const override { return {100, 200}; }
};

TEST(Recording, PassesEventsOnAndKeepsAScriptThatPlaysThemAgainWithTheirFrameTimes) {
    auto feed = std::make_unique<Feed>();
    feed->frames[2] = {{PointerAction::Down, {10, 20}, false}};
    feed->frames[3] = {{PointerAction::Move, {15, 30}, false},
                       {PointerAction::Move, {16, 31}, false}};
    // Dragged past the edge, and an up without a press (a window's focus coming back): the
    // first is held at the edge, the second dropped, as a script could not hold them.
    feed->frames[4] = {{PointerAction::Move, {140, 30}, false},
                       {PointerAction::Up, {140, 30}, false},
                       {PointerAction::Up, {140, 30}, false}};
    Engine::RecordingInputSource recorder(std::move(feed));
    float seconds = 0.01f;
    recorder.SetFrameTime([&seconds] { return seconds; });

    std::vector<PointerEvent> passed;
    for (std::int64_t frame = 1; frame <= 5; ++frame) {
        seconds = 0.01f * static_cast<float>(frame);
        recorder.Poll(frame, passed);
    }
    EXPECT_EQ(passed.size(), 6u) << "every event is passed on as it came";
    EXPECT_EQ(recorder.FramesRecorded(), 5);
    EXPECT_FALSE(recorder.ScreenChanged());

    const nlohmann::json written =
        nlohmann::json::parse(Engine::PrettyJson(recorder.Script("test")));
    const Engine::ScriptedInputSource script =
        Engine::ScriptedInputSource::Parse(written, "recorded.json");
    EXPECT_EQ(script.ScreenSize(), glm::ivec2(100, 200));
    ASSERT_EQ(script.FrameTimes().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(script.FrameTimes()[i], 0.01f * static_cast<float>(i + 1));
    const auto& actions = script.Actions();
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[0].frame, 2);
    EXPECT_FALSE(actions[0].event.touch) << "a mouse press stays a mouse press";
    EXPECT_EQ(actions[2].event.position, glm::vec2(16, 31));
    EXPECT_EQ(actions[3].event.position, glm::vec2(100, 30));
    EXPECT_EQ(actions[4].event.action, PointerAction::Up);
}

TEST(Recording, AScriptsFrameTimesAreCheckedAsTheyAreRead) {
    struct Case {
        nlohmann::json times;
        const char* pointer;
    };
    const Case cases[] = {
        {{0.016, 0.0}, "/frameTimes/1"}, {{0.016, 2.5}, "/frameTimes/1"}, {"fast", "/frameTimes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        const nlohmann::json document = {{"frameTimes", c.times},
                                         {"actions", nlohmann::json::array()}};
        try {
            (void)Engine::ScriptedInputSource::Parse(document, "bad.json");
            ADD_FAILURE() << "read";
        } catch (const Engine::ContentError& error) {
            EXPECT_EQ(error.Pointer(), c.pointer) << error.what();
        }
    }
}

}  // namespace
