// The predicted flight against the closed-form flight and against a real body's flight, the cut
// at colliders on the mask by rays and by a swept sphere, and the line's display duration.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/trajectory/TrajectoryPredictor.h"
#include "tests/support/GlmExpect.h"
#include "tests/support/TestWorld.h"

namespace {

using Engine::TrajectoryPredictor;

const glm::vec3 kGravity(0.0f, -9.81f, 0.0f);
constexpr float kPi = 3.14159265f;

// A launch of `speed` m/s at `degrees` above the horizon, towards +Z.
glm::vec3 Launch(float speed, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return {0.0f, speed * std::sin(a), speed * std::cos(a)};
}

TEST(TrajectoryFlight, WithoutDragItIsTheParabola) {
    struct Case {
        float speed, degrees, t;
    };
    const Case cases[] = {{10, 45, 0.0f}, {10, 45, 0.7f}, {18, 30, 1.3f}, {5, 80, 2.0f}};
    const glm::vec3 start(1.0f, 2.0f, -3.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s at " << c.degrees << " deg, t " << c.t);
        const glm::vec3 v = Launch(c.speed, c.degrees);
        Testing::ExpectNear(TrajectoryPredictor::PositionAt(start, v, kGravity, 0.0f, c.t),
                            start + v * c.t + 0.5f * kGravity * c.t * c.t);
    }
}

TEST(TrajectoryFlight, ApexIsAtTheClosedFormHeightAndTime) {
    const float speed = 14.0f;
    const float degrees = 40.0f;
    const glm::vec3 v = Launch(speed, degrees);
    const float apexTime = v.y / 9.81f;
    const float apexHeight = v.y * v.y / (2.0f * 9.81f);
    // Sampled finely, the highest sample is the apex.
    const std::vector<glm::vec3> path =
        TrajectoryPredictor::SamplePath({0, 0, 0}, v, kGravity, 0.0f, 0.001f, 4000);
    float highest = -1.0f;
    std::size_t at = 0;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i].y > highest) {
            highest = path[i].y;
            at = i;
        }
    EXPECT_NEAR(highest, apexHeight, 1e-3f);
    EXPECT_NEAR(static_cast<float>(at) * 0.001f, apexTime, 0.002f);
}

TEST(TrajectoryFlight, LinearDragMatchesAFinelyIntegratedFlightAndFallsShort) {
    const glm::vec3 v = Launch(20.0f, 35.0f);
    const float drag = 0.4f;
    // dv/dt = g - k v, integrated in tiny steps.
    glm::vec3 p(0.0f), vel = v;
    const float h = 1e-4f;
    for (int i = 0; i < 15000; ++i) {
        vel += (kGravity - drag * vel) * h;
        p += vel * h;
    }
    const float t = 1.5f;
    const glm::vec3 predicted = TrajectoryPredictor::PositionAt({0, 0, 0}, v, kGravity, drag, t);
    Testing::ExpectNear(predicted, p, 5e-3f);
    const glm::vec3 free = TrajectoryPredictor::PositionAt({0, 0, 0}, v, kGravity, 0.0f, t);
    EXPECT_LT(predicted.z, free.z);
    EXPECT_LT(predicted.y, free.y);
}

TEST(TrajectoryFlight, SamplesStartAtTheStartOneTimeStepApart) {
    const glm::vec3 v = Launch(10.0f, 45.0f);
    const std::vector<glm::vec3> path =
        TrajectoryPredictor::SamplePath({0, 1, 0}, v, kGravity, 0.0f, 0.1f, 5);
    ASSERT_EQ(path.size(), 5u);
    Testing::ExpectNear(path[0], {0, 1, 0});
    Testing::ExpectNear(path[3],
                        TrajectoryPredictor::PositionAt({0, 1, 0}, v, kGravity, 0.0f, 0.3f));
    EXPECT_TRUE(TrajectoryPredictor::SamplePath({0, 0, 0}, v, kGravity, 0.0f, 0.1f, 0).empty());
    EXPECT_TRUE(TrajectoryPredictor::SamplePath({0, 0, 0}, v, kGravity, 0.0f, 0.0f, 5).empty());
}

class PredictorTest : public ::testing::Test {
protected:
    PredictorTest()
        : world(Engine::EngineOptions{.fixedFrameTime = 0.02f, .fixedDeltaTime = 0.02f}) {
        world.GetEngine().AddModule<Engine::Physics>();
        predictor = &world.Create("Predictor").AddComponent<TrajectoryPredictor>();
        predictor->SetTimeStep(0.05f);
        predictor->SetMaxPoints(200);
    }

