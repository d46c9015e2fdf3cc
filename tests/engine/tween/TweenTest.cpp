/*
 * Checks the life of a single tween, from its start through updates, delay, pause and loops to its
 * completion, kill or the death of its target. Tests count callbacks and compare values after a
 * known number of 1/60 s frames, so a duration of 0.5 s means 30 updates. A Tween is a handle that
 * may outlive what it refers to, and many tests go on using it after the end to show that this has
 * no effect. Callbacks that start, kill or throw during the update get their own tests, as does
 * starting a tween without the module.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

namespace {

using Engine::Ease;
using Engine::Tween;
using Engine::Tweens;

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { world.GetEngine().AddModule<Tweens>(); }

    // Dereferences without a check because the fixture's constructor has added the module.
    Tweens& Module() { return *world.GetEngine().GetModule<Tweens>(); }
    std::int64_t Frame() { return world.GetEngine().GetTime().FrameCount(); }
    // The getter and setter refer to the caller's float, which has to stay alive while the tween
    // can call them. Linear easing lets expected values be read off the frame count.
    Tween FloatTween(float& value, float end, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                          duration)
            .SetEase(Ease::Linear);
    }

    Testing::TestWorld world;  // fixed 1/60 s frames
};

TEST_F(TweenTest, TransformShortcutsReachTheirEndExactlyOnTheLastFrame) {
    const glm::vec3 end(1.1f, -2.3f, 0.1f);
    const struct {
        const char* name;
        // The exact pointer type picks the vec3 form of DOScale, which is also called with a
        // single float further down.
        Tween (*start)(Engine::Transform&, const glm::vec3&, float);
        glm::vec3 (*read)(const Engine::Transform&);
    } cases[] = {
        {"DOMove", &Engine::DOMove, [](const Engine::Transform& t) { return t.Position(); }},
        {"DOLocalMove", &Engine::DOLocalMove,
         [](const Engine::Transform& t) { return t.LocalPosition(); }},
        {"DOScale", &Engine::DOScale, [](const Engine::Transform& t) { return t.LocalScale(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = world.Create("parent");
        // The offset parent keeps world and local positions apart: the child's local x of 0.1 is
        // 10.1 in the world, so a shortcut that mixed up the two spaces would miss its half-way
        // value.
        parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        auto& child = world.Create("child", &parent.GetTransform());
        Engine::Transform& t = child.GetTransform();
        // Starts where start + (end - start) rounds away from end.
        t.SetLocalPosition({0.1f, 0.7f, 0.3f});
        t.SetLocalScale({0.1f, 0.7f, 0.3f});
        const glm::vec3 start = c.read(t);
        int completed = 0;
        std::int64_t completedAt = 0;
        Tween tween = c.start(t, end, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
            ++completed;
            completedAt = Frame();
        });
        // Taken before any frame is stepped, so the completion is expected exactly 60 frames
        // later.
        const std::int64_t first = Frame();

        world.StepFrames(30);
        const glm::vec3 half = c.read(t);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(half[axis], (start[axis] + end[axis]) / 2.0f, 1e-4f);
        // Frame 59 of 60: the tween must still be running and short of its end, so that the next
        // single frame proves there is no early or late finish.
        world.StepFrames(29);
        EXPECT_TRUE(tween.IsPlaying());
        EXPECT_NE(c.read(t), end);
        world.StepFrames(1);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(completedAt, first + 60);
        EXPECT_FALSE(tween.IsActive());
        if (std::string(c.name) == "DOMove") {
            // The world pose is set through the parent, so it is exact only to rounding.
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(c.read(t)[axis], end[axis], 1e-5f);
        } else {
            EXPECT_EQ(c.read(t), end);
        }
        // Further frames must not complete it a second time or leave it in the module.
        world.StepFrames(5);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(Module().ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, UpdatesEveryFrameThenCompletesOnceAfterTheLastUpdate) {
    float value = 0.0f;
    std::vector<std::string> calls;
    FloatTween(value, 5.0f, 0.5f)
        .OnUpdate([&] { calls.push_back("update " + std::to_string(value)); })
        .OnComplete([&] { calls.push_back("complete " + std::to_string(value)); });
    world.StepFrames(40);
    // 30 updates and one completion; the ten frames beyond the end add nothing.
    ASSERT_EQ(calls.size(), 31u);
    // The last update already sees the end value, before the completion callback runs.
    EXPECT_EQ(calls[29], "update " + std::to_string(5.0f));
    EXPECT_EQ(calls[30], "complete " + std::to_string(5.0f));
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatMoment) {
    float value = 0.0f;
    int updates = 0;
    FloatTween(value, 10.0f, 0.5f).SetDelay(0.5f).OnUpdate([&] { ++updates; });
    // One frame short of the 30-frame delay, so no update may have happened.
    world.StepFrames(29);
    EXPECT_EQ(updates, 0);
    value = 4.0f;  // changed while the tween waits: the tween starts from here
    world.StepFrames(16);
    // Frame 45 is 15 frames past the delay, half-way from 4 to 10, so 7. One frame is worth 0.2
    // here, so the tolerance of 0.05 still catches a start that is one frame off.
    EXPECT_NEAR(value, 4.0f + 6.0f * (15.0f / 30.0f), 0.05f);
    world.StepFrames(15);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(Module().ActiveCount(), 0u);
}

// With no time to spread the change over, the first frame must write the end value and still call
// both callbacks, once each.
TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
    float value = 1.0f;
    int updates = 0;
    int completes = 0;
    FloatTween(value, 3.0f, 0.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    world.StepFrames(1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndCallsNothing) {
    float value = 0.0f;
    int updates = 0;
    int completes = 0;
    Tween tween =
        FloatTween(value, 1.0f, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    world.StepFrames(30);
    // The value and the update count are kept from just before the kill, since the kill itself
    // must neither write the value nor call back.
    const float where = value;
    const int updatesBefore = updates;
    EXPECT_TRUE(tween.IsPlaying());
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    world.StepFrames(60);
    EXPECT_EQ(value, where);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Module().ActiveCount(), 0u);
    // Asking for completion on a tween already killed must not bring its completion callback back.
    tween.Kill(true);  // over: nothing happens
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillCompletingJumpsToTheEndOnce) {
    float value = 0.0f;
    std::vector<std::string> calls;
    Tween tween = FloatTween(value, 2.0f, 1.0f)
                      .SetDelay(1.0f)
                      .OnUpdate([&] { calls.push_back("update"); })
                      .OnComplete([&] { calls.push_back("complete"); });
    world.StepFrames(10);  // still in its delay
    // The kill comes 10 frames into a 60-frame delay. It skips the rest of the delay, writes the
    // end value and reports one update before the completion, the same order as a normal finish.
    tween.Kill(true);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "complete"}));
    // The second kill and the two seconds that follow cover the time the tween would have needed
    // to finish by itself.
    tween.Kill(true);
    world.StepFrames(120);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweenTest, PlayingQueryPauseAndPlay) {
    Tween empty;
    EXPECT_FALSE(empty.IsPlaying());
    empty.Kill(true);  // an empty handle does nothing
    // The setters on an empty handle still return something to chain on, so the whole line must
    // pass without effect.
    empty.SetEase(Ease::InBack).SetDelay(1.0f);

    float value = 0.0f;
    Tween tween = FloatTween(value, 1.0f, 0.5f).SetDelay(0.25f);
    EXPECT_TRUE(tween.IsPlaying());  // waiting out its delay counts as playing
    // 15 frames of delay and 5 of the 30 tween frames, so the pause catches the value at about
    // 1/6.
    world.StepFrames(20);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    const float paused = value;
    world.StepFrames(60);
    EXPECT_EQ(value, paused);
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    // 20 + 25 frames make up the full 0.75 s; the 60 paused frames must not count.
    world.StepFrames(25);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsPlaying());
    Tween copy = tween;
    // Handles compare by the tween they refer to, and that holds even after the tween is over.
    EXPECT_TRUE(copy == tween);
    EXPECT_FALSE(copy.IsActive());
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteOnceAtTheEnd) {
    float restart = 0.0f;
    float yoyo = 0.0f;
    int restartCompletes = 0;
    int yoyoCompletes = 0;
    FloatTween(restart, 1.0f, 0.5f).SetLoops(3).OnComplete([&] { ++restartCompletes; });
    FloatTween(yoyo, 1.0f, 0.5f).SetLoops(2, Engine::LoopType::Yoyo).OnComplete([&] {
        ++yoyoCompletes;
    });
    // At this point both loop types read 0.5, one rising and the other falling, so it takes the
    // next check to tell them apart.
    world.StepFrames(45);  // half-way through the second loop
    EXPECT_NEAR(restart, 0.5f, 1e-3f);
    EXPECT_NEAR(yoyo, 0.5f, 1e-3f);
    world.StepFrames(10);
    // Frame 55 is 25 frames into the second loop: restart reads 25 / 30 = 0.8333 going up, yoyo 1
    // - 0.8333 = 0.1667 coming back.
    EXPECT_NEAR(restart, 0.8333f, 1e-3f);
    EXPECT_NEAR(yoyo, 0.1667f, 1e-3f);
    world.StepFrames(5);  // 1 s: the yoyo is over, back at its start
    EXPECT_EQ(yoyo, 0.0f);
    EXPECT_EQ(yoyoCompletes, 1);
    EXPECT_EQ(restartCompletes, 0);
    // Frame 90 ends the third restart loop, and the earlier loop ends must not have called the
    // completion.
    world.StepFrames(30);
    EXPECT_EQ(restart, 1.0f);
    EXPECT_EQ(restartCompletes, 1);
}

TEST_F(TweenTest, TweenDiesSilentlyWithItsTarget) {
    const struct {
        const char* name;
        bool immediate;
    } cases[] = {{"DestroyImmediate", true}, {"Destroy at the end of the frame", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& object = world.Create("target");
        int updates = 0;
        int completes = 0;
        Tween tween = Engine::DOMove(object.GetTransform(), {0.0f, 5.0f, 0.0f}, 1.0f)
                          .OnUpdate([&] { ++updates; })
                          .OnComplete([&] { ++completes; });
        EXPECT_TRUE(Tweens::IsTweening(object.GetTransform()));
        world.StepFrames(10);
        if (c.immediate)
            Engine::DestroyImmediate(object);
        else
            Engine::Destroy(object);
        // The count is kept after the destroy call, because a deferred Destroy still allows one
        // more update in the coming frame.
        const int updatesBefore = updates;
        world.StepFrames(1);
        EXPECT_LE(updates, updatesBefore + 1);  // Destroy acts after this frame's update
        EXPECT_FALSE(tween.IsActive());
        const int updatesAfter = updates;
        // Twice the tween's length, long enough for a surviving tween to reach its completion.
        world.StepFrames(120);
        EXPECT_EQ(updates, updatesAfter);
        EXPECT_EQ(completes, 0);
        EXPECT_EQ(Module().ActiveCount(), 0u);
    }
}

TEST(TweenTargetTest, TweenBoundToAPlainOwnerNeverTouchesItAfterItIsGone) {
    // No physics steps, so the frame update itself is the first to meet the dead owner.
    Testing::TestWorld world(Engine::EngineOptions{.fixedDeltaTime = 1000.0f});
    world.GetEngine().AddModule<Tweens>();
    struct Owner : Engine::Trackable {
        float value = 0.0f;
    };
    auto owner = std::make_unique<Owner>();
    // The lambdas below use this bare pointer and cannot tell when the owner is gone; only
    // SetTarget gives the tween that knowledge.
    Owner* raw = owner.get();
    int completes = 0;
    Tween tween =
        Tweens::To([raw] { return raw->value; }, [raw](float v) { raw->value = v; }, 1.0f, 1.0f)
            .SetTarget(*owner)
            .OnComplete([&] { ++completes; });
    world.StepFrames(5);
    EXPECT_GT(owner->value, 0.0f);
    owner.reset();  // the setter would now write freed memory
    // The handle reports the death at once, before any frame is stepped.
    EXPECT_FALSE(tween.IsActive());
    world.StepFrames(90);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(world.GetEngine().GetModule<Tweens>()->ActiveCount(), 0u);
}

TEST_F(TweenTest, BindingToAnOwnerKeepsTheShortcutsTransformGuarded) {
    struct Owner : Engine::Trackable {};
    Owner owner;
    auto& object = world.Create("moved");
    int updates = 0;
    // DOMove already follows its transform. Setting an owner must add a second guard, not replace
    // the first, or the update after the object is destroyed would write to a transform that no
    // longer exists.
    Tween tween = Engine::DOMove(object.GetTransform(), {1.0f, 0.0f, 0.0f}, 1.0f)
                      .SetTarget(owner)
                      .OnUpdate([&] { ++updates; });
    world.StepFrames(5);
    EXPECT_TRUE(Tweens::IsTweening(owner));
    Engine::DestroyImmediate(object);
    world.StepFrames(30);
    // Five frames ran before the object went, and none of the thirty after it may add an update,
    // although the owner is still alive.
    EXPECT_EQ(updates, 5);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillByTargetKillsOnlyThatTargetsTweens) {
    auto& a = world.Create("a");
    auto& b = world.Create("b");
    Tween moveA = Engine::DOMove(a.GetTransform(), {1.0f, 0.0f, 0.0f}, 1.0f);
    Tween scaleA = Engine::DOScale(a.GetTransform(), 2.0f, 1.0f);
    Tween moveB = Engine::DOMove(b.GetTransform(), {1.0f, 0.0f, 0.0f}, 1.0f);
    world.StepFrames(3);
    // The return value is the number of tweens killed: the move and the scale, both bound to the
    // same transform.
    EXPECT_EQ(Tweens::Kill(a.GetTransform()), 2);
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(scaleA.IsActive());
    EXPECT_TRUE(moveB.IsPlaying());
    EXPECT_FALSE(Tweens::IsTweening(a.GetTransform()));
    EXPECT_TRUE(Tweens::IsTweening(b.GetTransform()));
    // Only three of 60 frames have run, so reaching the full 1.0 on x comes from the completing
    // kill.
    EXPECT_EQ(Tweens::Kill(b.GetTransform(), true), 1);
    EXPECT_EQ(b.GetTransform().Position(), glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheUpdate) {
    const std::int64_t first = Frame();
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // The handles are declared ahead of the callbacks that assign or kill them, because those
    // lambdas capture them by reference.
    Tween second;
    std::int64_t secondDoneAt = 0;
    // The first tween ends at frame 15 and starts the second there; with 15 frames of its own,
    // counted from the next update, that one ends at frame 30.
    FloatTween(a, 1.0f, 0.25f).OnComplete([&] {
        second = FloatTween(b, 1.0f, 0.25f).OnComplete([&] { secondDoneAt = Frame(); });
    });
    // Made after the killer, so it is still due in the same update when it is killed.
    Tween victim;
    int victimUpdates = 0;
    // Killer and victim both write c, which is not checked; only the victim's update count
    // matters.
    Tween killer = FloatTween(c, 1.0f, 1.0f).OnUpdate([&] {
        if (Frame() == first + 10)
            victim.Kill();
    });
    victim = FloatTween(c, -1.0f, 1.0f).OnUpdate([&] { ++victimUpdates; });
    world.StepFrames(15);
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(b, 0.0f);  // made during the update: first advanced in the next one
    world.StepFrames(15);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(secondDoneAt, first + 30);
    // The killer runs first in frame 10 and the victim must be skipped in that same update, so it
    // stops at nine.
    EXPECT_EQ(victimUpdates, 9);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(killer.IsPlaying());
}

TEST_F(TweenTest, ATweenMayKillOrCompleteItselfFromItsOwnCallback) {
    float killed = 0.0f;
    float completed = 0.0f;
    int killedUpdates = 0;
    int completes = 0;
    // Declared empty first so that the lambda can capture the variable by reference; by the time
    // the callback runs, it holds the tween being updated.
    Tween self;
    self = FloatTween(killed, 1.0f, 1.0f).OnUpdate([&] {
        if (++killedUpdates == 3)
            self.Kill();
    });
    Tween other;
    // Completing from inside the update callback must still give one completion, even though the
    // update that made the call has yet to finish.
    other = FloatTween(completed, 1.0f, 1.0f).OnUpdate([&] { other.Kill(true); }).OnComplete([&] {
        ++completes;
    });
    world.StepFrames(10);
    EXPECT_EQ(killedUpdates, 3);
    // The third update writes its value before its callback kills the tween, so three frames of
    // progress remain: 3 / 60 = 0.05.
    EXPECT_NEAR(killed, 3.0f / 60.0f, 1e-5f);
    EXPECT_EQ(completed, 1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndKillsOnlyItsTween) {
    float bad = 0.0f;
    float good = 0.0f;
    Tween failing = FloatTween(bad, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    Tween fine = FloatTween(good, 1.0f, 0.5f);
    // Exactly the length of the good tween, which must finish although the other one fails in the
    // first frame.
    world.StepFrames(30);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_EQ(good, 1.0f);
    EXPECT_TRUE(world.Log().Contains("boom"));
    // One log entry for 30 frames shows that the failing tween was dropped after its first throw
    // and not called again each frame.
    EXPECT_EQ(world.Log().Count(Engine::LogLevel::Error), 1u);
}

TEST(TweensModuleTest, StartingATweenWithoutTheModuleSaysHowToAddIt) {
    // A plain TEST with its own world, because the fixture would add the module whose absence is
    // tested here.
    Testing::TestWorld world;
    float value = 0.0f;
    try {
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
        FAIL() << "expected InvalidOperationError";
    } catch (const Engine::InvalidOperationError& error) {
        // The text is checked too: the message has to name the call that adds the module, so the
        // caller learns what to do.
        EXPECT_NE(std::string(error.what()).find("AddModule<Engine::Tweens>"), std::string::npos);
    }
}

}  // namespace
