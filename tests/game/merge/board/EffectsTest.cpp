// The particle effect and animator components the board's plates and stickmen use: playback
// state under the fixed frame time of the headless engine (1/60 s).

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "tests/support/TestWorld.h"

using Engine::Animator;
using Engine::ParticleEffect;
using Testing::TestWorld;

namespace {

// One particle a frame, each living 15 frames (0.24 s rounds up to the 15th frame).
ParticleEffect& MakeEffect(TestWorld& world, const std::string& name,
                           Engine::Transform* parent = nullptr) {
    auto& effect = world.Create(name, parent).AddComponent<ParticleEffect>();
    effect.SetEmissionRate(60.0f);
    // 0.24 s is 14.4 frames. Staying off a whole number of frames keeps float rounding from
    // shifting the frame on which a particle dies.
    effect.SetLifetime(0.24f);
    return effect;
}

TEST(ParticleEffect, EmitsAtItsRateAndParticlesAgeOut) {
    TestWorld world;
    ParticleEffect& effect = MakeEffect(world, "Sparks");
    // Frames pass before Play to show that an effect does not start by itself.
    world.StepFrames(5);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(effect.ParticleCount(), 0);

    effect.Play();
    world.StepFrames(10);
    EXPECT_EQ(effect.ParticleCount(), 10);
    world.StepFrames(50);
    EXPECT_EQ(effect.ParticleCount(), 15) << "births and deaths balance";

    effect.Stop(true, false);
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_TRUE(effect.IsPlaying()) << "stopped without clearing, its particles live on";
    // The 15 particles were born one frame apart, so one dies each frame: after 14 frames only the
    // youngest is left, and the next frame ends the effect.
    world.StepFrames(14);
    EXPECT_EQ(effect.ParticleCount(), 1);
    world.StepFrames(1);
    EXPECT_EQ(effect.ParticleCount(), 0);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST(ParticleEffect, LimitsAndDurationBoundEmission) {
    TestWorld world;
    ParticleEffect& capped = MakeEffect(world, "Capped");
    // Without the cap this effect would level off at 15 particles, as in the test above.
    capped.SetMaxParticles(4);
    ParticleEffect& burst = MakeEffect(world, "Burst");
    // A lifetime far beyond the 30 frames stepped (0.5 s) means no particle dies, so the count
    // equals the number emitted.
    burst.SetLifetime(10.0f);
    burst.SetDuration(0.1f);
    capped.Play();
    burst.Play();
    world.StepFrames(30);

    EXPECT_EQ(capped.ParticleCount(), 4);
    EXPECT_FALSE(burst.IsEmitting());
    EXPECT_TRUE(burst.IsPlaying());
    // 0.1 s is exactly six frames, so rounding may put the last birth on either side of the end;
    // hence the tolerance of one.
    EXPECT_NEAR(burst.ParticleCount(), 6, 1) << "0.1 s at 60 a second";
    EXPECT_THROW(burst.SetLifetime(0.0f), Engine::InvalidOperationError);
}

TEST(ParticleEffect, PlayAndStopReachChildEffectsOnRequest) {
    struct Case {
        const char* name;
        bool withChildren;
        bool clear;
        bool childEmitting;
        bool particlesLeft;  // on both effects
    };
    // Columns after the name: withChildren and clear are the arguments to Stop, the other two the
    // expected state. Clearing must not touch the child when withChildren is false.
    const Case cases[] = {
        {"stop all and clear", true, true, false, false},
        {"stop all, let particles live", true, false, false, true},
        {"stop only this one and clear", false, true, true, false},
        {"stop only this one", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        ParticleEffect& parent = MakeEffect(world, "Parent");
        ParticleEffect& child = MakeEffect(world, "Child", &parent.GetTransform());
        child.GetGameObject().SetActive(false);  // inactive children are reached too
        parent.Play();
        EXPECT_TRUE(child.IsEmitting());
        // Switched back on before stepping, so the child runs the same 10 frames as its parent.
        // That is under the 15-frame lifetime, so each has 10 particles when Stop is called.
        child.GetGameObject().SetActive(true);
        world.StepFrames(10);

        parent.Stop(c.withChildren, c.clear);
        EXPECT_FALSE(parent.IsEmitting());
        EXPECT_EQ(parent.ParticleCount() > 0, c.particlesLeft);
        EXPECT_EQ(child.IsEmitting(), c.childEmitting);
        if (c.withChildren)
            EXPECT_EQ(child.ParticleCount() > 0, c.particlesLeft);
        else
            EXPECT_EQ(child.ParticleCount(), 10);
    }

    TestWorld world;
    ParticleEffect& parent = MakeEffect(world, "Parent");
    ParticleEffect& child = MakeEffect(world, "Child", &parent.GetTransform());
    // Play reaches children by default, as the cases above rely on; false keeps it to this effect.
    parent.Play(false);
    EXPECT_TRUE(parent.IsEmitting());
    EXPECT_FALSE(child.IsEmitting());
}

TEST(Animator, PlaysClipsAndRebindsToTheDefaultPose) {
    TestWorld world;
    Animator& animator = world.Create("Figure").AddComponent<Animator>();
    animator.SetClip("idle", 1.0f);
    animator.SetClip("pick-up", 0.5f, false);
    // The first clip set is current without a call to Play, and adding a second one does not
    // replace it.
    EXPECT_EQ(animator.CurrentClip(), "idle");

    // 90 frames are 1.5 s, one and a half rounds of the 1 s clip, which leaves 0.5.
    world.StepFrames(90);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-3f) << "a looping clip wraps";

    animator.Play("pick-up");
    EXPECT_EQ(animator.CurrentClip(), "pick-up");
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
    // 15 frames are 0.25 s, half of the 0.5 s clip. The further 60 frames run well past its end,
    // where the time stays at 1.
    world.StepFrames(15);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-3f);
    world.StepFrames(60);
    EXPECT_EQ(animator.NormalizedTime(), 1.0f) << "a one-shot clip holds its last pose";

    // Switched off, a held figure keeps its pose.
    animator.Play("pick-up");
    animator.SetEnabled(false);
    // Ten frames would move an enabled animator a third of the way through this clip.
    world.StepFrames(10);
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
    animator.SetEnabled(true);

    // Goes back to the default clip at its start, although another clip was current.
    animator.Rebind();
    EXPECT_EQ(animator.CurrentClip(), "idle");
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
}

TEST(Animator, AnUnknownClipKeepsTheCurrentOneAndBadDurationsAreRefused) {
    TestWorld world;
    Animator& animator = world.Create("Button").AddComponent<Animator>();
    animator.SetClip("button pulse", 0.6f);
    animator.SetDefaultClip("button pulse");
    animator.Rebind();

    // An unknown name is logged rather than thrown, unlike the zero duration below, which throws
    // and leaves no clip behind.
    animator.Play("hover");
    EXPECT_EQ(animator.CurrentClip(), "button pulse");
    EXPECT_TRUE(world.Log().Contains("no clip 'hover'"));
    EXPECT_THROW(animator.SetClip("hover", 0.0f), Engine::InvalidOperationError);
    EXPECT_FALSE(animator.HasClip("hover"));
}

}  // namespace
