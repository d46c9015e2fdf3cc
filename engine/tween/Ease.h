#pragma once
// Ease curves: the standard Penner easing functions, mapping the linear progress of a tween to
// the progress of its value.
//
// Every curve runs from exactly 0 at t = 0 to exactly 1 at t = 1; progress outside [0, 1] is
// clamped. Between the ends a curve may leave [0, 1]: the back curves overshoot by the standard
// 1.70158 (about 10 %), the elastic curves swing past the ends with the standard period (0.3 of
// the duration; 0.45 for the in-out form), and the bounce curves touch 1 at each bounce.
// Content files name a curve by its enumerator ("OutQuad", "InOutBack").

#include <optional>
#include <string_view>

namespace Engine {

// Linear, then the in, out and in-out form of each family; tests and tools rely on this order.
// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The number of curves; the enumerators run from 0 to EaseCount - 1 in the order above.
inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress for linear progress `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

// The enumerator's name ("InOutQuad"), and back; an unknown name gives no curve and a value
// outside the enumeration an empty name.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace Engine
