// The aiming states driven by the finger in the throw phase.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/core/events/Events.h"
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
                                 "OnAiming 20,0", "OnDrawingProjection",
                                 "OnShoot", "OnDrawComplete", "OnAimingStop"}));
    EXPECT_EQ(game.PlayerState(), TypeOf<AwaitInputPlayerState>());
}

TEST(Aiming, APressAndReleaseInOneFrameThrowAtOnce) {
    Engine::ScriptedInputSource finger;
    finger.Down(3, {360, 400}).Up(3);
    GameWorld game({.input = std::move(finger)});
    game.Start();
    WatchAiming(game);
    game.World().StepFrames(3);
    EXPECT_EQ(game.Raised(), (std::vector<std::string>{"OnAimingStateEnter", "OnDrawStart", "OnAimingStart",
                                                        "OnShoot", "OnDrawComplete", "OnAimingStop"}));
}

}  // namespace
