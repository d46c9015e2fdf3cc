/*
 * Checks how a sequence lays tweens, gaps and callbacks on one timeline and drives them. Tests
 * build a sequence, step the world by whole frames of 1/60 s, and compare a log of "name@frame"
 * entries, which pins both the order and the frame of each callback. A sequence is built before
 * its first update; after that, adding items is an error. The rest covers killing, pausing,
 * looping and the loss of a tween's object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

namespace {

using Engine::Ease;
using Engine::Sequence;
using Engine::Tween;
using Engine::Tweens;

class SequenceTest : public ::testing::Test {
protected:
    // The starting frame is kept so that logged frames count from here, whatever the engine's
    // counter already shows.
    SequenceTest() {
        world.GetEngine().AddModule<Tweens>();
        first = Frame();
    }

    std::int64_t Frame() { return world.GetEngine().GetTime().FrameCount(); }
    // Frames since the test began.
    std::int64_t Elapsed() { return Frame() - first; }
    // Captures the caller's float by reference, so it has to outlive the tween's calls. Linear
    // easing keeps the value proportional to the frames elapsed.
    Tween FloatTween(float& value, float end, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                          duration)
            .SetEase(Ease::Linear);
    }
    // A callback that notes what happened and in which frame.
    std::function<void()> Note(const std::string& what) {
        // The frame is read when the callback runs, not when Note is called, so the entry records
        // the moment of the event.
        return [this, what] { events.push_back(what + "@" + std::to_string(Elapsed())); };
    }

    Testing::TestWorld world;  // fixed 1/60 s frames
    std::int64_t first = 0;
    std::vector<std::string> events;
};

TEST_F(SequenceTest, GrowThenSettleStartsEachStepFromWhereThePreviousEnded) {
    auto& view = world.Create("view");
    Engine::Transform& t = view.GetTransform();
    t.SetLocalScale(glm::vec3(0.0f));
    // Both scale tweens are made while the scale is still 0. The second must read its start only
    // when its turn comes: at frame 45 it is half-way from 2 to 1, so 1.5, where a start taken at
    // creation would give 0.5.
    Sequence s = Tweens::CreateSequence();
    s.Append(Engine::DOScale(t, glm::vec3(2.0f), 0.5f).SetEase(Ease::Linear))
        .Append(Engine::DOScale(t, glm::vec3(1.0f), 0.5f).SetEase(Ease::Linear))
        .OnComplete(Note("done"));
    EXPECT_TRUE(s.IsPlaying());
    world.StepFrames(15);
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-4f);
    world.StepFrames(15);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2.0f));
    world.StepFrames(15);
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-4f);
    world.StepFrames(15);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"done@60"}));
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(world.GetEngine().GetModule<Tweens>()->ActiveCount(), 0u);
}

TEST_F(SequenceTest, AppendJoinIntervalInsertAndCallbackTiming) {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    // On the timeline a runs 0 to 0.5 s, b joins it at 0 and ends at 0.25, and the interval ends
    // at 0.75, where the callback sits. The delay makes c run from 1.0 to 1.5, and d is inserted
    // at 0.25 and ends at 0.75 without moving the sequence's end.
    Sequence s = Tweens::CreateSequence();
    s.Append(FloatTween(a, 1.0f, 0.5f).OnComplete(Note("a")))
        .Join(FloatTween(b, 1.0f, 0.25f).OnComplete(Note("b")))
        .AppendInterval(0.25f)
        .AppendCallback(Note("callback"))
        .Append(FloatTween(c, 1.0f, 0.5f).SetDelay(0.25f).OnComplete(Note("c")))
        .Insert(0.25f, FloatTween(d, 1.0f, 0.5f).OnComplete(Note("d")))
        .OnComplete(Note("sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    world.StepFrames(120);
    // Items due in the same frame run in the order they were placed.
    EXPECT_EQ(events, (std::vector<std::string>{"b@15", "a@30", "callback@45", "d@45", "c@90",
                                                "sequence@90"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 1.0f);
}

TEST_F(SequenceTest, ABigFrameRunsEveryItemItPassesInOrder) {
    float a = 0.0f, b = 0.0f;
    Sequence s = Tweens::CreateSequence();
    s.Append(FloatTween(a, 1.0f, 0.01f).OnComplete(Note("a")))
        .AppendCallback(Note("callback"))
        .Append(FloatTween(b, 1.0f, 0.1f).OnComplete(Note("b")))
        .OnComplete(Note("sequence"));
    world.StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a@1", "callback@1"}));
    // The first frame is 0.0167 s and a needs only 0.01, so the remaining 0.0067 s must already go
    // to b.
    EXPECT_GT(b, 0.0f);
    world.StepFrames(10);
    // 0.01 + 0.1 s is 6.6 frames, so the end falls in the seventh.
    EXPECT_EQ(events.back(), "sequence@7");
}

TEST_F(SequenceTest, KillWithoutCompletingStopsEveryTweenWhereItIs) {
    float a = 0.0f, b = 0.0f;
    Tween inner = FloatTween(b, 1.0f, 0.5f).OnComplete(Note("b"));
    Sequence s = Tweens::CreateSequence();
    s.Append(FloatTween(a, 1.0f, 0.5f).OnComplete(Note("a")))
        .Append(inner)
        .AppendCallback(Note("callback"))
        .OnComplete(Note("sequence"));
    // Frame 40 is ten frames into the inner tween: a has finished, b is a third of the way.
    world.StepFrames(40);
    const float where = b;
    s.Kill();
    world.StepFrames(60);
    EXPECT_EQ(b, where);
    EXPECT_EQ(events, (std::vector<std::string>{"a@30"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillCompletingFinishesEveryItemInOrder) {
    float a = 0.0f, b = 0.0f;
    Sequence s = Tweens::CreateSequence();
    s.Append(FloatTween(a, 1.0f, 0.5f).OnComplete(Note("a")))
        .AppendCallback(Note("callback"))
        .Append(FloatTween(b, 3.0f, 0.5f).OnComplete(Note("b")))
        .OnComplete(Note("sequence"));
    world.StepFrames(10);
    // Completing reaches items that have not started yet, so b gets its end value and all four
    // callbacks log frame 10.
    s.Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a@10", "callback@10", "b@10", "sequence@10"}));
    world.StepFrames(60);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(SequenceTest, ATweenInASequenceIsDrivenByTheSequenceOnly) {
    float a = 0.0f;
    Tween tween = FloatTween(a, 1.0f, 0.5f);
    Sequence s = Tweens::CreateSequence();
    s.AppendInterval(0.5f).Append(tween);
    world.StepFrames(29);
    EXPECT_EQ(a, 0.0f);  // not advanced on its own
    // A tween waiting for its turn in a running sequence counts as playing.
    EXPECT_TRUE(tween.IsPlaying());
    s.Pause();
    EXPECT_FALSE(tween.IsPlaying());  // the sequence it is in is paused
    world.StepFrames(10);
    EXPECT_EQ(a, 0.0f);
    s.Play();
    // 29 + 31 frames are the full second of interval and tween; the ten paused frames must not
    // count.
    world.StepFrames(31);
    EXPECT_EQ(a, 1.0f);
}

TEST_F(SequenceTest, ASequenceDiesWithTheObjectOfItsTweens) {
    auto& view = world.Create("view");
    Sequence s = Tweens::CreateSequence();
    s.Append(Engine::DOScale(view.GetTransform(), 2.0f, 0.5f))
        .AppendCallback(Note("callback"))
        .OnComplete(Note("sequence"));
    world.StepFrames(10);
    Engine::DestroyImmediate(view);
    // Losing one tween's object ends the whole sequence at once, so the callback placed after that
    // tween is not run either.
    EXPECT_FALSE(s.IsActive());
    world.StepFrames(60);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, RestartLoopsReplayEveryItem) {
    float a = 0.0f;
    int callbacks = 0;
    // One pass lasts 0.5 s, or 30 frames, so the callback falls at frames 15, 45 and 75, and the
    // completion comes once, at 90.
    Sequence s = Tweens::CreateSequence();
    s.Append(FloatTween(a, 1.0f, 0.25f))
        .AppendCallback([&] { ++callbacks; })
        .AppendInterval(0.25f)
        .SetLoops(3)
        .OnComplete(Note("sequence"));
    world.StepFrames(40);  // two thirds into the second loop's tween, which restarted from 0
    EXPECT_NEAR(a, 2.0f / 3.0f, 1e-4f);
    EXPECT_EQ(callbacks, 1);
    world.StepFrames(50);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"sequence@90"}));
}

TEST_F(SequenceTest, MisuseSaysHowToBuildASequence) {
    float a = 0.0f;
    Tween ran = FloatTween(a, 1.0f, 1.0f);
    world.StepFrames(1);
    Sequence s = Tweens::CreateSequence();
    // One frame has already advanced this tween on its own, so it can no longer be placed.
    EXPECT_THROW(s.Append(ran), Engine::InvalidOperationError);
    EXPECT_THROW(s.Append(Tween()), Engine::InvalidOperationError);
    EXPECT_THROW(s.SetLoops(2, Engine::LoopType::Yoyo), Engine::InvalidOperationError);
    Tween fresh = FloatTween(a, 0.0f, 1.0f);
    s.Append(fresh);
    // A tween belongs to one sequence at most, and s already holds this one.
    EXPECT_THROW(Tweens::CreateSequence().Append(fresh), Engine::InvalidOperationError);
    EXPECT_THROW(s.Append(s), Engine::InvalidOperationError);
    // After this frame s has started, which closes it to further items.
    world.StepFrames(1);
    EXPECT_THROW(s.AppendInterval(1.0f), Engine::InvalidOperationError);
    EXPECT_THROW(s.AppendCallback([] {}), Engine::InvalidOperationError);
}

}  // namespace
