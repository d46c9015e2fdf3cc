// A recorded session played back: the recording keeps every frame's time with the finger's
// presses, and a run of it steps the same game frame for frame.

#include <gtest/gtest.h>

#include "engine/input/RecordingInputSource.h"
#include "game/core/events/Events.h"
#include "game/core/storage/StorageKeys.h"
#include "game/structure/GarbageCollector.h"
#include "game/throwing/PlayerRotationView.h"
#include "tests/support/GameWorld.h"
#include "tests/support/LevelRun.h"

using Testing::GameWorld;

namespace {

// What a run ends with: the level's state, the store, the destruction and the rig's aim.
struct Ending {
    Engine::TypeId level;
    std::vector<std::int32_t> store;
    int ragdolls = 0;
    glm::vec2 aim{0.0f};
    double seconds = 0.0;

    bool operator==(const Ending&) const = default;
};

Ending EndOf(GameWorld& game) {
    Ending ending{.level = game.LevelState()};
    for (std::string_view key : Game::StorageKeys::All())
        ending.store.push_back(game.Store().GetInt(key));
    if (const auto* collector = game.GetEngine().FindObjectOfType<Game::GarbageCollector>())
        ending.ragdolls = collector->ActivatedStickmenSum();
    if (const auto* rotation = game.GetEngine().FindObjectOfType<Game::PlayerRotationView>())
        ending.aim = rotation->GetAimAngles();
    ending.seconds = game.GetEngine().GetTime().TimeSinceStart();
    return ending;
}

TEST(Replay, ARecordedSessionPlaysBackFrameForFrame) {
    constexpr int kFrames = 760;
    // A window's frames are uneven: a steady rate with hitches, as a busy machine gives them.
    std::vector<float> uneven;
    for (int i = 0; i < kFrames; ++i)
        uneven.push_back(i % 37 == 5 ? 0.07f : (i % 3 == 0 ? 1.0f / 45.0f : 1.0f / 72.0f));
    Testing::TempDir dir;
    Ending original;
    {
        Engine::RecordingInputSource* recorder = nullptr;
        GameWorld recorded({.input = Testing::ThrowScript(2, 10, 330),
                            .frameTimes = uneven,
                            .wrapInput = [&](std::unique_ptr<Engine::InputSource> finger) {
                                auto wrapped = std::make_unique<Engine::RecordingInputSource>(
                                    std::move(finger));
                                recorder = wrapped.get();
                                return wrapped;
                            }});
        recorder->SetFrameTime(
            [&engine = recorded.GetEngine()] { return engine.GetTime().UnscaledDeltaTime(); });
        recorded.Start();
        recorded.World().StepFrames(kFrames - 2);
        original = EndOf(recorded);
        ASSERT_GT(original.ragdolls, 0) << "the throws knocked figures down";
        recorder->Save(dir.Path() / "session.json", "a test session");
    }

    const Engine::ScriptedInputSource script =
        Engine::ScriptedInputSource::Load(dir.Path() / "session.json");
    ASSERT_EQ(script.FrameTimes().size(), static_cast<std::size_t>(kFrames));
    {
        GameWorld replay({.input = script, .frameTimes = script.FrameTimes()});
        replay.Start();
        replay.World().StepFrames(kFrames - 2);
        EXPECT_EQ(EndOf(replay), original);
    }
    // The same presses on even frames are another game: the times are part of the recording.
    GameWorld even({.input = script});
    even.Start();
    even.World().StepFrames(kFrames - 2);
    EXPECT_NE(EndOf(even).seconds, original.seconds);
}

}  // namespace
