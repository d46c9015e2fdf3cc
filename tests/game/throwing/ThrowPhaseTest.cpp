// One aim and throw by finger in the whole game: the rig placed in the level, the throw phase
// entered, the finger pressing, dragging and releasing through the player states.

#include <gtest/gtest.h>

#include "engine/core/GameEngine.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/camera/CameraController.h"
#include "game/core/events/Events.h"
#include "game/flow/level/LevelController.h"
#include "game/throwing/BaseThrowStickmanController.h"
#include "game/throwing/LaunchPoint.h"
#include "game/throwing/PlayerController.h"
#include "game/throwing/PlayerRotationView.h"
#include "game/throwing/PlayerThrowView.h"
#include "game/throwing/ThrowStickmanPhysicsView.h"
#include "tests/support/GameWorld.h"

namespace {

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;

TEST(ThrowPhase, AFingerAimsRightAndUpAndThrowsTheLoadedStickmanThatWay) {
    // Frames of 1/60 s; the first level is in its merge phase after frame 2. Down at 5, right by
    // 60 px and up by 100 px, held well past the 0.35 s stretch, up at 50.
    Engine::ScriptedInputSource finger;
    finger.Down(5, {360, 400}).Move(6, {420, 400}, 10).Move(16, {420, 300}, 5).Up(50);
    Testing::GameWorld game({.seed = Testing::ReturningPlayer(), .input = std::move(finger)});
    game.Start();
    game.Watch<PlayerEvents::OnShooted>();
    game.Watch<PlayerEvents::OnStickmanCountUpdate>(
        [](const auto& r) { return std::to_string(r.GetValue()); });

    // The rig stands in the level's world, which shows from the throw phase on.
    game.Raise(UIEvents::OnStartEvent());
    PlayerController* rig = game.GetEngine().FindObjectOfType<PlayerController>();
    ASSERT_NE(rig, nullptr);
    const LaunchPoint* launch = rig->GetGameObject().GetComponentInChildren<LaunchPoint>();
    const glm::vec3 restForward = launch->GetForwardDirection();
    BaseThrowStickmanController* loaded =
        rig->GetGameObject().GetComponent<PlayerThrowView>()->GetCurrentController();
    ASSERT_NE(loaded, nullptr) << "the two Babies owned are in the rig";
    game.World().StepFrames(48);

    EXPECT_EQ(game.Raised(), (std::vector<std::string>{"OnStickmanCountUpdate 1", "OnShooted",
                                                       "OnStickmanCountUpdate 0"}));
    EXPECT_TRUE(loaded->Model().IsItThrowed());
    EXPECT_EQ(game.CameraState(), TypeOf<RagdollCameraState>()) << "the camera follows it";
    // The finger moved right and down-screen: the rig turned right and tilted up, and the
    // stickman left along the turned direction.
    const glm::vec3 aimed = launch->GetForwardDirection();
    EXPECT_GT(glm::cross(restForward, aimed).y, 0.03f) << "turned right (clockwise from above)";
    EXPECT_GT(aimed.y, restForward.y) << "tilted up";
    Engine::Rigidbody* body = nullptr;
    for (const auto& view : loaded->Views())
        if (auto* physics = dynamic_cast<ThrowStickmanPhysicsView*>(view.Get()))
            body = physics->GetThrowRb();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(glm::dot(glm::normalize(body->Velocity()), aimed), 0.9f);
    EXPECT_NE(rig->GetGameObject().GetComponent<PlayerThrowView>()->GetCurrentController(), nullptr)
        << "the second Baby is loaded";
}

}  // namespace
