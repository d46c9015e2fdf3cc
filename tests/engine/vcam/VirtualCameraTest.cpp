// A virtual camera's follow and look-at, as the brain moves it each frame.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/support/GlmExpect.h"
#include "tests/support/TestWorld.h"

using Engine::VirtualCamera;
using Testing::ExpectNear;

namespace {

struct ShotWorld {
    Testing::TestWorld world;
    VirtualCamera& shot;
    Engine::Transform& target;

    ShotWorld()
        : shot(world.Create("shot").AddComponent<VirtualCamera>()),
          target(world.Create("target").GetTransform()) {
        auto& main = world.Create("Main Camera");
        main.AddComponent<Engine::Camera>().SetIsMain(true);
        main.AddComponent<Engine::CameraBrain>();
        shot.SetPriority(1);
    }

    glm::vec3 Position() const { return shot.GetTransform().Position(); }
};

TEST(VirtualCamera, FollowKeepsTheOffsetWithDamping) {
    ShotWorld w;
    w.target.SetPosition({10, 0, 20});
    w.shot.SetFollowOffset({0, 2, -5});
    w.shot.SetFollowDamping(0.5f);
    w.shot.SetFollow(&w.target);
    const glm::vec3 goal{10, 2, 15};
    w.world.StepFrames(1);
    // One frame closes 1 - e^(-dt / damping) of the gap.
    const float closed = 1.0f - std::exp(-(1.0f / 60.0f) / 0.5f);
    ExpectNear(w.Position(), goal * closed, 1e-3f);
    // The gap shrinks every frame and is gone after a few time constants.
    float last = glm::length(goal - w.Position());
    for (int i = 0; i < 10; ++i) {
        w.world.StepFrames(6);
        const float gap = glm::length(goal - w.Position());
        EXPECT_LT(gap, last);
        last = gap;
    }
    w.world.StepFrames(300);
    ExpectNear(w.Position(), goal, 1e-3f);
    // The offset is in world axes: turning the target does not move the shot.
    w.target.SetEulerAngles({0, 90, 45});
    w.world.StepFrames(5);
    ExpectNear(w.Position(), goal, 1e-3f);

    // Cleared (or its target destroyed), the shot stays where it is.
    w.shot.SetFollowDamping(0.0f);
    w.target.SetPosition({0, 0, 0});
    Engine::DestroyImmediate(w.target.GetGameObject());
    w.world.StepFrames(5);
    EXPECT_EQ(w.shot.Follow(), nullptr);
    ExpectNear(w.Position(), goal, 1e-3f);
}

TEST(VirtualCamera, NoDampingSnapsToTheTarget) {
    ShotWorld w;
    w.shot.SetFollowDamping(0.0f);
    w.shot.SetFollowOffset({1, 1, 1});
    w.shot.SetFollow(&w.target);
    w.target.SetPosition({3, 0, 0});
    w.world.StepFrames(1);
    ExpectNear(w.Position(), {4, 1, 1});
    w.shot.SetFollow(nullptr);
    w.target.SetPosition({9, 9, 9});
    w.world.StepFrames(1);
    ExpectNear(w.Position(), {4, 1, 1});
    EXPECT_THROW(w.shot.SetFollowDamping(-0.1f), Engine::InvalidOperationError);
    EXPECT_THROW(w.shot.SetFieldOfView(180.0f), Engine::InvalidOperationError);
}

TEST(VirtualCamera, LookAtTurnsTheShotToFaceTheTarget) {
    ShotWorld w;
    w.shot.GetTransform().SetPosition({0, 5, -10});
    w.target.SetPosition({6, 0, 4});
    w.shot.SetLookAtDamping(0.2f);
    w.shot.SetLookAt(&w.target);
    const glm::vec3 toTarget = glm::normalize(glm::vec3(6, -5, 14));
    w.world.StepFrames(1);
    const float first = glm::dot(w.shot.GetTransform().Forward(), toTarget);
    EXPECT_LT(first, 0.999f) << "damped: not there in one frame";
    w.world.StepFrames(120);
    ExpectNear(w.shot.GetTransform().Forward(), toTarget, 1e-3f);
    // Upright: the camera's right stays level.
    EXPECT_NEAR(w.shot.GetTransform().Right().y, 0.0f, 1e-3f);
    ExpectNear(w.Position(), {0, 5, -10});  // look-at alone does not move the shot
    // On the target itself there is nothing to face: the rotation is kept.
    const glm::quat kept = w.shot.GetTransform().Rotation();
    w.target.SetPosition({0, 5, -10});
    w.world.StepFrames(2);
    EXPECT_NEAR(std::abs(glm::dot(w.shot.GetTransform().Rotation(), kept)), 1.0f, 1e-5f);
}

TEST(VirtualCamera, FollowAndLookAtTogetherFrameTheTargetFromTheOffset) {
    ShotWorld w;
    w.shot.SetFollowOffset({0, 2, -5});
    w.shot.SetFollow(&w.target);
    w.shot.SetLookAt(&w.target);
    w.target.SetPosition({0, 1, 30});
    w.world.StepFrames(240);
    ExpectNear(w.Position(), {0, 3, 25}, 1e-3f);
    ExpectNear(w.shot.GetTransform().Forward(), glm::normalize(glm::vec3(0, -2, 5)), 1e-3f);
    // The main camera shows the shot.
    ExpectNear(Engine::Camera::Main()->GetTransform().Position(), {0, 3, 25}, 1e-3f);
}

}  // namespace
