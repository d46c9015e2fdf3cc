/*
 * Checks tweens that advance in the physics step instead of the frame. Each test starts a linear
 * tween on a recording body, steps whole frames, and counts the recorded moves, one for each
 * physics step that drove the tween. Because a frame is 1/60 s and a step 0.02 s, the two clocks
 * give different counts (30 frames are 25 steps), which shows which one is in charge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

namespace {

using Engine::Ease;
using Engine::Tween;
using Engine::Tweens;

// Stands in for a kinematic body: the physics step's setter records every move it is given.
struct Body : Engine::Trackable {
    glm::vec3 position{0.0f};
    std::vector<glm::vec3> moves;
    void MovePosition(const glm::vec3& p) {
        moves.push_back(p);
        position = p;
    }
};

class PhysicsStepTweenTest : public ::testing::Test {
protected:
    PhysicsStepTweenTest() { world.GetEngine().AddModule<Tweens>(); }

    // The lambdas hold a pointer to the caller's body, so the body has to outlive the tween's
    // calls; SetTarget ties the two together and lets Kill and IsTweening find the tween by body.
    Tween MoveBody(Body& body, const glm::vec3& end, float duration) {
        Body* b = &body;
        return Tweens::ToInPhysicsStep([b] { return b->position; },
                                       [b](const glm::vec3& p) { b->MovePosition(p); }, end,
                                       duration)
            .SetTarget(body)
            .SetEase(Ease::Linear);
    }

    Testing::TestWorld world;  // 1/60 s frames, 0.02 s physics steps
};

TEST_F(PhysicsStepTweenTest, AdvancesOnlyInPhysicsStepsByTheFixedStep) {
    Body body;
    int completes = 0;
    MoveBody(body, {0.0f, 0.0f, 1.0f}, 1.0f).OnComplete([&] { ++completes; });
    world.StepFrames(1);  // 1/60 s: not yet a whole step
    EXPECT_TRUE(body.moves.empty());
    world.StepFrames(1);
    // Two frames make 0.0333 s: one step is taken and 0.0133 s is carried over.
    ASSERT_EQ(body.moves.size(), 1u);
    EXPECT_NEAR(body.moves[0].z, 0.02f, 1e-5f);

    world.StepFrames(58);  // one second of frames is fifty steps
    EXPECT_EQ(body.moves.size(), 50u);
    EXPECT_EQ(body.position, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(completes, 1);
    world.StepFrames(30);
    EXPECT_EQ(body.moves.size(), 50u);
}

TEST_F(PhysicsStepTweenTest, FrameAndStepTweensKeepTheirOwnClocks) {
    Body body;
    float frameValue = 0.0f;
    int frameUpdates = 0;
    Tweens::To([&] { return frameValue; }, [&](float v) { frameValue = v; }, 1.0f, 10.0f)
        .OnUpdate([&] { ++frameUpdates; });
    Tween step = MoveBody(body, {1.0f, 0.0f, 0.0f}, 10.0f);
    world.StepFrames(30);
    EXPECT_EQ(frameUpdates, 30);
    EXPECT_EQ(body.moves.size(), 25u);
    // Switched to the frame: now it moves once per frame.
    step.SetUpdateMode(Engine::UpdateMode::Frame);
    world.StepFrames(6);
    // Six frames add six moves, 25 + 6 = 31; still on the physics clock, the same 0.1 s would have
    // added only five.
    EXPECT_EQ(body.moves.size(), 31u);
}

TEST_F(PhysicsStepTweenTest, KillWithoutCompletingStopsTheMoves) {
    Body body;
    int completes = 0;
    Tween tween = MoveBody(body, {0.0f, 2.0f, 0.0f}, 0.5f).OnComplete([&] { ++completes; });
    // 0.2 s into a 0.5 s tween, so the kill lands mid-flight.
    world.StepFrames(12);
    const std::size_t moves = body.moves.size();
    const glm::vec3 where = body.position;
    EXPECT_TRUE(Tweens::IsTweening(body));
    EXPECT_EQ(Tweens::Kill(body), 1);
    world.StepFrames(60);
    EXPECT_EQ(body.moves.size(), moves);
    EXPECT_EQ(body.position, where);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace
