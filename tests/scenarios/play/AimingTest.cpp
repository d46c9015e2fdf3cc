// The aiming states driven by the finger in the throw phase.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "game/core/events/Events.h"
#include "game/throwing/PlayerRotationView.h"
#include "game/throwing/PlayerStatesController.h"
#include "tests/support/GameWorld.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;
using Testing::GameWorld;

namespace {

void WatchAiming(GameWorld& game) {
    game.Watch<PlayerEvents::OnAimingStateEnter>();
    game.Watch<PlayerEvents::OnDrawStart>();
    game.Watch<PlayerEvents::OnAimingStart>();
    game.Watch<PlayerEvents::OnAiming>([](const auto& r) {
        return std::to_string(static_cast<int>(std::lround(r.GetInputValue().x))) + "," +
               std::to_string(static_cast<int>(std::lround(r.GetInputValue().y)));
    });
    game.Watch<PlayerEvents::OnDrawingProjection>();
    game.Watch<PlayerEvents::OnShoot>();
    game.Watch<PlayerEvents::OnDrawComplete>();
    game.Watch<PlayerEvents::OnAimingStop>();
}

TEST(Aiming, OneThrowRaisesTheAimingEventsInOrder) {
    // A first launch goes straight to the throw phase. Down at frame 3, a move of a tenth of the
    // screen width to the right at frame 4, up at frame 5.
    Engine::ScriptedInputSource finger;
    finger.Down(3, {360, 400}).Move(4, {432, 400}).Up(5);
    GameWorld game({.input = std::move(finger)});
    game.Start();
    WatchAiming(game);
    game.World().StepFrames(4);
    EXPECT_EQ(game.Raised(), (std::vector<std::string>{
                                 "OnAimingStateEnter", "OnDrawStart", "OnAimingStart",
                                 "OnAiming 0,0",  // the press frame: no movement yet, no preview
                                 "OnAiming 20,0", "OnDrawingProjection", "OnShoot",
                                 "OnDrawComplete", "OnAimingStop"}));
    EXPECT_EQ(game.PlayerState(), TypeOf<AwaitInputPlayerState>());
}

TEST(Aiming, APressAndReleaseInOneFrameThrowAtOnce) {
    Engine::ScriptedInputSource finger;
    finger.Down(3, {360, 400}).Up(3);
    GameWorld game({.input = std::move(finger)});
    game.Start();
    WatchAiming(game);
    game.World().StepFrames(3);
    EXPECT_EQ(game.Raised(),
              (std::vector<std::string>{"OnAimingStateEnter", "OnDrawStart", "OnAimingStart",
                                        "OnShoot", "OnDrawComplete", "OnAimingStop"}));
}

TEST(Aiming, TheSameSwipeTurnsTheRigAsFarAtEveryFrameRate) {
    // Press, swipe 150 px right and 90 px down over half a second, hold, release: at 60 fps that
    // is 41.7 aiming units right (10.4 degrees of yaw) and 14.1 down (3.5 degrees of pitch up),
    // well inside the limits. Every frame rate must end on the same angles.
    const glm::vec2 press{360, 560};
    const glm::vec2 swipe{150, -90};
    for (int fps : {20, 30, 60, 120, 144}) {
        SCOPED_TRACE(fps);
        const auto at = [fps](float seconds) {
            return static_cast<std::int64_t>(std::lround(seconds * static_cast<float>(fps)));
        };
        Engine::ScriptedInputSource finger;
        finger.Down(at(0.5f), press)
            .Move(at(0.5f) + 1, press + swipe, static_cast<int>(at(0.5f)))
            .Up(at(1.5f));
        GameWorld game({.input = std::move(finger), .frameTime = 1.0f / static_cast<float>(fps)});
        game.Start();
        game.World().StepSeconds(2.0f);
        const auto* rotation = game.GetEngine().FindObjectOfType<PlayerRotationView>();
        ASSERT_NE(rotation, nullptr);
        const glm::vec2 aim = rotation->GetAimAngles();
        EXPECT_NEAR(aim.y, 41.667f * 0.25f, 1e-3f) << "yaw";
        EXPECT_NEAR(aim.x, -14.0625f * 0.25f, 1e-3f) << "pitch";
    }
}

}  // namespace
