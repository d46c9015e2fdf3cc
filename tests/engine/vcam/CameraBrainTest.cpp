// The brain on the main camera: which shot it shows and how it blends to the next.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/support/GlmExpect.h"
#include "tests/support/TestWorld.h"

using Engine::CameraBrain;
using Engine::Ease;
using Engine::VirtualCamera;
using Testing::ExpectNear;

namespace {

struct BrainWorld {
    Testing::TestWorld world;
    Engine::Camera& camera;
    CameraBrain& brain;

    explicit BrainWorld(float blendTime = 1.0f, Ease ease = Ease::Linear)
        : camera(world.Create("Main Camera").AddComponent<Engine::Camera>()),
          brain(camera.GetGameObject().AddComponent<CameraBrain>()) {
        camera.SetIsMain(true);
        brain.SetBlendTime(blendTime);
        brain.SetBlendEase(ease);
    }

    VirtualCamera& Shot(const char* name, int priority, glm::vec3 position = glm::vec3(0.0f),
                        glm::vec3 euler = glm::vec3(0.0f), float fov = 60.0f) {
        auto& shot = world.Create(name).AddComponent<VirtualCamera>();
        shot.SetPriority(priority);
        shot.GetTransform().SetPosition(position);
        shot.GetTransform().SetEulerAngles(euler);
        shot.SetFieldOfView(fov);
        return shot;
    }

