// A thrown stickman's hit as the player feels it: the game stops for a moment and the camera
// shakes by the hit's weight, unless screen shake is off in the settings.

#include <gtest/gtest.h>

#include "engine/core/GameEngine.h"
#include "engine/vcam/CameraBrain.h"
#include "game/camera/HitFeedback.h"
#include "game/core/events/Events.h"
#include "game/core/storage/SettingsStorage.h"
#include "tests/support/LevelRun.h"

namespace {

using namespace Game;
using namespace Game::Events;

TEST(HitFeedback, AHitStopsTheGameForAMomentAndShakesTheCameraUnlessShakeIsOff) {
    for (const bool shake : {true, false}) {
        SCOPED_TRACE(shake ? "shake on" : "shake off");
        // One Muscular thrown at the first level's wall.
        Testing::GameWorld game(Testing::ThrowPhaseOptions(
            0, {{"BabyStickmanKey", 0}, {"MuscularStickmanKey", 1}}, Testing::ThrowScript(1)));
        SettingsStorage(game.Store()).SetIsScreenShakeOn(shake);
        std::vector<float> impulses;
        auto onImpact = Engine::Delegate<void(const PlayerEvents::OnStickmanImpact&)>::FromLambda(
            [&](const auto& record) { impulses.push_back(record.GetImpulse()); });
        Engine::Connection hearing =
            EventHolder<PlayerEvents::OnStickmanImpact>::AddListener(onImpact, false);
        Testing::EnterThrowPhase(game);
        auto* feedback = game.GetEngine().FindObjectOfType<HitFeedback>();
        ASSERT_NE(feedback, nullptr);
        auto* brain = feedback->GetComponent<Engine::CameraBrain>();
        ASSERT_NE(brain, nullptr) << "on the main camera";
        Engine::Time& time = game.GetEngine().GetTime();

        int frames = 0;
        while (impulses.empty() && frames++ < 600)
            game.World().StepFrames(1);
        hearing.Disconnect();
        ASSERT_EQ(impulses.size(), 1u) << "one hit";
        // 15 kg flying at several metres a second.
        EXPECT_GT(impulses[0], 60.0f);
        EXPECT_TRUE(feedback->IsHitStopping());
        EXPECT_FLOAT_EQ(time.EffectScale(), HitFeedback::kHitStopScale);
        EXPECT_EQ(brain->IsShaking(), shake);

        // A moment of real time later the game runs at full pace again; the shake fades after.
        game.World().StepFrames(5);
        EXPECT_FALSE(feedback->IsHitStopping());
        EXPECT_FLOAT_EQ(time.EffectScale(), 1.0f);
        EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f);
        game.World().StepFrames(30);
        EXPECT_FALSE(brain->IsShaking());
    }
}

TEST(HitFeedback, TheShakeGrowsWithTheHitsMomentumWithinBounds) {
    // A Baby (4 kg) to a Fat (16 kg) at 14 m/s, and past anything a throw brings.
    const float baby = HitFeedback::ShakeAmplitude(56.0f);
    const float fat = HitFeedback::ShakeAmplitude(224.0f);
    EXPECT_LT(baby, fat);
    EXPECT_GT(baby, 0.04f);
    EXPECT_FLOAT_EQ(HitFeedback::ShakeAmplitude(0.0f), 0.04f);
    EXPECT_FLOAT_EQ(HitFeedback::ShakeAmplitude(1e6f), 0.18f);
}

}  // namespace
