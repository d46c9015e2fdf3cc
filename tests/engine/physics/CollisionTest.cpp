// Collision reports with their impulse, continuous collision detection against thin boxes, and
// piles of bodies falling asleep.

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace Testing {
namespace {

using Engine::Collision;
using Engine::Rigidbody;

// Keeps what a body hears of its collisions.
class CollisionLog final : public Engine::Trackable {
public:
    // Both vectors are declared before `listening`, so they already exist when the handler bound
    // to `this` is registered.
    explicit CollisionLog(Rigidbody& body)
        : listening(body.OnCollision().Add({this, &CollisionLog::Hear})) {}
    void Hear(const Collision& collision) {
        heard.push_back(collision);
        // The name is copied as text during the report, so a test can still read it once the other
        // object is destroyed. A null collider is stored as "<gone>", which keeps `names` the same
        // length as `heard`.
        names.push_back(collision.collider != nullptr ? collision.collider->Name() : "<gone>");
    }
    // Adds up the reports of every step, because a stop may be spread over several steps, each
    // carrying part of the impulse. Gives 0 when nothing was heard.
    float Total() const {
        float total = 0.0f;
        for (const Collision& c : heard)
            total += c.impulse;
        return total;
    }
    std::vector<Collision> heard;
    std::vector<std::string> names;
    Engine::Connection listening;
};

TEST_F(PhysicsTest, AKinematicBodyHitByADynamicOneHearsTheImpulseThatStoppedIt) {
    struct Case {
        float mass;
        float speed;
    };
    // The second case doubles the mass and the third triples the speed, so each factor is tested
    // by itself. The expected impulses are 1 * 4 = 4, 2 * 4 = 8 and 1 * 12 = 12.
    for (const Case& c : {Case{1, 4}, Case{2, 4}, Case{1, 12}}) {
        SCOPED_TRACE(testing::Message() << c.mass << " kg at " << c.speed << " m/s");
        Engine::GameObject& wall = Box("Wall", {0, 0, 0}, {1, 4, 4});
        Rigidbody& wallBody = wall.AddComponent<Rigidbody>();
        wallBody.SetIsKinematic(true);
        CollisionLog log(wallBody);
        // The wall's near face is at x = -0.5, so the ball has 3 - 0.5 - 0.25 = 2.25 m to go. At 4
        // m/s that takes about 0.56 s, well inside the second stepped below. At 12 m/s it moves
        // 0.24 m a step, too little to skip a wall 1 m thick.
        Engine::GameObject& ball = Sphere("Ball", {-3, 0, 0}, 0.25f);
        Rigidbody& ballBody = ball.AddComponent<Rigidbody>();
        ballBody.SetMass(c.mass);
        // Without gravity the ball flies straight, so its only momentum is along x and the total
        // can be compared with mass times speed.
        ballBody.SetUseGravity(false);
        ballBody.SetVelocity({c.speed, 0, 0});
        world.StepSeconds(1.0f);
        // This has to be an ASSERT, as `front()` on an empty vector is undefined.
        ASSERT_FALSE(log.heard.empty());
        const Collision& first = log.heard.front();
        EXPECT_EQ(log.names.front(), "Ball");
        EXPECT_EQ(first.rigidbody, &ballBody);
        // Bullet stops the ball without bounce: the impulse is its momentum.
        EXPECT_NEAR(log.Total(), c.mass * c.speed, 0.1f * c.mass * c.speed);
        EXPECT_NEAR(first.normal.x, 1.0f, 1e-3f) << "from the ball towards the wall";
        EXPECT_NEAR(first.point.x, -0.5f, 0.1f) << "on the wall's face, give or take the overlap";
        // Compared exactly, since a kinematic body must not be shifted at all by what hits it.
        EXPECT_EQ(wall.GetTransform().Position(), glm::vec3(0.0f));
        // All cases share the fixture's world, so both objects must go before the next case puts
        // new ones in the same places.
        Engine::DestroyImmediate(ball);
        Engine::DestroyImmediate(wall);
    }
}

TEST_F(PhysicsTest, ARestingBodyHearsItsWeightEachStepAndUnheardBodiesHearNothing) {
    Ground();
    Engine::GameObject& crate = Box("Crate", {0, 0.5f, 0});
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    body.SetMass(3.0f);
    // Standing 2 m clear of the crate and on the same ground, this body makes contacts of its own.
    // None of them may show up in the crate's log, or the count of five below would be off.
    Engine::GameObject& other = Box("Other", {3, 0.5f, 0});
    other.AddComponent<Rigidbody>();
    // Steps taken before listening let the contact settle, so the impulses read later are the
    // steady weight.
    world.StepFrames(10);
    CollisionLog log(body);
    world.StepFrames(5);
    ASSERT_EQ(log.heard.size(), 5u) << "one report per pair and step";
    for (const Collision& c : log.heard) {
        EXPECT_EQ(c.rigidbody, nullptr) << "the ground is static";
        // In one step gravity adds 3 * 9.81 * 0.02 = 0.59 of momentum, and the ground has to
        // cancel just that much.
        EXPECT_NEAR(c.impulse, 3.0f * 9.81f * 0.02f, 0.1f);
        // The normal points from the other collider towards the body that hears the report, so
        // here it goes up from the ground to the crate.
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
    }
    EXPECT_EQ(log.names.front(), "Ground");
    // Removed handlers are not called again.
    log.listening.Disconnect();
    world.StepFrames(3);
    EXPECT_EQ(log.heard.size(), 5u);
}

TEST_F(PhysicsTest, ABodyLiftedClearOfItsRestHearsNothingAndFeelsNoOldContact) {
    Ground();
    Engine::GameObject& crate = Box("Crate", {0, 0.5f, 0});
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    world.StepFrames(10);
    CollisionLog log(body);
    // Proves that the contact is live and heard before the lift. Without this, the silence
    // afterwards could simply mean a log that never worked.
    world.StepFrames(1);
    ASSERT_EQ(log.heard.size(), 1u);
    // Lifted by less than the broadphase's padding, so the pair is kept but the shapes are apart.
    body.SetUseGravity(false);
    // With gravity off and the velocity zeroed, only a push from a leftover contact could still
    // change the height.
    body.SetVelocity({0, 0, 0});
    // The crate is 1 m tall, so a centre at 0.55 leaves a gap of 0.05 m above the ground.
    crate.GetTransform().SetPosition({0, 0.55f, 0});
    world.StepFrames(5);
    EXPECT_EQ(log.heard.size(), 1u);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.55f, 1e-4f) << "no push from a kept point";
}

TEST_F(PhysicsTest, KinematicBodiesFreedOnTheGroundAndOnEachOtherLandThere) {
    // Kinematic and static shapes never make pairs; freed, the bodies must find theirs at once.
    Ground();
    Engine::GameObject& low = Box("Low", {0, 0.5f, 0});
    Engine::GameObject& high = Box("High", {0, 1.5f, 0});
    Rigidbody& lowBody = low.AddComponent<Rigidbody>();
    Rigidbody& highBody = high.AddComponent<Rigidbody>();
    // The boxes are already stacked where they should rest: Low spans y = 0 to 1 and High y = 1 to
    // 2. Nothing has to fall into place once they are freed.
    lowBody.SetIsKinematic(true);
    highBody.SetIsKinematic(true);
    world.StepFrames(5);
    lowBody.SetIsKinematic(false);
    highBody.SetIsKinematic(false);
    // A body whose pair was not found would fall nearly 5 m in this second, far beyond the
    // tolerance of 0.05 m.
    world.StepSeconds(1.0f);
    EXPECT_NEAR(low.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(high.GetTransform().Position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsTest, AHandlerThatDestroysTheBodiesIsSafeAndAThrowIsLogged) {
    Ground();
    Engine::GameObject& a = Box("A", {0, 0.5f, 0});
    Rigidbody& bodyA = a.AddComponent<Rigidbody>();
    Engine::GameObject& b = Box("B", {0, 1.5f, 0});
    Rigidbody& bodyB = b.AddComponent<Rigidbody>();
    world.StepFrames(5);
    Engine::Connections handlers;
    // A touches both the ground and B, so it has reports to throw on. The checks at the end need
    // the exception's text in the log and also B's handler having run.
    handlers += bodyA.OnCollision().Add(Engine::Delegate<void(const Collision&)>::FromLambda(
        [&](const Collision&) { throw std::runtime_error("boom"); }));
    bool destroyed = false;
    handlers += bodyB.OnCollision().Add(
        Engine::Delegate<void(const Collision&)>::FromLambda([&](const Collision&) {
            // After the first call `a` and `b` refer to destroyed objects, so a further report
            // must not reach the destroy calls again.
            if (destroyed)
                return;
            destroyed = true;
            // Both bodies go while reports are being delivered, including the one whose handler is
            // running.
            Engine::DestroyImmediate(a);
            Engine::DestroyImmediate(b);
        }));
    world.StepFrames(3);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(world.Log().Contains("boom"));
    // The ground is still there but has no Rigidbody, so it does not count as a body.
    EXPECT_EQ(physics.BodyCount(), 0u);
}

TEST_F(PhysicsTest, AFastSphereWithContinuousDetectionStopsAtAThinStaticOrKinematicBox) {
    for (bool kinematic : {false, true}) {
        for (bool ccd : {false, true}) {
            SCOPED_TRACE(testing::Message() << (kinematic ? "kinematic" : "static") << " box, "
                                            << (ccd ? "with" : "without") << " CCD");
            Engine::GameObject& plate = Box("Plate", {0, 0, 0}, {0.1f, 6, 6});
            if (kinematic)
                plate.AddComponent<Rigidbody>().SetIsKinematic(true);
            Engine::GameObject& ball = Sphere("Ball", {-5, 0, 0}, 0.1f);
            Rigidbody& body = ball.AddComponent<Rigidbody>();
            body.SetUseGravity(false);
            body.SetContinuousCollisionDetection(ccd);
            // At 60 m/s the ball covers 1.2 m a step. Four steps from x = -5 bring it to -0.2,
            // just short of the plate's face at -0.05, and the fifth would put it at 1.0, past the
            // plate without ever overlapping it.
            body.SetVelocity({60, 0, 0});
            world.StepFrames(20);
            const float x = ball.GetTransform().Position().x;
            if (ccd)
                EXPECT_LT(x, 0.0f);
            else
                EXPECT_GT(x, 1.0f) << "the set-up must tunnel without CCD, or it shows nothing";
            Engine::DestroyImmediate(ball);
            Engine::DestroyImmediate(plate);
        }
    }
}

TEST_F(PhysicsTest, ASettledPileFallsAsleepAndStaysWhereItSettled) {
    Ground();
    std::vector<Rigidbody*> bodies;
    for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < 4; ++i) {
            // The offsets leave small gaps, so no crates start out overlapping: 0.05 m between
            // neighbours in x and 0.1 m between layers and above the ground. Each layer is also
            // shifted by 0.3 m. The last crate (layer 2, i = 3) starts at (2.25, 2.8, 0.3).
            Engine::GameObject& crate =
                Box("Crate", {i * 1.05f - 1.5f + 0.3f * layer, 0.6f + layer * 1.1f, 0.1f * i});
            bodies.push_back(&crate.AddComponent<Rigidbody>());
        }
    world.StepSeconds(8.0f);
    std::vector<glm::vec3> settled;
    for (Rigidbody* body : bodies) {
        EXPECT_TRUE(body->IsSleeping());
        // Recorded for an exact comparison after another second, since a sleeping body may not
        // creep even slightly.
        settled.push_back(body->GetTransform().Position());
    }
    world.StepSeconds(1.0f);
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(bodies[i]->GetTransform().Position(), settled[i]) << i;
    // Code still moves a sleeping body: it jumps there, wakes and falls back.
    Rigidbody& top = *bodies.back();
    top.GetTransform().SetPosition(settled.back() + glm::vec3(0, 3, 0));
    // One step of falling costs only about 4 mm of the 3 m jump, so the crate must still be more
    // than 2.5 m up.
    world.StepFrames(1);
    EXPECT_FALSE(top.IsSleeping());
    EXPECT_GT(top.GetTransform().Position().y, settled.back().y + 2.5f);
    // Falling 3 m takes about 0.8 s, so 1.5 s is enough to land.
    world.StepSeconds(1.5f);
    EXPECT_LT(top.GetTransform().Position().y, settled.back().y + 0.5f);
}

TEST_F(PhysicsTest, ACrateOnAStillKinematicSlabSleepsAndTheSlabsMoveWakesIt) {
    Engine::GameObject& slab = Box("Slab", {0, 0, 0}, glm::vec3(4.0f, 0.5f, 4.0f));
    slab.AddComponent<Rigidbody>().SetIsKinematic(true);
    // The slab's top is at y = 0.25 and the crate's underside at 0.3, so it drops 0.05 m and rests
    // with its centre near 0.75.
    Engine::GameObject& crate = Box("Crate", {0, 0.8f, 0});
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    world.StepSeconds(5.0f);
    EXPECT_TRUE(body.IsSleeping()) << "a kinematic body that does not move keeps nothing awake";
    // Raising the slab by 0.5 m brings the resting height to about 1.25. The bound of 1.1 below
    // can therefore only be met if the crate was carried up.
    slab.GetComponent<Rigidbody>()->MovePosition({0, 0.5f, 0});
    world.StepFrames(2);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_GT(crate.GetTransform().Position().y, 1.1f) << "lifted with the slab";
}

}  // namespace
}  // namespace Testing
