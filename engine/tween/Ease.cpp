/*
 * Computes eased progress in closed form, one switch case per curve, and converts between a curve
 * and its name. Evaluate settles both ends first, so the formulas see only progress strictly
 * between 0 and 1. All three bounce curves are built from one helper, as are the in-out power
 * curves. The name table is indexed by the enumerator's value, so its order must match the
 * enumeration in Ease.h.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace Engine {
namespace {

constexpr float Pi = 3.14159265358979323846f;
constexpr float BackOvershoot = 1.70158f;

// Four parabolas of equal steepness, each shifted to its own low point. Since n is d squared,
// neighbouring arcs meet at 1: at t = 1 / 2.75 the first gives n / n = 1, and the second, 0.5 /
// 2.75 from its centre, gives 0.25 + 0.75 = 1. Changing one constant alone opens a jump in the
// curve.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The in-out forms of the power curves: the in curve on the first half, mirrored on the second.
float InOutPower(float t, float power) {
    // Both forms give 0.5 at the middle. With power 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
    // 0.75 gives 1 - 0.25 / 2 = 0.875.
    if (t < 0.5f)
        return std::pow(2.0f, power - 1.0f) * std::pow(t, power);
    return 1.0f - std::pow(-2.0f * t + 2.0f, power) / 2.0f;
}

// clang-format off
constexpr std::array<std::string_view, EaseCount> Names = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on

}  // namespace

// A NaN fails the test t > 0 and so comes out as 0. Keeping t inside (0, 1) also keeps negative
// arguments from the square roots of the circ curves.
float Evaluate(Ease ease, float t) {
    // The ends are answered here so that every curve meets them exactly, whatever rounding its
    // formula has there (expo and elastic never reach their ends in closed form).
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;

    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return InOutPower(t, 3.0f);
        case Ease::InQuart:
            return std::pow(t, 4.0f);
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return InOutPower(t, 4.0f);
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return InOutPower(t, 5.0f);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        // The squared term wins early, so the curve first dips below 0: t = 0.5 gives 2.70158 *
        // 0.125 - 1.70158 * 0.25, about -0.088.
        case Ease::InBack: {
            constexpr float c = BackOvershoot;
            return (c + 1.0f) * t * t * t - c * t * t;
        }
        case Ease::OutBack: {
            constexpr float c = BackOvershoot;
            const float u = t - 1.0f;
            return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
        }
        // At t = 0.5 the second form has u = -1 and gives (-(c + 1) + c + 2) / 2 = 0.5 whatever c
        // is, as does the first, so the halves join.
        case Ease::InOutBack: {
            constexpr float c = BackOvershoot * 1.525f;
            if (t < 0.5f)
                return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f;
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
        }
        case Ease::InElastic: {
            constexpr float c = 2.0f * Pi / 3.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.0f * Pi / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
        }
        // At t = 0.5 the sine's argument is -1.125 * c, a quarter turn back, so s is -1 and both
        // branches give 0.5.
        case Ease::InOutElastic: {
            constexpr float c = 2.0f * Pi / 4.5f;
            const float s = std::sin((20.0f * t - 11.125f) * c);
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enumeration, which then behaves as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    const int index = static_cast<int>(ease);
    return index >= 0 && index < EaseCount ? Names[index] : std::string_view();
}

// Matches whole names, case included. The position found is the enumerator's value: "InOutQuad"
// stands at index 6.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < EaseCount; ++i)
        if (Names[i] == name)
            return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace Engine
