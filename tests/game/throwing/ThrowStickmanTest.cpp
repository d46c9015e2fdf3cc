// A thrown stickman: the launch, the punch of its first hit, the hit and background tests, and
// its retirement once out of bounds.

#include <gtest/gtest.h>

#include "game/core/config/Configuration.h"
#include "game/core/events/Events.h"
#include "game/throwing/ThrowColliderView.h"
#include "game/throwing/ThrowStickmanKinds.h"
#include "game/throwing/ThrowStickmanPhysicsView.h"
#include "tests/game/throwing/ThrowWorld.h"
#include "tests/support/GlmExpect.h"

namespace ThrowTesting {
namespace {

using namespace Game;
using namespace Game::Events;
using Punch = ThrowStickmanPhysicsView::Punch;

// Returns the first view of the wanted type, in the order of the stickman's view list. An empty
// entry is skipped, since a dynamic_cast of null gives null. Having no match throws, so callers
// can use the reference without a check; it stays valid only as long as the stickman's view does.
template <class TView>
TView& ViewOf(BaseThrowStickmanController& stickman) {
    for (const auto& view : stickman.Views())
        if (auto* found = dynamic_cast<TView*>(view.Get()))
            return *found;
    throw std::runtime_error("no such view");
}

// The magnitude is (destroy radius - distance) x power, with no clamp at zero. At distance 1 it is
// (2 - 1) x 5 = 5, at 2 it is 0, and at 3 it is -5, which turns the push into a pull. At distance
// 0 it is 2 x 5 = 10, but the direction is zero because there is no vector to normalize; a tiny
// distance is treated the same way.
TEST(ThrowStickmanPunch, DirectionAwayFromTheBodyAndMagnitudeByTheReachLeft) {
    struct Case {
        const char* name;
        glm::vec3 figure;
        glm::vec3 direction;
        float magnitude;
    };
    // Destroy radius 2, power 5, the body at (1, 1, 1).
    const Case cases[] = {
        {"within reach", {1, 1, 2}, {0, 0, 1}, 5.0f},
        {"at the edge", {3, 1, 1}, {1, 0, 0}, 0.0f},
        {"beyond the reach: a pull", {1, 4, 1}, {0, 1, 0}, -5.0f},
        {"on the body itself: no direction", {1, 1, 1}, {0, 0, 0}, 10.0f},
        {"a hair from it", {1, 1, 1.000001f}, {0, 0, 0}, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Punch punch = ThrowStickmanPhysicsView::PunchOf({1, 1, 1}, c.figure, 2.0f, 5.0f);
        Testing::ExpectNear(punch.direction, c.direction);
        EXPECT_NEAR(punch.magnitude, c.magnitude, 1e-4f);
    }
}

TEST(ThrowStickmanPunch, AHitPunchesEveryFigureColliderInReachOnTheOverlapLayers) {
    // Radius 2 and power 3 are patched in so that the expected magnitudes do not depend on the
    // shipped balance.
    ThrowWorld world({{"ThrowStickmanDataMan", {{"destroyRadius", 2.0}, {"punchPower", 3.0}}}});
    BaseThrowStickmanController& man = world.Stickman("ManThrowStickman", {0, 0, 0});
    world.World().StepFrames(1);
    const glm::vec3 body =
        ViewOf<ThrowStickmanPhysicsView>(man).GetThrowRb()->GetTransform().Position();

    // Figures are placed relative to the body, not to the origin, because the punch is measured
    // from the body and its height depends on the template.
    BuildStickmanController& near = world.Figure(body + glm::vec3(0, 0, 1));
    BuildStickmanController& twice = world.Figure(body + glm::vec3(-1.5f, 0, 0));
    // A second collider on the same object. The box reaches to 1.3 from the body and the sphere to
    // 1.2, so both lie inside the radius of 2.
    twice.GetGameObject().AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
    world.Figure(body + glm::vec3(1, 0, 0), glm::vec3(0.4f), 12);  // a ragdoll layer: not searched
    world.Figure(body + glm::vec3(0, 0, 6));                       // out of reach
    world.Scenery(body + glm::vec3(0, -1, 0), {3, 0.2f, 3});       // no figure on it
    world.World().StepFrames(1);

    std::vector<Punch> punches = ViewOf<ThrowStickmanPhysicsView>(man).FindPunches(body);
    // One for the near figure and two for the one with two colliders. The other three objects must
    // add nothing.
    ASSERT_EQ(punches.size(), 3u);
    int nearCount = 0, twiceCount = 0;
    for (const Punch& punch : punches) {
        if (punch.figure == &near) {
            ++nearCount;
            Testing::ExpectNear(punch.direction, {0, 0, 1});
            // The distance runs to the figure's position, not to the surface of its collider: 1.0
            // here, although the box begins at 0.8.
            EXPECT_NEAR(punch.magnitude, (2.0f - 1.0f) * 3.0f, 1e-4f);
        } else if (punch.figure == &twice) {
            ++twiceCount;
            Testing::ExpectNear(punch.direction, {-1, 0, 0});
            EXPECT_NEAR(punch.magnitude, (2.0f - 1.5f) * 3.0f, 1e-4f);
        }
    }
    EXPECT_EQ(nearCount, 1);
    EXPECT_EQ(twiceCount, 2) << "a figure is punched once per collider found";
}

// Each test gets its own world and stickman. The constructor runs one frame before it reads the
// bodies, so tests start with a stickman that is set up but not yet thrown.
class FlightTest : public ::testing::Test {
protected:
    // A Man standing loose at the origin, woken and through its first frame.
    FlightTest() : man(world.Stickman("ManThrowStickman", {0, 0, 0})) {
        world.World().StepFrames(1);
        body = ViewOf<ThrowStickmanPhysicsView>(man).GetThrowRb();
        hips = ViewOf<ThrowStickmanPhysicsView>(man).GetHipsRb();
    }

    // Must stay declared before man: members are initialized in declaration order, and man is
    // created from this world.
    ThrowWorld world;
    BaseThrowStickmanController& man;
    Engine::Rigidbody* body = nullptr;
    Engine::Rigidbody* hips = nullptr;
};

// Before the throw both bodies are kinematic and the limits are off; the throw flips all of these
// and sets the speed.
TEST_F(FlightTest, TheThrowLetsBothBodiesGoAndLaunchesOnceOnly) {
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(hips->IsKinematic());
    EXPECT_TRUE(body->ContinuousCollisionDetection());
    EXPECT_FALSE(man.IsLimitsActivated());
    // The trigger sphere took the data's radius at the stickman's first frame.
    EXPECT_FLOAT_EQ(ViewOf<ThrowColliderView>(man).GetThrowCollider()->Radius(),
                    man.GetData()->GetColliderRadius());

    man.Throw({0, 0, 1});
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_FALSE(hips->IsKinematic());
    EXPECT_TRUE(man.IsLimitsActivated());
    // Shipped: velocity change of 14 x 1.25 m/s.
    EXPECT_NEAR(body->Velocity().z, 17.5f, 1e-3f);
    // No frame runs between the two throws, so neither gravity nor a contact can change the speed.
    // Applying the force twice would give 35 m/s.
    man.Throw({0, 0, 1});
    EXPECT_NEAR(body->Velocity().z, 17.5f, 1e-3f) << "a second throw adds no force";
}

// Both boxes are 0.5 wide and centred 0.25 to either side, so they meet on the flight line and the
// stickman touches both. The count must still be 1.
TEST_F(FlightTest, OnlyTheFirstFigureTouchedReportsAHit) {
    world.Bus().Watch<PlayerEvents::OnStickmanDiactivated>();
    int hits = 0;
    auto onHit = ThrowStickmanModel::StickmanHitHandler::FromLambda(
        [&hits](BaseThrowStickmanController&) { ++hits; });
    const Engine::Connection counting = man.Model().OnStickmanHit.Add(onHit);
    // Two figures side by side, a wall in the flight path, a little above the ground.
    const glm::vec3 at = man.GetBodyCenter()->Position() + glm::vec3(0, 0, 3);
    world.Figure(at + glm::vec3(-0.25f, 0, 0), {0.5f, 3, 0.4f});
    world.Figure(at + glm::vec3(0.25f, 0, 0), {0.5f, 3, 0.4f});
    world.World().StepFrames(1);
    man.Throw({0, 0, 1});
    // At 17.5 m/s the 3 m to the figures take about 0.17 s, so a second leaves ample time for a
    // second, unwanted report.
    world.World().StepSeconds(1.0f);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(man.Model().IsItTriggered());
    // Figures are not scenery: the stickman flies on.
    EXPECT_TRUE(world.Bus().raised.empty());
}

TEST_F(FlightTest, TouchingTheSceneryEndsTheFlightButNotTheWaitBeforeIt) {
    world.Bus().Watch<PlayerEvents::OnStickmanDiactivated>();
    // Scenery through the loaded stickman's trigger sphere: it is not spent before it flies.
    Engine::GameObject& low = world.Scenery(man.GetBodyCenter()->Position(), {3, 0.2f, 3});
    world.World().StepFrames(5);
    EXPECT_TRUE(man.GetGameObject().ActiveSelf());
    // Removed before the throw, so that the flight can end only on the ground added next.
    world.GetEngine().DestroyImmediate(low);

    world.Ground();
    world.World().StepFrames(1);
    // Tilted upwards so that the stickman leaves the ground first and ends its flight by coming
    // down on it.
    man.Throw(glm::normalize(glm::vec3(0, 0.3f, 1)));
    world.World().StepSeconds(3.0f);
    EXPECT_FALSE(man.GetGameObject().ActiveSelf());
    EXPECT_EQ(world.Bus().raised, (std::vector<std::string>{"OnStickmanDiactivated"}));
    // Triggered stands for a figure hit; ending on scenery must not set it.
    EXPECT_FALSE(man.Model().IsItTriggered());
}

TEST_F(FlightTest, AStickmanThrownIntoTheVoidIsRetiredOnceOutOfBounds) {
    // Shipped limits: y from -10 up. Nothing below: it falls until it leaves them.
    world.Bus().Watch<PlayerEvents::OnStickmanDiactivated>();
    // A level throw, so the drop comes from gravity alone. Half a second is too short to fall 10
    // m, while three seconds in all are more than enough.
    man.Throw({1, 0, 0});
    world.World().StepSeconds(0.5f);
    EXPECT_TRUE(man.GetGameObject().ActiveSelf());
    world.World().StepSeconds(2.5f);
    EXPECT_FALSE(man.GetGameObject().ActiveSelf());
    EXPECT_EQ(world.Bus().raised, (std::vector<std::string>{"OnStickmanDiactivated"}));
    // The tolerance covers one step: after a 10 m fall the speed is about 14 m/s, which is some
    // 0.28 m in 0.02 s.
    EXPECT_GE(man.GetBodyCenter()->Position().y, -10.5f) << "retired in the step it left";
}

// IsOutOfLimits is static and reads the loaded configuration, so the patched world has to exist
// although no stickman is made. Two opposite corners count as inside; the other cases leave by
// 0.01 on one axis each.
TEST(ThrowStickmanLimits, ABoundItselfIsInside) {
    ThrowWorld world({{"ThrowStickmanGeneralConfig",
                       {{"positionXLimits", {-1, 1}},
                        {"positionYLimits", {0, 2}},
                        {"positionZLimits", {-3, 3}}}}});
    struct Case {
        glm::vec3 position;
        bool out;
    };
    const Case cases[] = {{{0, 1, 0}, false},    {{-1, 0, 3}, false},    {{1, 2, -3}, false},
                          {{1.01f, 1, 0}, true}, {{0, -0.01f, 0}, true}, {{0, 1, 3.01f}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(BaseThrowStickmanController::IsOutOfLimits(c.position), c.out)
            << c.position.x << " " << c.position.y << " " << c.position.z;
}

TEST(ThrowStickmanSetUp, AMissingReferenceSwitchesTheComponentOff) {
    ThrowWorld world;
    Engine::GameObject& object = world.World().Create("Broken");
    // Inactive while it is put together, so that the references are checked when it is activated
    // and not halfway through the wiring.
    object.SetActive(false);
    auto& controller = object.AddComponent<ManThrowController>();
    auto& physics = object.AddComponent<ThrowStickmanPhysicsView>();
    // Valid data from the shipped Man, and a real body centre below, leave the empty view as the
    // fault the controller reports.
    controller.SetStickmanData(
        Game::Configuration::Get<Game::ThrowStickmanGeneralConfig>().GetTemplateData(
            *world.GetEngine().GetTemplates().Find("ManThrowStickman")));
    Engine::Transform& center =
        world.World().Create("Center", &object.GetTransform()).GetTransform();
    controller.SetBodyCenter(center);
    controller.SetViews({Engine::Ref<ThrowStickmanView>(&physics), nullptr});
    object.SetActive(true);
    EXPECT_FALSE(controller.Enabled()) << "a missing view";
    EXPECT_TRUE(world.World().Log().Contains("_views[1] is missing"));

    // With the empty entry gone the controller stays on once enabled again. The physics view is
    // judged separately: it was given no bodies, so it is off while its controller is on.
    controller.SetViews({Engine::Ref<ThrowStickmanView>(&physics)});
    controller.SetEnabled(true);
    EXPECT_TRUE(controller.Enabled());
    EXPECT_FALSE(physics.Enabled()) << "no bodies";
    EXPECT_TRUE(world.World().Log().Contains("_throwRb is missing"));
}

}  // namespace
}  // namespace ThrowTesting