    Engine::GameObject& Wall(const glm::vec3& position, const glm::vec3& size, int layer) {
        Engine::GameObject& wall = world.Create("Wall");
        wall.SetLayer(layer);
        wall.GetTransform().SetPosition(position);
        wall.AddComponent<Engine::BoxCollider>().SetSize(size);
        return wall;
    }

    Testing::TestWorld world;
    TrajectoryPredictor* predictor = nullptr;
};

TEST_F(PredictorTest, ThePathEndsOnFlatGroundAtTheClosedFormRange) {
    Wall({0, -0.5f, 0}, {200, 1, 200}, 14);
    predictor->SetCollisionMask(1u << 14);
    const float speed = 13.0f;
    predictor->Predict3D({0, 0.01f, 0}, Launch(speed, 45.0f), kGravity, 0.0f);
    const float range = speed * speed / 9.81f;
    const glm::vec3 last = predictor->GetLastPoint();
    // The last point is where the chord between two samples meets the ground.
    EXPECT_NEAR(last.y, 0.0f, 0.05f);  // within the ground's collision margin
    EXPECT_NEAR(last.z, range, 0.05f);
    EXPECT_LT(predictor->PositionCount(), 200);
    EXPECT_EQ(predictor->Line().PositionCount(), predictor->PositionCount());
}

TEST_F(PredictorTest, ASampleLandingJustAboveTheGroundStillEndsThePathThere) {
    // With these numbers one sample falls 3.5 cm above the ground, inside its collision margin.
    Wall({0, -0.5f, 30}, {200, 1, 200}, 14);
    predictor->SetCollisionMask(1u << 14);
    predictor->SetTimeStep(0.04f);
    predictor->SetMaxPoints(100);
    predictor->Predict3D({0, 3, 0}, {0, 9, 10.7f}, kGravity, 0.0f);
    EXPECT_NEAR(predictor->GetLastPoint().y, 0.0f, 0.05f);
    EXPECT_NEAR(predictor->GetLastPoint().z, 22.7f, 0.1f);
}

TEST_F(PredictorTest, AWallStopsThePathOnlyWhenItsLayerIsOnTheMask) {
    Wall({0, 0, 6}, {10, 20, 0.1f}, 13);
    const glm::vec3 v = Launch(15.0f, 20.0f);
    struct Case {
        Engine::LayerMask mask;
        bool stops;
    };
    for (const Case c : {Case{1u << 13, true}, Case{1u << 14, false}}) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask);
        predictor->SetCollisionMask(c.mask);
        predictor->Predict3D({0, 1, 0}, v, kGravity, 0.0f);
        if (c.stops) {
            EXPECT_NEAR(predictor->GetLastPoint().z, 6.0f - 0.05f, 1e-3f);
        } else {
            EXPECT_EQ(predictor->PositionCount(), 200);
            EXPECT_GT(predictor->GetLastPoint().z, 6.0f);
        }
    }
}

// Predicts in its Update while `draw` is set, as the rig does from the player's input.
class Drawer final : public Engine::Component {
public:
    void Update() override {
        if (!draw)
            return;
        GetComponent<TrajectoryPredictor>()->Predict3D({0, 0, 0}, {0, 0, 5}, kGravity, 0.0f);
        if (once)
            draw = false;
    }
    bool draw = false;
    bool once = true;
};

TEST_F(PredictorTest, WithThePhysicsStepThePathIsTheFlightOfARealBody) {
    // A ball with drag thrown in the engine's own physics, its position after every two steps
    // against the samples of a prediction in the same steps.
    Engine::GameObject& ball = world.Create("Ball");
    ball.GetTransform().SetPosition({0, 2, 0});
    ball.AddComponent<Engine::SphereCollider>().SetRadius(0.1f);
    auto& body = ball.AddComponent<Engine::Rigidbody>();
    body.SetDrag(0.4f);
    world.StepFrames(1);
    const glm::vec3 start = ball.GetTransform().Position();
    const glm::vec3 v = Launch(15.0f, 40.0f);
    body.SetVelocity(v);
    const std::vector<glm::vec3> stepped =
        TrajectoryPredictor::SamplePath(start, v, kGravity, 0.4f, 0.04f, 40, 0.02f);
    const std::vector<glm::vec3> exact =
        TrajectoryPredictor::SamplePath(start, v, kGravity, 0.4f, 0.04f, 40);
    float worstStepped = 0.0f, worstExact = 0.0f;
    for (std::size_t i = 1; i < stepped.size(); ++i) {
        world.StepFrames(2);
        const glm::vec3 real = ball.GetTransform().Position();
        worstStepped = std::max(worstStepped, glm::distance(real, stepped[i]));
        worstExact = std::max(worstExact, glm::distance(real, exact[i]));
    }
    EXPECT_LT(worstStepped, 2e-3f);
    EXPECT_GT(worstExact, 0.1f) << "the steps' own fall, which the exact flight leaves out";
}

