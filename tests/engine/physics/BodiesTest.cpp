// Rigid bodies: gravity, force modes, kinematic moves, write-back, teleports, sleeping,
// continuous collision detection, joints, and removal on destruction.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace Testing {
namespace {

using Engine::ForceMode;
using Engine::Rigidbody;

// Each frame the fixture steps is one physics step of 0.02 s, so 50 frames make t = 1 s.
TEST_F(PhysicsTest, FreeFallFollowsGravityAndWritesTheTransform) {
    Engine::GameObject& ball = Sphere("Ball", {0, 100, 0});
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    const int steps = 50;
    world.StepFrames(steps);
    // By the closed formula the ball falls 4.905 m. Velocity-first integration gives g * dt * dt *
    // (1 + 2 + ... + 50), about 5.003 m. The gap of 0.098 is within the tolerance of g * 0.02 * 1
    // = 0.196.
    const float t = steps * 0.02f;
    const float g = 9.81f;
    // Bullet integrates velocity first, then position: one step's worth of g*dt*t ahead at most.
    EXPECT_NEAR(ball.GetTransform().Position().y, 100.0f - 0.5f * g * t * t, g * 0.02f * t);
    // Velocity has no such integration error, so the tolerance is tight. It also relies on a new
    // body having no drag.
    EXPECT_NEAR(body.Velocity().y, -g * t, 1e-3f);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().x, 0.0f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // velocity change along x after one step, for a push of 1 along x
        // True for the modes that change Velocity() within the AddForce call itself; false for
        // those that wait for the step.
        bool atOnce;
    };
    const float dt = 0.02f;
    // Mass 2 is what tells the modes apart: Force gives 0.02 / 2 = 0.01 and Impulse 1 / 2 = 0.5,
    // while Acceleration and VelocityChange give the same as for mass 1.
    const Case cases[] = {
        {ForceMode::Force, 1, dt, false},           {ForceMode::Force, 2, dt / 2, false},
        {ForceMode::Acceleration, 1, dt, false},    {ForceMode::Acceleration, 2, dt, false},
        {ForceMode::Impulse, 1, 1.0f, true},        {ForceMode::Impulse, 2, 0.5f, true},
        {ForceMode::VelocityChange, 1, 1.0f, true}, {ForceMode::VelocityChange, 2, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << " mass " << c.mass);
        Engine::GameObject& object = Sphere("Body", {0, 0, 0});
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetMass(c.mass);
        body.AddForce({1, 0, 0}, c.mode);
        EXPECT_NEAR(body.Velocity().x, c.atOnce ? c.expected : 0.0f, 1e-5f) << "before the step";
        world.StepFrames(1);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-5f) << "after one step";
        // The second step has no new AddForce. A force that was not cleared after the first would
        // double the result, for example 0.02 to 0.04.
        world.StepFrames(1);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-5f) << "a force lasts one step only";
        // Removed at once, so the next case's sphere does not start inside this one.
        Engine::DestroyImmediate(object);
    }
}

// The comparison is exact because neither the impulse nor gravity may move the body at all over
// ten steps.
TEST_F(PhysicsTest, ForcesOnKinematicBodiesAreIgnored) {
    Engine::GameObject& object = Sphere("Body", {0, 5, 0});
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.AddForce({0, 100, 0}, ForceMode::Impulse);
    world.StepFrames(10);
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(0, 5, 0));
}