    glm::vec3 Position() const { return camera.GetTransform().Position(); }
};

TEST(CameraBrain, ShowsTheLiveShotOfTheHighestPriorityCutToAtFirst) {
    BrainWorld w;
    auto& low = w.Shot("low", 1, {1, 0, 0});
    auto& high = w.Shot("high", 5, {0, 7, -3}, {30, 0, 0}, 40.0f);
    w.world.StepFrames(1);
    EXPECT_EQ(w.brain.ActiveVirtualCamera(), &high);
    EXPECT_FALSE(w.brain.IsBlending()) << "the first shot is not blended to";
    ExpectNear(w.Position(), {0, 7, -3});
    EXPECT_FLOAT_EQ(w.camera.FieldOfView(), 40.0f);

    // Switched off or destroyed, a shot no longer counts.
    high.SetEnabled(false);
    w.world.StepFrames(1);
    EXPECT_EQ(w.brain.ActiveVirtualCamera(), &low);
    high.SetEnabled(true);
    w.world.StepFrames(1);
    EXPECT_EQ(w.brain.ActiveVirtualCamera(), &high);
    Engine::DestroyImmediate(high.GetGameObject());
    w.world.StepFrames(1);
    EXPECT_EQ(w.brain.ActiveVirtualCamera(), &low);
}

TEST(CameraBrain, AmongEqualPrioritiesTheOneSetLastWins) {
    BrainWorld w(0.0f);
    auto& a = w.Shot("a", 3, {1, 0, 0});
    auto& b = w.Shot("b", 3, {2, 0, 0});
    auto& c = w.Shot("c", 1, {3, 0, 0});
    w.world.StepFrames(1);
    EXPECT_EQ(w.brain.ActiveVirtualCamera(), &b) << "b was set after a";
    a.SetPriority(3);
    w.world.StepFrames(1);
    EXPECT_EQ(w.brain.ActiveVirtualCamera(), &a) << "setting the same value again counts";
    c.SetPriority(3);
    w.world.StepFrames(1);
    EXPECT_EQ(w.brain.ActiveVirtualCamera(), &c);
    ExpectNear(w.Position(), {3, 0, 0});
    // Becoming live counts as a setting.
    b.SetEnabled(false);
    b.SetEnabled(true);
    w.world.StepFrames(1);
    EXPECT_EQ(w.brain.ActiveVirtualCamera(), &b);
    // A higher priority beats any later equal.
    a.SetPriority(4);
    b.SetPriority(3);
    w.world.StepFrames(1);
    EXPECT_EQ(w.brain.ActiveVirtualCamera(), &a);
}

TEST(CameraBrain, ABlendMovesPositionRotationAndFieldOfViewAlongTheEase) {
    struct Case {
        Ease ease;
        int frames;  // of 1/60 s, into a blend of 1 s
    };
    const Case cases[] = {{Ease::Linear, 30},    {Ease::Linear, 15}, {Ease::InQuad, 30},
                          {Ease::InOutSine, 45}, {Ease::Linear, 60}, {Ease::Linear, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << Engine::EaseName(c.ease) << ", " << c.frames << " frames");
        BrainWorld w(1.0f, c.ease);
        auto& from = w.Shot("from", 5, {0, 10, 0}, {0, 0, 0}, 40.0f);
        auto& to = w.Shot("to", 1, {4, 2, -8}, {0, 90, 0}, 80.0f);
        w.world.StepFrames(1);
        to.SetPriority(10);
        w.world.StepFrames(c.frames);
        const float linear = std::min(static_cast<float>(c.frames) / 60.0f, 1.0f);
        const float p = Engine::Evaluate(c.ease, linear);
        ExpectNear(w.Position(), glm::mix(glm::vec3(0, 10, 0), glm::vec3(4, 2, -8), p), 1e-3f);
        EXPECT_NEAR(w.camera.FieldOfView(), 40.0f + 40.0f * p, 1e-2f);
        // Turning about +Y only: the yaw goes from 0 to 90 degrees along the same curve.
        EXPECT_NEAR(w.camera.GetTransform().EulerAngles().y, 90.0f * p, 0.05f);
        EXPECT_EQ(w.brain.IsBlending(), linear < 1.0f);
        (void)from;
    }
}

TEST(CameraBrain, AnInterruptedBlendGoesOnFromWhereTheCameraIs) {
    BrainWorld w(1.0f);
    w.Shot("a", 5, {0, 0, 0});
    auto& b = w.Shot("b", 1, {10, 0, 0});
    auto& c = w.Shot("c", 1, {0, 0, 10});
    w.world.StepFrames(1);
    b.SetPriority(10);
    w.world.StepFrames(30);
    ExpectNear(w.Position(), {5, 0, 0}, 1e-3f);
    c.SetPriority(20);
    w.world.StepFrames(1);
    // One sixtieth of the way from (5, 0, 0) to c, not a jump back to a or on to b.
    ExpectNear(w.Position(), glm::mix(glm::vec3(5, 0, 0), glm::vec3(0, 0, 10), 1.0f / 60.0f),
               1e-3f);
    w.world.StepFrames(59);
    ExpectNear(w.Position(), {0, 0, 10}, 1e-3f);
}

TEST(CameraBrain, ABlendTracksAMovingShotAndAZeroBlendTimeCuts) {
    BrainWorld w(0.5f);
    w.Shot("a", 5, {0, 0, 0});
    auto& b = w.Shot("b", 1, {10, 0, 0});
    w.world.StepFrames(1);
    b.SetPriority(10);
    w.world.StepFrames(10);
    b.GetTransform().SetPosition({20, 0, 0});
    w.world.StepFrames(20);
    ExpectNear(w.Position(), {20, 0, 0}, 1e-3f);

    w.brain.SetBlendTime(0.0f);
    auto& cut = w.Shot("cut", 30, {0, 5, 5});
    w.world.StepFrames(1);
    EXPECT_EQ(w.brain.ActiveVirtualCamera(), &cut);
    EXPECT_FALSE(w.brain.IsBlending());
    ExpectNear(w.Position(), {0, 5, 5});
    EXPECT_THROW(w.brain.SetBlendTime(-1.0f), Engine::InvalidOperationError);
}

TEST(CameraBrain, WithoutAnyShotTheCameraStaysPut) {
    BrainWorld w;
    w.camera.GetTransform().SetPosition({1, 2, 3});
    w.world.StepFrames(3);
    EXPECT_EQ(w.brain.ActiveVirtualCamera(), nullptr);
    ExpectNear(w.Position(), {1, 2, 3});
}

}  // namespace

