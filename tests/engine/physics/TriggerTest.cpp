// Trigger contacts, the layer matrix, and colliders that are switched off.

#include "tests/engine/physics/PhysicsFixture.h"

namespace Testing {
namespace {

using Engine::Rigidbody;

// A trigger zone and a kinematic ball that a test moves in and out of it.
class TriggerTest : public PhysicsTest {
protected:
    // Members are initialised in the order they are declared, so both objects exist before the
    // recorders are added to them. The zone spans -1 to 1 on each axis and has no Rigidbody. The
    // ball needs one, even if kinematic, because two static colliders never report.
    TriggerTest()
        : zone(Box("Zone", {0, 0, 0}, glm::vec3(2.0f))),
          ball(Sphere("Ball", {10, 0, 0}, 0.5f)),
          zoneLog(zone.AddComponent<TriggerRecorder>()),
          ballLog(ball.AddComponent<TriggerRecorder>()) {
        zone.GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        ball.AddComponent<Rigidbody>().SetIsKinematic(true);
    }
    // Contacts are found while stepping, so the move takes effect only through the frames that
    // follow it.
    void MoveBall(float x, int frames = 1) {
        ball.GetTransform().SetPosition({x, 0, 0});
        world.StepFrames(frames);
    }

    Engine::GameObject& zone;
    Engine::GameObject& ball;
    TriggerRecorder& zoneLog;
    TriggerRecorder& ballLog;
};

TEST_F(TriggerTest, EnterReachesBothObjectsOncePerNewOverlap) {
    MoveBall(10, 3);
    EXPECT_TRUE(zoneLog.entered.empty());
    // The ball now spans x = 0 to 1, inside the zone.
    MoveBall(0.5f);
    EXPECT_EQ(zoneLog.entered, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballLog.entered, std::vector<std::string>{"Zone"});
    MoveBall(-0.5f, 10);  // still inside, moving
    EXPECT_EQ(zoneLog.entered.size(), 1u);
    // Steps outside let the old overlap end, so that the return counts as a new one.
    MoveBall(10, 3);
    MoveBall(0);
    EXPECT_EQ(zoneLog.entered.size(), 2u) << "leaving and entering again reports again";
    EXPECT_EQ(ballLog.entered.size(), 2u);
}

TEST_F(TriggerTest, AStillKinematicBodySleepsInsideAndIsNotReportedAgainWhenItMovesOn) {
    MoveBall(0.5f);
    ASSERT_EQ(zoneLog.entered.size(), 1u);
    world.StepSeconds(4.0f);
    EXPECT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping()) << "still for four seconds";
    // Moves within the zone, so waking up must not turn the overlap that was already reported into
    // a new one.
    MoveBall(-0.5f, 5);
    EXPECT_FALSE(ball.GetComponent<Rigidbody>()->IsSleeping()) << "a move wakes it";
    EXPECT_EQ(zoneLog.entered.size(), 1u);
    MoveBall(10, 3);
    MoveBall(0);
    EXPECT_EQ(zoneLog.entered.size(), 2u);
}

TEST_F(TriggerTest, ReachesTheAttachedRigidbodysObjectAndEveryLiveComponent) {
    // The ball's rigidbody sits on a parent; the trigger collider on a child.
    Engine::GameObject& carrier = world.Create("Carrier");
    // Starts 5 m above the ball, clear of it and of the zone, so the first steps report nothing.
    carrier.GetTransform().SetPosition({10, 5, 0});
    carrier.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& carrierLog = carrier.AddComponent<TriggerRecorder>();
    Engine::GameObject& probe = Sphere("Probe", {10, 5, 0}, 0.2f);
    probe.GetTransform().SetParent(&carrier.GetTransform());
    probe.GetComponent<Engine::SphereCollider>()->SetIsTrigger(true);
    auto& probeLog = probe.AddComponent<TriggerRecorder>();
    auto& disabledLog = probe.AddComponent<TriggerRecorder>();
    disabledLog.SetEnabled(false);
    world.StepFrames(2);
    // Only the parent is moved; the probe is carried along into the zone.
    carrier.GetTransform().SetPosition({0, 0, 0});
    world.StepFrames(2);
    EXPECT_EQ(probeLog.entered, std::vector<std::string>{"Zone"});
    // The carrier has no collider, and hears of the zone because its Rigidbody is the one the
    // probe is attached to.
    EXPECT_EQ(carrierLog.entered, std::vector<std::string>{"Zone"});
    EXPECT_TRUE(disabledLog.entered.empty());
    // The zone is a trigger too: it hears the probe (and the ball never came).
    EXPECT_EQ(zoneLog.entered, std::vector<std::string>{"Probe"});
}

class Thrower final : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(TriggerTest, AHookThatThrowsIsLoggedAndTheOthersStillHear) {
    zone.AddComponent<Thrower>();
    // Added behind the thrower on the same object, and must still be called after the exception.
    auto& after = zone.AddComponent<TriggerRecorder>();
    MoveBall(0);
    EXPECT_EQ(after.entered.size(), 1u);
    EXPECT_TRUE(world.Log().Contains("exception in OnTriggerEnter: boom"));
}

TEST_F(TriggerTest, DisabledColliderAndInactiveObjectDoNotTrigger) {
    auto* sphere = ball.GetComponent<Engine::SphereCollider>();
    // Switched off before the move, so the ball sits inside the zone for three steps without an
    // overlap.
    sphere->SetEnabled(false);
    MoveBall(0, 3);
    EXPECT_TRUE(zoneLog.entered.empty());
    sphere->SetEnabled(true);
    world.StepFrames(1);
    EXPECT_EQ(zoneLog.entered.size(), 1u) << "switching on inside the zone is a new overlap";

    // `ballLog` already holds one entry from the step above. With the zone inactive, going out and
    // back in must not add a second.
    zone.SetActive(false);
    MoveBall(10, 2);
    MoveBall(0, 2);
    EXPECT_EQ(ballLog.entered.size(), 1u);
}

TEST_F(TriggerTest, TwoStaticCollidersNeverReport) {
    // The wall lies wholly inside the zone but has no Rigidbody, and the ball stays away at x =
    // 10.
    Engine::GameObject& wall = Box("Wall", {0, 0, 0});
    auto& wallLog = wall.AddComponent<TriggerRecorder>();
    world.StepFrames(3);
    EXPECT_TRUE(wallLog.entered.empty());
    EXPECT_TRUE(zoneLog.entered.empty());
}

TEST_F(TriggerTest, LayerMatrixDecidesWhichTriggersFire) {
    // `layers` is a copy, so the changed matrix applies only once it is handed back through
    // SetLayers.
    Engine::PhysicsLayers layers = physics.Layers();
    layers.SetCollide(8, 11, false);
    physics.SetLayers(layers);
    zone.SetLayer(8);
    ball.SetLayer(11);
    MoveBall(0, 2);
    EXPECT_TRUE(zoneLog.entered.empty());
    ball.SetLayer(12);  // changed at run time, inside the zone
    // The ball does not move here. Layer 12 may still meet layer 8, so the change of layer alone
    // has to produce the enter.
    world.StepFrames(2);
    EXPECT_EQ(zoneLog.entered.size(), 1u);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhatCollides) {
    Engine::PhysicsLayers layers = physics.Layers();
    layers.SetCollide(12, 14, false);
    physics.SetLayers(layers);
    Ground().SetLayer(14);
    Engine::GameObject& ragdoll = Sphere("Ragdoll", {0, 1, 0});
    ragdoll.SetLayer(12);
    ragdoll.AddComponent<Rigidbody>();
    // The control for this test: it stays off layer 12, so its landing shows that the ground is
    // solid for others.
    Engine::GameObject& crate = Box("Crate", {3, 1, 0});
    crate.AddComponent<Rigidbody>();
    // A free fall of 1.5 s covers about 11 m, so a ragdoll that meets nothing ends far below the
    // bound of -2.
    world.StepSeconds(1.5f);
    EXPECT_LT(ragdoll.GetTransform().Position().y, -2.0f) << "fell through the ground";
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f) << "rests on it";
}

TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersDoNotCollide) {
    Engine::GameObject& ground = Ground();
    Engine::GameObject& ball = Sphere("Ball", {0, 1, 0});
    ball.AddComponent<Rigidbody>();
    ground.GetComponent<Engine::BoxCollider>()->SetEnabled(false);
    world.StepSeconds(1.0f);
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f);

    // The second half swaps the switches: the collider is enabled again, but its object is
    // inactive, which must let the ball through just the same.
    ground.GetComponent<Engine::BoxCollider>()->SetEnabled(true);
    ground.SetActive(false);
    ball.GetTransform().SetPosition({0, 1, 0});
    world.StepSeconds(1.0f);
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f);
}

}  // namespace
}  // namespace Testing