TEST_F(PhysicsTest, ForceAtAnOffsetTurnsTheBodyUnlessRotationIsFrozen) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        Engine::GameObject& object = Box("Body", {0, 0, 0});
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        if (frozen)
            body.SetConstraints(Engine::RigidbodyConstraints::FreezeRotationX |
                                Engine::RigidbodyConstraints::FreezeRotationY |
                                Engine::RigidbodyConstraints::FreezeRotationZ);
        // The torque is offset x force: (1, 0, 0) x (0, 0, 1) = (0, -1, 0), hence the negative
        // turn about Y. The linear part does not depend on the offset, so the velocity along z is
        // the same whether rotation is frozen or not.
        body.AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
        world.StepFrames(1);
        EXPECT_NEAR(body.Velocity().z, 1.0f, 1e-5f);
        if (frozen)
            EXPECT_EQ(body.AngularVelocity(), glm::vec3(0.0f));
        else
            EXPECT_LT(body.AngularVelocity().y, -0.5f) << "a push on +X towards +Z turns about -Y";
        Engine::DestroyImmediate(object);
    }
}

TEST_F(PhysicsTest, KinematicMoveHappensInTheStepAndPushesDynamicBodies) {
    Ground();
    Engine::GameObject& pusher = Box("Pusher", {-2, 0.5f, 0});
    Rigidbody& kinematic = pusher.AddComponent<Rigidbody>();
    kinematic.SetIsKinematic(true);
    Engine::GameObject& crate = Box("Crate", {0, 0.5f, 0}, glm::vec3(0.8f));
    crate.AddComponent<Rigidbody>();
    world.StepFrames(5);

    // Only sets a target for the next step; the transform keeps its old place until then. The
    // pusher's front face ends at x = -1.4, still 1 m short of the crate's near face at -0.4, so
    // this first move touches nothing.
    kinematic.MovePosition({-1.9f, 0.5f, 0});
    EXPECT_FLOAT_EQ(pusher.GetTransform().Position().x, -2.0f) << "the move waits for the step";
    world.StepFrames(1);
    EXPECT_NEAR(pusher.GetTransform().Position().x, -1.9f, 1e-5f);

    // Sweep right at 2.5 m/s for 1.2 s: the crate must be pushed along in front of it.
    for (int i = 1; i <= 60; ++i) {
        // 0.05 m in each 0.02 s step is the 2.5 m/s. The last target is -1.9 + 60 * 0.05 = 1.1.
        kinematic.MovePosition({-1.9f + 0.05f * i, 0.5f, 0});
        world.StepFrames(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 1.1f, 1e-4f);
    // The pusher's front face is at 1.1 + 0.5 = 1.6, and the crate's centre must be beyond it, or
    // the pusher went into the crate. The upper limit shows that the crate was pushed along, not
    // flung away.
    EXPECT_GT(crate.GetTransform().Position().x, 1.1f + 0.5f);
    EXPECT_LT(crate.GetTransform().Position().x, 3.0f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformWithoutPushing) {
    Engine::GameObject& platform = Box("Platform", {0, 0, 0}, {4, 0.2f, 4});
    platform.AddComponent<Rigidbody>().SetIsKinematic(true);
    world.StepFrames(1);
    // Set on the transform, not through MovePosition: the body has to take over the new pose in
    // the next step and must not write its old one back.
    platform.GetTransform().SetPosition({0, -10, 0});
    world.StepFrames(1);
    EXPECT_EQ(platform.GetTransform().Position(), glm::vec3(0, -10, 0));
    // The body went with it: a ray finds it at its new place.
    Engine::RaycastHit hit;
    // The platform is 0.2 thick, so its top is now at -10 + 0.1 = -9.9. A body left behind would
    // be hit at y = 0.1 instead.
    ASSERT_TRUE(Engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}, INFINITY, Engine::AllLayers, hit));
    EXPECT_NEAR(hit.point.y, -9.9f, 1e-3f);
}