namespace {

// A shot 10 m behind a 4 m wide, 1 m tall box: with 60 degrees it fits a portrait phone (the
// box fills 4 / 11.5 of a 0.5625 aspect's width), a very narrow screen cuts its sides, and the
// shot widens there just enough to hold it inside the padding; it never narrows.
TEST(CameraBrain, AShotThatKeepsABoxInViewWidensOnlyAsFarAsTheScreenNeeds) {
    BrainWorld w;
    auto& box = w.world.Create("box");
    box.GetTransform().SetPosition({0, 0, 10});
    auto& shot = w.Shot("shot", 5, {0, 0, 0}, {0, 0, 0}, 60.0f);
    const float padding = 0.05f;
    shot.SetKeepInView(&box.GetTransform(), glm::vec3(0.0f), {4.0f, 1.0f, 0.0f}, padding);
    struct Case {
        glm::ivec2 screen;
        bool widens;
    };
    for (const Case c : {Case{{720, 1280}, false}, Case{{1280, 720}, false},
                         Case{{200, 1280}, true}, Case{{100, 1280}, true}}) {
        SCOPED_TRACE(c.screen.x);
        w.camera.SetScreenSize(c.screen);
        w.world.StepFrames(1);
        EXPECT_EQ(w.camera.FieldOfView() > 60.0f + 1e-3f, c.widens);
        EXPECT_GE(w.camera.FieldOfView(), 60.0f);
        // The box's outer edge lands on the padding's edge when widened, inside it when not.
        const float right = w.camera.WorldToViewportPoint({2.0f, 0.0f, 10.0f}).x;
        if (c.widens) {
            EXPECT_NEAR(right, 1.0f - padding, 1e-3f);
        } else {
            EXPECT_LE(right, 1.0f - padding);
        }
    }
    // A destroyed box keeps nothing in view: the shot is as authored.
    Engine::DestroyImmediate(box);
    w.world.StepFrames(1);
    EXPECT_FLOAT_EQ(w.camera.FieldOfView(), 60.0f);
}

TEST(CameraBrain, AShakeMovesTheViewAcrossItsOwnAxesFadesOnUnscaledTimeAndEndsOnTheShot) {
    BrainWorld w;
    w.Shot("aim", 5, {0, 4, -6}, {0, 90, 0});  // looking along +X: its right is -Z
    w.world.StepFrames(1);
    w.world.GetEngine().GetTime().SetTimeScale(0.0f);  // a paused game still shakes
    w.brain.Shake(0.2f, 0.5f);
    w.brain.Shake(0.05f, 2.0f);  // weaker than what is left: ignored
    float largest = 0.0f;
    for (int frame = 0; frame < 6; ++frame) {
        w.world.StepFrames(1);
        const glm::vec3 offset = w.Position() - glm::vec3(0, 4, -6);
        EXPECT_NEAR(offset.x, 0.0f, 1e-4f) << "never along the view";
        EXPECT_LE(glm::length(offset), 0.2f * std::sqrt(2.0f) + 1e-4f);
        largest = std::max(largest, glm::length(offset));
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_TRUE(w.brain.IsShaking());
    w.world.StepFrames(30);  // half a second of frames has passed
    EXPECT_FALSE(w.brain.IsShaking());
    ExpectNear(w.Position(), {0, 4, -6});
}

}  // namespace

namespace {

TEST(CameraBrain, ABlendPassesAroundAKeepOutSphereAndStillLandsOnItsShots) {
    BrainWorld w(1.0f);
    // From z = 10 back to z = -10, straight through an obstacle at the origin.
    auto& away = w.Shot("away", 5, {0, 1, 10});
    auto& home = w.Shot("home", 1, {0, 1, -10});
    Engine::GameObject& obstacle = w.world.Create("Obstacle");
    w.brain.AddKeepOut(obstacle.GetTransform(), 3.0f);
    w.world.StepFrames(1);
    ExpectNear(w.Position(), {0, 1, 10});
    away.SetPriority(0);
    float nearest = 1e9f;
    while (true) {
        w.world.StepFrames(1);
        nearest = std::min(nearest, glm::length(w.Position()));
        if (!w.brain.IsBlending())
            break;
    }
    EXPECT_NEAR(nearest, 3.0f, 1e-3f) << "it went round, at the sphere's surface";
    ExpectNear(w.Position(), {0, 1, -10});
    (void)home;

    // A shot inside the sphere is still reached: the sphere shrinks to the nearer end.
    auto& close = w.Shot("close", 9, {0, 0, 1});
    w.world.StepFrames(61);
    ExpectNear(w.Position(), {0, 0, 1});
    EXPECT_GE(glm::length(w.Position()), 1.0f - 1e-4f);
    (void)close;
    EXPECT_THROW(w.brain.AddKeepOut(obstacle.GetTransform(), 0.0f), Engine::InvalidOperationError);
}

}  // namespace
