// Aiming the rig: the turn and its limits, the rubber's stretch and return, and the path preview.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/trajectory/TrajectoryPredictor.h"
#include "game/core/config/Configuration.h"
#include "game/core/events/Events.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/throwing/LaunchPoint.h"
#include "game/throwing/PlayerGeneralConfig.h"
#include "game/throwing/PlayerRotationView.h"
#include "game/throwing/PlayerRubberView.h"
#include "game/throwing/PlayerThrowProjectionView.h"
#include "game/throwing/TargetSphere.h"
#include "tests/game/throwing/ThrowWorld.h"
#include "tests/support/GlmExpect.h"

namespace ThrowTesting {
namespace {

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;

// TurnedAngles is called directly, without a rig; the world is needed for the configuration it
// loads. Finger x turns the yaw and finger y the pitch, and the result is held within the limits.
TEST(RigAiming, TheTurnFollowsTheFingerWithinItsLimitsAndKeepsNoRoll) {
    // Shipped: 15 degrees per unit per second of a 60 fps frame, pitch within [-22, 5], yaw
    // within [-20, 20]: one unit of finger turns 0.25 degrees, whatever the frame's length.
    ThrowWorld world;
    const PlayerGeneralConfig& config = Game::Configuration::Get<Game::PlayerGeneralConfig>();
    struct Case {
        const char* name;
        glm::vec3 euler, input, expected;
    };
    // At 0.25 degrees a unit, 100 units from yaw 15 would reach 40 and stop at 20. Angles are
    // compared with the limits as signed ones: 345 is -15, 40 units left make it -25, and it stops
    // at -20. Likewise 300 is -60, so it goes to -20, though the raw number is nearer to 20. An
    // angle inside its limits comes back as it was read, such as 350.
    const Case cases[] = {
        {"still, inside", {3, 350, 0}, {0, 0, 0}, {3, 350, 0}},
        {"still, roll cleared", {3, 10, 30}, {0, 0, 0}, {3, 10, 0}},
        {"right and down", {0, 0, 0}, {10, -10, 0}, {-2.5f, 2.5f, 0}},
        {"past the yaw limit", {0, 15, 0}, {100, 0, 0}, {0, 20, 0}},
        {"past the pitch limit", {0, 0, 0}, {0, -100, 0}, {-22, 0, 0}},
        {"from an angle read in [0, 360)", {350, 345, 0}, {-40, 0, 0}, {350, -20, 0}},
        {"outside at rest: pulled back to the nearer bound", {30, 300, 0}, {0, 0, 0}, {5, -20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::ExpectNear(PlayerRotationView::TurnedAngles(c.euler, c.input, config), c.expected,
                            1e-3f);
    }
}

TEST(RigAiming, InvertedAxesTurnTheOtherWay) {
    // The patch changes two fields of the named configuration and leaves the rest as shipped, so
    // the same input as "right and down" gives the same 2.5 degrees with both signs turned.
    ThrowWorld world(
        {{"PlayerGeneralConfig", {{"isXRotationInversed", true}, {"isYRotationInversed", true}}}});
    Testing::ExpectNear(
        PlayerRotationView::TurnedAngles({0, 0, 0}, {10, -10, 0},
                                         Game::Configuration::Get<Game::PlayerGeneralConfig>()),
        {2.5f, -2.5f, 0}, 1e-3f);
}

TEST(RigAiming, CrossedLimitsHoldTheAngleAtTheLowerBound) {
    // The lower limit, 10, is above the upper one, -10, so no angle can satisfy both.
    ThrowWorld world({{"PlayerGeneralConfig", {{"rotationYLimits", {10, -10}}}}});
    const PlayerGeneralConfig& config = Game::Configuration::Get<Game::PlayerGeneralConfig>();
    // 355 counts as -5. All three angles are below 10 and above -10, breaking both limits at once,
    // and the lower one wins.
    for (float yaw : {0.0f, 5.0f, 355.0f})
        EXPECT_NEAR(PlayerRotationView::TurnedAngles({0, yaw, 0}, {0, 0, 0}, config).y, 10.0f,
                    1e-4f);
    // 20 is not below the lower limit, just above the upper one, so it goes to -10.
    EXPECT_NEAR(PlayerRotationView::TurnedAngles({0, 20, 0}, {0, 0, 0}, config).y, -10.0f, 1e-4f);
}

TEST(RigAiming, TheLaunchDirectionIsTheRigsForwardTiltedUpWhereverTheRigStands) {
    ThrowWorld world;
    // Turned a quarter to the right: its forward is world +X.
    PlayerController& rig = world.Rig({10, 0, 5}, Engine::QuaternionFromEuler({0, 90, 0}));
    const LaunchPoint* launch = rig.GetGameObject().GetComponentInChildren<LaunchPoint>();
    ASSERT_NE(launch, nullptr);
    const glm::vec3 forward = launch->GetForwardDirection();
    // For a vector of length 1 these two bounds place the tilt between about 9 and 26 degrees.
    EXPECT_GT(forward.x, 0.9f);
    EXPECT_GT(forward.y, 0.15f);  // tilted up by the rig's rest elevation
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(forward), 1.0f, 1e-5f);

    // A finger moving right turns the launch direction right, one moving up tilts it down.
    const glm::vec3 before = forward;
    // At 0.25 degrees a unit this is 5 degrees of yaw and 2.5 of pitch, both within the limits.
    // The sine of 5 degrees is about 0.087, which leaves room for the 0.05 asked for below. No
    // frame is stepped: the turn happens within the call.
    Raise(PlayerEvents::OnAiming({20, 10, 0}));
    const glm::vec3 after = launch->GetForwardDirection();
    EXPECT_LT(after.z, before.z - 0.05f) << "right of +X is -Z";
    EXPECT_LT(after.y, before.y);
}

TEST(RigAiming, TheRubberStretchesUntilReadyAndReturnsOnStop) {
    ThrowWorld world;
    PlayerController& rig = world.Rig();
    const auto* rubber = rig.GetGameObject().GetComponent<PlayerRubberView>();
    Engine::Transform& point = *rubber->GetLaunchRubberPoint();
    // Copied before aiming begins, as the point itself moves from here on.
    const glm::vec3 rest = point.LocalPosition();
    EXPECT_EQ(rubber->GetDefaultPos(), rest);

    Raise(PlayerEvents::OnAimingStart());
    // The stretch takes 0.35 s, so 0.2 s falls in its middle and the next 0.2 s carries it past
    // the end.
    world.World().StepSeconds(0.2f);
    EXPECT_FALSE(rig.Model().IsItReadyToShoot());
    EXPECT_LT(point.LocalPosition().z, rest.z) << "pulled back while stretching";
    world.World().StepSeconds(0.2f);
    EXPECT_TRUE(rig.Model().IsItReadyToShoot());
    // Shipped: 0.6 m back and 0.1 m down.
    Testing::ExpectNear(point.LocalPosition(), rest + glm::vec3(0, -0.1f, -0.6f));

    Raise(PlayerEvents::OnAimingStop());
    world.World().StepSeconds(0.3f);
    Testing::ExpectNear(point.LocalPosition(), rest);

    // A stop in mid-stretch keeps the stretch from ever completing.
    Raise(PlayerEvents::OnAimingStart());
    // After 0.1 s some 0.25 s of the stretch remain. The 0.5 s waited after the stop would be
    // enough to finish it if it were still running. The ready flag set by the first stretch does
    // not spoil the check, because starting to aim clears it.
    world.World().StepSeconds(0.1f);
    Raise(PlayerEvents::OnAimingStop());
    world.World().StepSeconds(0.5f);
    EXPECT_FALSE(rig.Model().IsItReadyToShoot());
    Testing::ExpectNear(point.LocalPosition(), rest);
}

class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() : rig(world.Rig()) {
        world.Ground();
        predictor = rig.GetGameObject().GetComponentInChildren<Engine::TrajectoryPredictor>();
        marker = rig.GetGameObject().GetComponentInChildren<TargetSphere>();
    }

    // Must stay declared before rig: members are initialised in the order of their declaration,
    // and rig is bound to an object this world makes.
    ThrowWorld world;
    PlayerController& rig;
    Engine::TrajectoryPredictor* predictor = nullptr;
    TargetSphere* marker = nullptr;
};

TEST_F(PreviewTest, ThePathGrowsWithTheStretchAndIsDrawnAtFullPowerOnlyOnceReady) {
    Raise(PlayerEvents::OnDrawStart());
    EXPECT_TRUE(marker->GetTargetSphereMR()->Enabled());
    // Five frames fall inside the growth, so the distance must lie strictly between 0 and its full
    // 14.
    world.World().StepFrames(5);
    const auto* projection = rig.GetGameObject().GetComponent<PlayerThrowProjectionView>();
    const float growing = projection->GetCurrentAnimatedDistance();
    EXPECT_GT(growing, 0.0f);
    EXPECT_LT(growing, 14.0f);
    EXPECT_GT(predictor->PositionCount(), 1);

    // Not ready (no stretch began): once the growth is over, the per-frame redraw draws nothing
    // and the last growth frame's line has gone.
    world.World().StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(projection->GetCurrentAnimatedDistance(), 14.0f);
    Raise(PlayerEvents::OnDrawingProjection());
    EXPECT_EQ(predictor->PositionCount(), 0);

    // Once the rubber is ready each redraw is the full-power path, the marker at its end.
    rig.Model().SetAsReadyToShoot();
    Raise(PlayerEvents::OnDrawingProjection());
    ASSERT_GT(predictor->PositionCount(), 1);
    Testing::ExpectNear(marker->GetTransform().Position(), predictor->GetLastPoint());
    EXPECT_NEAR(predictor->GetLastPoint().y, 0.0f, 0.05f) << "it ends on the ground";

    Raise(PlayerEvents::OnDrawComplete());
    EXPECT_EQ(predictor->PositionCount(), 0);
    EXPECT_FALSE(marker->GetTargetSphereMR()->Enabled());
}

TEST_F(PreviewTest, FullPowerReachesTwelveToTwentyMetresAndTheStickmanLandsWhereThePathEnds) {
    Raise(LevelEvents::OnInitStickmanContainer({TypeOf<ManMergeStickman>()}));
    BaseThrowStickmanController* man = ThrowWorld::Loaded(rig);
    ASSERT_NE(man, nullptr);
    Raise(PlayerEvents::OnDrawStart());
    Raise(PlayerEvents::OnAimingStart());
    // Long enough for the 0.35 s stretch, without which the release below would throw nothing.
    world.World().StepSeconds(0.4f);
    Raise(PlayerEvents::OnDrawingProjection());
    // Kept as a copy because finishing the draw clears the line.
    const glm::vec3 landing = predictor->GetLastPoint();
    EXPECT_GE(landing.z, 12.0f);
    EXPECT_LE(landing.z, 20.0f);

    glm::vec3 spentAt(0.0f);
    // The position is taken at the moment of the event, as the stickman is switched off by the
    // time the test looks again. The listener is added after loading, since filling the queue
    // raises this same event for each stickman made.
    auto onSpent = Engine::Delegate<void(const PlayerEvents::OnStickmanDiactivated&)>::FromLambda(
        [&](const auto&) { spentAt = man->GetBodyCenter()->Position(); });
    Engine::Connection spending =
        EventHolder<PlayerEvents::OnStickmanDiactivated>::AddListener(onSpent, false);
    Raise(PlayerEvents::OnShoot());
    Raise(PlayerEvents::OnDrawComplete());
    Raise(PlayerEvents::OnAimingStop());
    world.World().StepSeconds(3.0f);
    // The listener writes to locals of this test, so it is disconnected before they go out of
    // scope.
    spending.Disconnect();
    EXPECT_FALSE(man->GetGameObject().ActiveSelf()) << "spent on touching the ground";
    EXPECT_NEAR(spentAt.z, landing.z, 2.0f);
    EXPECT_NEAR(spentAt.x, landing.x, 0.5f);
}

TEST_F(PreviewTest, ThePitchLimitsKeepThePathOnTheGround) {
    // The redraw draws no path until the rig is ready, and no stretch is played here.
    rig.Model().SetAsReadyToShoot();
    float nearest = 1e9f, farthest = 0.0f;
    // 60 % of a screen's height within one frame, down and then up: the turn stops at each
    // limit.
    for (float dy : {-120.0f, 120.0f}) {
        Raise(PlayerEvents::OnAiming({0, dy, 0}));
        Raise(PlayerEvents::OnDrawingProjection());
        nearest = std::min(nearest, predictor->GetLastPoint().z);
        farthest = std::max(farthest, predictor->GetLastPoint().z);
        EXPECT_NEAR(predictor->GetLastPoint().y, 0.0f, 0.05f);
    }
    EXPECT_GT(nearest, 10.0f);
    EXPECT_LT(farthest, 30.0f);
}

}  // namespace
}  // namespace ThrowTesting