// A jump made by code is not motion. The body goes on from the new place with its old velocity: 50
// + 1 * 0.02 = 50.02. Were the jump read as a move within one step, it would mean about 2500 m/s.
TEST_F(PhysicsTest, TransformMovedByCodeTeleportsADynamicBodyAndKeepsItsVelocity) {
    Engine::GameObject& ball = Sphere("Ball", {0, 10, 0});
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    world.StepFrames(1);
    ball.GetTransform().SetPosition({50, 10, 0});
    world.StepFrames(1);
    EXPECT_NEAR(ball.GetTransform().Position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

// Writing a parent's transform carries its children along, so the child body's world pose has to
// be written after it. In the other order the child would end up shifted by its parent's latest
// step.
TEST_F(PhysicsTest, ChildOfAMovingBodyIsWrittenAfterItsParent) {
    Engine::GameObject& parent = Sphere("Parent", {0, 10, 0});
    Rigidbody& parentBody = parent.AddComponent<Rigidbody>();
    parentBody.SetUseGravity(false);
    parentBody.SetVelocity({5, 0, 0});
    Engine::GameObject& child = world.Create("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, -2, 0});
    child.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
    Rigidbody& childBody = child.AddComponent<Rigidbody>();
    childBody.SetUseGravity(false);
    // Ten steps are 0.2 s, so at 5 m/s the parent moves 1 m. The child starts at world (0, 8, 0),
    // from its local offset of -2, and has no velocity of its own.
    world.StepFrames(10);
    EXPECT_NEAR(parent.GetTransform().Position().x, 1.0f, 1e-4f);
    // The child body does not move: its world pose stays although its parent moved.
    EXPECT_NEAR(child.GetTransform().Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(child.GetTransform().Position().y, 8.0f, 1e-4f);
}

TEST_F(PhysicsTest, BodyRestingOnTheGroundFallsAsleepAndWakesWhenPushed) {
    Ground();
    // Starts 0.1 above its resting height of 0.5, so it is surely moving when first asked whether
    // it sleeps.
    Engine::GameObject& crate = Box("Crate", {0, 0.6f, 0});
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    world.StepFrames(1);
    EXPECT_FALSE(body.IsSleeping());
    // Long enough for the crate to land, settle, and then stay still for as long as the engine
    // asks before sleep.
    world.StepSeconds(4.0f);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
    // The push itself must wake the body, before any step runs; a sleeping body would otherwise
    // not be moved by the steps below.
    body.AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(body.IsSleeping());
    // Five steps are 0.1 s: up 0.5 m at 5 m/s, less about 0.06 m for gravity, so y is near 0.94,
    // well clear of the 0.8 asked for.
    world.StepFrames(5);
    EXPECT_GT(crate.GetTransform().Position().y, 0.8f);
}

TEST_F(PhysicsTest, FastSmallSphereWithContinuousDetectionDoesNotTunnelThroughAThinBox) {
    for (bool ccd : {false, true}) {
        SCOPED_TRACE(ccd ? "with CCD" : "without CCD");
        Engine::GameObject& plate = Box("Plate", {0, 0, 0}, {10, 0.02f, 10});
        Engine::GameObject& bullet = Sphere("Bullet", {0, 3, 0}, 0.05f);
        Rigidbody& body = bullet.AddComponent<Rigidbody>();
        body.SetContinuousCollisionDetection(ccd);
        // At 150 m/s the ball covers 3 m in one step, while the plate is only 0.02 thick, so
        // checking for overlap only at the end of each step can miss it.
        body.SetVelocity({0, -150, 0});
        world.StepFrames(10);
        const float y = bullet.GetTransform().Position().y;
        if (ccd)
            EXPECT_GT(y, 0.0f);
        else
            EXPECT_LT(y, -1.0f) << "the set-up must tunnel without CCD, or the test shows nothing";
        // Both go before the second pass, which would otherwise have two plates and the first
        // pass's ball in it.
        Engine::DestroyImmediate(bullet);
        Engine::DestroyImmediate(plate);
    }
}

TEST_F(PhysicsTest, JointedChainHangsFromAKinematicAnchorWithoutExploding) {
    Engine::GameObject& anchor = Sphere("Anchor", {0, 10, 0}, 0.1f);
    anchor.AddComponent<Rigidbody>().SetIsKinematic(true);
    // The first link hangs from the anchor; after that, each link is joined to the one made just
    // before it.
    Rigidbody* previous = anchor.GetComponent<Rigidbody>();
    std::vector<Engine::GameObject*> links;
    const float length = 0.5f;
    for (int i = 0; i < 6; ++i) {
        // Laid out sideways, so the chain must swing down under gravity.
        Engine::GameObject& link = world.Create("Link" + std::to_string(i));
        // Centres lie at x = 0.25, 0.75 and so on up to 2.75, so the links follow each other end
        // to end from the anchor at x = 0.
        link.GetTransform().SetPosition({(i + 0.5f) * length, 10, 0});
        auto& capsule = link.AddComponent<Engine::CapsuleCollider>();
        capsule.SetRadius(0.08f);
        // Shorter than the 0.5 spacing, which leaves a gap of 0.1 between neighbouring capsules so
        // that they do not start in contact.
        capsule.SetHeight(length * 0.8f);
        capsule.SetDirection(Engine::CapsuleCollider::Axis::X);
        link.AddComponent<Rigidbody>().SetMass(2.0f);
        auto& joint = link.AddComponent<Engine::CharacterJoint>();
        // In the link's own space, this is its end nearer the anchor. For the second link it is
        // 0.75 - 0.25 = 0.5 in the world, where the first link ends.
        joint.SetAnchor({-0.5f * length, 0, 0});
        joint.SetConnectedBody(previous);
        joint.SetSwing1Limit(90);
        joint.SetSwing2Limit(90);
        joint.SetTwistLimit(30);
        previous = link.GetComponent<Rigidbody>();
        links.push_back(&link);
    }
    world.StepSeconds(6.0f);
    // Pulled straight, the last link's centre is 2.75 from the anchor. The limit of 3.3 leaves
    // room for joints that give a little under load, but not for a chain that comes apart.
    const float reach = 6 * length + 0.3f;
    for (Engine::GameObject* link : links) {
        const glm::vec3 p = link->GetTransform().Position();
        // Checked first, since a distance worked out from a non-finite position says nothing about
        // the chain.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_LE(glm::length(p - glm::vec3(0, 10, 0)), reach) << link->Name();
    }
    // It swung down: the last link hangs well below the anchor.
    EXPECT_LT(links.back()->GetTransform().Position().y, 10.0f - 1.5f);
}

TEST_F(PhysicsTest, DestroyedObjectsLeaveTheWorldAndSteppingGoesOn) {
    Ground();
    Engine::GameObject& a = Sphere("A", {0, 2, 0});
    a.AddComponent<Rigidbody>();
    Engine::GameObject& b = Sphere("B", {0, 3.2f, 0});
    b.AddComponent<Rigidbody>();
    Engine::GameObject& c = Sphere("C", {0.5f, 4.4f, 0});
    c.AddComponent<Rigidbody>();
    c.AddComponent<Engine::CharacterJoint>().SetConnectedBody(b.GetComponent<Rigidbody>());
    world.StepFrames(20);
    // The ground has a collider but no Rigidbody, so it is not counted here.
    EXPECT_EQ(physics.BodyCount(), 3u);
    Engine::DestroyImmediate(b);  // a joint target, resting on another body
    world.StepFrames(20);
    // Destroy, unlike the immediate form, leaves the removal to the frames stepped below. Together
    // with the next line, this takes a whole object away in one case and just a component in the
    // other.
    Engine::Destroy(a);
    // Only the Rigidbody goes. C keeps its collider, which the last count relies on, and its joint
    // component, which is left without a body of its own.
    Engine::DestroyImmediate(*c.GetComponent<Rigidbody>());
    world.StepFrames(20);
    EXPECT_EQ(physics.BodyCount(), 0u);
    EXPECT_EQ(physics.ColliderCount(), 2u);  // the ground and C's now static sphere
}

// A setting Bullet cannot use is refused where it is made, naming the call, and the body keeps
// its last good value.
TEST_F(PhysicsTest, SettingsBulletCannotUseAreRefusedWhereTheyAreMade) {
    // Not a number is tried beside negative values because it fails every ordered comparison: a
    // check written only as "less than zero" would let it through.
    const float nan = std::nanf("");
    Engine::GameObject& object = Sphere("Body", {0, 2, 0});
    Rigidbody& body = object.AddComponent<Rigidbody>();
    auto& box = world.Create("Box").AddComponent<Engine::BoxCollider>();
    auto& capsule = world.Create("Capsule").AddComponent<Engine::CapsuleCollider>();
    auto& joint = Sphere("Joint", {0, 3, 0}).AddComponent<Engine::CharacterJoint>();
    struct Case {
        // The text that must appear in the error message, so a refusal that names some other call
        // fails the test.
        const char* call;
        std::function<void()> set;
    };
    // The lambdas capture by reference and run in the loop below, while the objects they change
    // are still alive.
    const std::vector<Case> refused = {
        {"Rigidbody::SetMass", [&] { body.SetMass(nan); }},
        {"Rigidbody::SetMass", [&] { body.SetMass(INFINITY); }},
        {"Rigidbody::SetDrag", [&] { body.SetDrag(-0.5f); }},
        {"Rigidbody::SetDrag", [&] { body.SetDrag(nan); }},
        {"Rigidbody::SetAngularDrag", [&] { body.SetAngularDrag(-1.0f); }},
        {"Collider::SetCenter",
         [&] {
             box.SetCenter({0, nan, 0});
         }},
        {"BoxCollider::SetSize",
         [&] {
             box.SetSize({1, -1, 1});
         }},
        {"BoxCollider::SetSize",
         [&] {
             box.SetSize({1, INFINITY, 1});
         }},
        {"SphereCollider::SetRadius",
         [&] { object.GetComponent<Engine::SphereCollider>()->SetRadius(-0.1f); }},
        {"CapsuleCollider::SetRadius", [&] { capsule.SetRadius(nan); }},
        {"CapsuleCollider::SetHeight", [&] { capsule.SetHeight(-2.0f); }},
        {"CharacterJoint::SetAxis",
         [&] {
             // A zero vector has no direction, so no joint frame can be built from it.
             joint.SetAxis({0, 0, 0});
         }},
        {"CharacterJoint::SetSwingAxis",
         [&] {
             joint.SetSwingAxis({nan, 1, 0});
         }},
        {"CharacterJoint::SetAnchor",
         [&] {
             joint.SetAnchor({INFINITY, 0, 0});
         }},
        {"CharacterJoint::SetSwing1Limit", [&] { joint.SetSwing1Limit(-5.0f); }},
        {"CharacterJoint::SetTwistLimit", [&] { joint.SetTwistLimit(200.0f); }},
    };
    for (const Case& c : refused) {
        try {
            c.set();
            // Does not end the test, so the remaining cases are still tried. An exception of
            // another type is not caught here and fails the test.
            ADD_FAILURE() << c.call << " took a value it cannot use";
        } catch (const Engine::InvalidOperationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.call), std::string::npos) << e.what();
        }
    }
    // None of these were set successfully before, so the last good value is the default: no drag,
    // a box of size 1 and a twist limit of 20.
    EXPECT_EQ(body.Drag(), 0.0f);
    EXPECT_EQ(box.Size(), glm::vec3(1.0f));
    EXPECT_EQ(joint.TwistLimit(), 20.0f);
    // The edges of what is allowed are taken.
    body.SetDrag(0.0f);
    // Zero size is allowed although a negative one is not, and 180 is taken for a swing limit.
    box.SetSize({0, 0, 0});
    joint.SetSwing2Limit(180.0f);
    // Being accepted is not enough: the simulation must also run with these values without
    // positions turning non-finite.
    world.StepFrames(5);
    EXPECT_TRUE(std::isfinite(object.GetTransform().Position().y));
}

}  // namespace
}  // namespace Testing
