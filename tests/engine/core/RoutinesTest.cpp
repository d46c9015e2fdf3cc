/*
 * Checks when delayed callbacks run and what cancels them. A component starts a routine with a
 * delay, the test world steps frames or seconds, and the callback notes the frame or sets a flag
 * that is compared afterwards. Handles returned by StartRoutine are used to stop a routine or to
 * ask the engine whether it is still pending.
 */
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using Testing::TestWorld;

namespace {

// StartRoutine is called on a component, so the tests need one, but none of its hooks matter here.
struct Owner : Engine::Component {};

// Frames (of 1/60 s) after which a routine with `delay` seconds, started before frame 1, runs.
TEST(Routines, ResumeInTheFirstFrameTheDelayHasPassedAndNeverInTheSameFrame) {
    struct Case {
        float delay;
        int frame;
    };
    // The frame is the delay in sixtieths of a second, rounded up and at least 1: 0.02 s is 1.2
    // frames, so it runs in frame 2, and a negative delay acts like zero.
    const Case cases[] = {{0.0f, 1},  {-1.0f, 1}, {0.01f, 1}, {1.0f / 60.0f, 1},
                          {0.02f, 2}, {0.5f, 30}, {1.0f, 60}, {2.0f, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        TestWorld world;
        auto& owner = world.Create("o").AddComponent<Owner>();
        // Stays 0 if the routine never runs, which no case expects.
        int ranAt = 0;
        owner.StartRoutine(
            c.delay, [&] { ranAt = static_cast<int>(world.GetEngine().GetTime().FrameCount()); });
        // Two frames more than needed, so a late run shows up as a wrong frame number.
        world.StepFrames(c.frame + 2);
        EXPECT_EQ(ranAt, c.frame);
    }
}

TEST(Routines, ARoutineStartedByAnotherRunsNoEarlierThanTheNextFrame) {
    TestWorld world;
    auto& owner = world.Create("o").AddComponent<Owner>();
    std::vector<std::int64_t> frames;
    // The outer callback runs in frame 1; the one it starts there also has no delay, yet waits for
    // frame 2.
    owner.StartRoutine(0.0f, [&] {
        frames.push_back(world.GetEngine().GetTime().FrameCount());
        owner.StartRoutine(0.0f,
                           [&] { frames.push_back(world.GetEngine().GetTime().FrameCount()); });
    });
    world.StepFrames(3);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
}

TEST(Routines, StoppedByHandleOrByTheOwnersDeathOrDeactivation) {
    enum class End { Handle, DestroyOwner, DestroyObject, Deactivate, DisableOnly };
    struct Case {
        End end;
        bool runs;
    };
    // Switching the component off is not enough: routines belong to the live object.
    const Case cases[] = {{End::Handle, false},
                          {End::DestroyOwner, false},
                          {End::DestroyObject, false},
                          {End::Deactivate, false},
                          {End::DisableOnly, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        TestWorld world;
        auto& object = world.Create("o");
        auto& owner = object.AddComponent<Owner>();
        bool ran = false;
        Engine::RoutineHandle handle = owner.StartRoutine(0.1f, [&] { ran = true; });
        EXPECT_TRUE(world.GetEngine().GetRoutines().IsRunning(handle));
        switch (c.end) {
            case End::Handle:
                owner.StopRoutine(handle);
                break;
            case End::DestroyOwner:
                Engine::DestroyImmediate(owner);
                break;
            case End::DestroyObject:
                Engine::Destroy(object);
                break;
            case End::Deactivate:
                object.SetActive(false);
                break;
            case End::DisableOnly:
                owner.SetEnabled(false);
                break;
        }
        // Five times the delay, so a routine that is still alive has surely run.
        world.StepSeconds(0.5f);
        // Switching the object back on must not revive a routine that its deactivation stopped.
        if (c.end == End::Deactivate) {
            object.SetActive(true);
            world.StepSeconds(0.5f);
        }
        EXPECT_EQ(ran, c.runs);
        // False in every case: the routine was either stopped or, with DisableOnly, has run to its
        // end.
        EXPECT_FALSE(world.GetEngine().GetRoutines().IsRunning(handle));
    }
}

TEST(Routines, StoppingAnEmptyOrFinishedHandleDoesNothingAndInactiveObjectsStartNothing) {
    TestWorld world;
    auto& object = world.Create("o");
    auto& owner = object.AddComponent<Owner>();
    int runs = 0;
    auto first = owner.StartRoutine(0.0f, [&] { ++runs; });
    auto second = owner.StartRoutine(0.1f, [&] { ++runs; });
    world.StepFrames(1);
    // The first routine has already run and the empty handle names none, so neither call may
    // disturb the second, which is still waiting. That is why the count reaches 2.
    owner.StopRoutine(first);
    owner.StopRoutine({});
    world.StepSeconds(0.2f);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(world.GetEngine().GetRoutines().IsRunning(second));

    object.SetActive(false);
    // The returned handle tests as false, and the refusal is logged.
    EXPECT_FALSE(owner.StartRoutine(0.0f, [&] { ++runs; }));
    EXPECT_TRUE(world.Log().Contains("inactive"));
}

TEST(Routines, CountScaledTime) {
    TestWorld world;
    auto& owner = world.Create("o").AddComponent<Owner>();
    world.GetEngine().GetTime().SetTimeScale(0.5f);
    bool ran = false;
    owner.StartRoutine(1.0f, [&] { ran = true; });
    // At half speed each frame adds 1/120 s of scaled time, so a delay of 1 s takes 120 frames and
    // is still short by one after 119.
    world.StepFrames(119);
    EXPECT_FALSE(ran);
    world.StepFrames(1);
    EXPECT_TRUE(ran);
}

}  // namespace
