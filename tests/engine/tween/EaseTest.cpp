/*
 * Checks the easing curves through Evaluate, by walking the enum by index and by comparing with
 * numbers worked out by hand. Index loops bounded by EaseCount pick up an added ease without a new
 * line here. The family test also leans on the enum's order: index 0 stands alone, then ten groups
 * of three follow as in, out, in-out. Name lookup is tested as the inverse of name printing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

using Engine::Ease;
using Engine::Evaluate;

// Relies on the enumerators running from 0 to EaseCount - 1 without gaps.
Ease At(int index) {
    return static_cast<Ease>(index);
}

TEST(EaseTest, EveryCurveMeetsBothEndsExactlyAndIsContinuousThere) {
    for (int i = 0; i < Engine::EaseCount; ++i) {
        const Ease ease = At(i);
        SCOPED_TRACE(std::string(Engine::EaseName(ease)));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Clamped outside [0, 1].
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        // No jump at the ends (circ is steepest there): a formula off by a shift shows up here.
        EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.0f, 0.01f);
        // A circ curve moves by about sqrt(2e-6) = 0.0014 over this step, so 0.01 lets the
        // steepest curve pass and still catches a real jump.
        EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(EaseTest, KnownValues) {
    constexpr float Pi = 3.14159265f;
    // Worked from the usual formulas: InExpo at 0.5 is 2^(10 * 0.5 - 10) = 2^-5 = 0.03125, and
    // OutElastic at 0.1 is 1 + 2^-1 * sin(pi / 6) = 1.25.
    const struct {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(Pi / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(Pi / 4.0f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        // The first bounce lands exactly at 1 / 2.75 of the way.
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Engine::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, BackDipsAndElasticOvershoots) {
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 1; i < 100; ++i) {
        const float t = i / 100.0f;
        lowest = std::fmin(lowest, Evaluate(Ease::InBack, t));
        highest = std::fmax(highest, Evaluate(Ease::OutElastic, t));
    }
    // InBack bottoms out at about -0.1 near t = 0.42 and OutElastic peaks at about 1.37 near t =
    // 0.13, so both limits leave a little room for the 0.01 sampling.
    EXPECT_LT(lowest, -0.09f);
    EXPECT_GT(highest, 1.3f);
}

// Each family's out curve is its in curve mirrored; the in-out curve is the in curve on the first
// half and the out curve on the second (back and elastic use their own in-out constants, so only
// their mirror and midpoint are checked).
TEST(EaseTest, FamiliesAreConsistent) {
    for (int family = 0; family < 10; ++family) {
        // Family 0 takes indices 1, 2 and 3, family 9 takes 28, 29 and 30; reordering the enum
        // breaks this arithmetic.
        const Ease in = At(1 + 3 * family);
        const Ease out = At(2 + 3 * family);
        const Ease inOut = At(3 + 3 * family);
        SCOPED_TRACE(std::string(Engine::EaseName(inOut)));
        const bool ownInOut = inOut == Ease::InOutBack || inOut == Ease::InOutElastic;
        EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f);
        for (int i = 1; i < 20; ++i) {
            const float t = i / 20.0f;
            EXPECT_NEAR(Evaluate(in, t), 1.0f - Evaluate(out, 1.0f - t), 1e-4f) << t;
            EXPECT_NEAR(Evaluate(inOut, t) + Evaluate(inOut, 1.0f - t), 1.0f, 1e-4f) << t;
            if (!ownInOut) {
                // For quad at t = 0.25 this is InQuad(0.5) / 2 = 0.125. At t = 0.5 the out half is
                // used, where (1 + 0) / 2 gives the midpoint.
                const float halves = t < 0.5f ? Evaluate(in, 2.0f * t) / 2.0f
                                              : (1.0f + Evaluate(out, 2.0f * t - 1.0f)) / 2.0f;
                EXPECT_NEAR(Evaluate(inOut, t), halves, 1e-4f) << t;
            }
        }
    }
}

TEST(EaseTest, NamesRoundTrip) {
    for (int i = 0; i < Engine::EaseCount; ++i)
        EXPECT_EQ(Engine::EaseFromName(Engine::EaseName(At(i))), At(i));
    EXPECT_EQ(Engine::EaseFromName("InOutBack"), Ease::InOutBack);
    // Lookup is case-sensitive: OutQuad is an ease, its lower-case spelling is not.
    EXPECT_FALSE(Engine::EaseFromName("outquad").has_value());
    EXPECT_FALSE(Engine::EaseFromName("").has_value());
}

}  // namespace