TEST_F(PredictorTest, ASweptSphereStopsAtTheSeamARaySlipsThroughWithItsCentreClearOfTheWall) {
    // A wall of two blocks with a 6 mm seam on the line of a flat, fast throw, and ground behind.
    Wall({-0.503f, 1, 6}, {1, 2, 0.5f}, 13);
    Wall({0.503f, 1, 6}, {1, 2, 0.5f}, 13);
    Wall({0, -0.5f, 30}, {200, 1, 200}, 14);
    predictor->SetCollisionMask((1u << 13) | (1u << 14));
    const glm::vec3 v{0, 2, 20};
    predictor->Predict3D({0, 1, 0}, v, kGravity, 0.0f);
    EXPECT_GT(predictor->GetLastPoint().z, 10.0f) << "a ray slips through the seam";

    predictor->SetSweepRadius(0.4f);
    predictor->Predict3D({0, 1, 0}, v, kGravity, 0.0f);
    const glm::vec3 centre = predictor->GetLastPoint();
    EXPECT_NEAR(centre.z, 5.75f - 0.4f, 0.05f) << "the sphere touches the wall's face";
    ASSERT_TRUE(predictor->ContactPoint().has_value());
    EXPECT_NEAR(predictor->ContactPoint()->z, 5.75f, 0.05f);
    EXPECT_NEAR(predictor->ContactPoint()->y, centre.y, 0.05f);

    // Over the wall and down: the sphere's centre stops a radius above the ground.
    predictor->Predict3D({0, 3, 0}, {0, 4, 12}, kGravity, 0.0f);
    EXPECT_NEAR(predictor->GetLastPoint().y, 0.4f, 0.05f);
    EXPECT_NEAR(predictor->ContactPoint()->y, 0.0f, 0.05f);
    predictor->SetPositionCount(0);
    EXPECT_FALSE(predictor->ContactPoint().has_value());
}

TEST_F(PredictorTest, TheLineClearsItselfOnceItsDisplayDurationHasPassed) {
    auto& drawer = predictor->GetGameObject().AddComponent<Drawer>();
    // Frames of 0.02 s: a duration of 0.05 s outlasts the frame that drew it and two more.
    predictor->SetDisplayDuration(0.05f);
    drawer.draw = true;
    world.StepFrames(3);
    EXPECT_EQ(predictor->PositionCount(), 200);
    world.StepFrames(1);
    EXPECT_EQ(predictor->PositionCount(), 0);
    EXPECT_FALSE(predictor->Line().IsDrawn());

    // A line redrawn every frame with a one-frame duration stays up; left alone, it goes.
    predictor->SetDisplayDuration(0.02f);
    drawer.draw = true;
    drawer.once = false;
    for (int i = 0; i < 5; ++i) {
        world.StepFrames(1);
        EXPECT_EQ(predictor->PositionCount(), 200);
    }
    drawer.draw = false;
    world.StepFrames(1);
    EXPECT_EQ(predictor->PositionCount(), 0);

    // The default keeps it until it is cleared by hand.
    predictor->SetDisplayDuration(INFINITY);
    predictor->Predict3D({0, 0, 0}, {0, 0, 5}, kGravity, 0.0f);
    world.StepFrames(30);
    EXPECT_EQ(predictor->PositionCount(), 200);
    predictor->SetPositionCount(500);
    EXPECT_EQ(predictor->PositionCount(), 200) << "a prediction is never padded";
    predictor->SetPositionCount(0);
    EXPECT_EQ(predictor->PositionCount(), 0);
    Testing::ExpectNear(predictor->GetLastPoint(), {0, 0, 0});
}

TEST_F(PredictorTest, ItDrawsIntoTheLineAlreadyOnItsObject) {
    Engine::GameObject& object = world.Create("WithLine");
    auto& line = object.AddComponent<Engine::LineRenderer>();
    auto& own = object.AddComponent<TrajectoryPredictor>();
    own.Predict3D({0, 0, 0}, {0, 0, 5}, kGravity, 0.0f);
    EXPECT_EQ(&own.Line(), &line);
    EXPECT_EQ(line.PositionCount(), own.MaxPoints());
    EXPECT_EQ(object.GetComponents<Engine::LineRenderer>().size(), 1u);
}

}  // namespace
