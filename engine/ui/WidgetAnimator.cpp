/*
 * Pulses a widget by advancing a wrapped clock in Update and writing the resulting scale to the
 * RectTransform. Play, Stop and Rebind all reset the clock and write the scale at once, without
 * waiting for the next Update.
 */
#include "engine/ui/WidgetAnimator.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void WidgetAnimator::SetPeriod(float seconds) {
    // Written as a negated comparison so that NaN is rejected too; _period is a divisor in
    // CurrentScale and the modulus in Update.
    if (!(seconds > 0.0f))
        throw InvalidOperationError("WidgetAnimator::SetPeriod: the period must be above 0 s");
    _period = seconds;
}

// With amplitude 0.08 and period 1, time 0.25 gives 1.04 and time 0.5 gives the peak, 1.08.
float WidgetAnimator::CurrentScale() const {
    return 1.0f + _amplitude * 0.5f * (1.0f - std::cos(glm::two_pi<float>() * _time / _period));
}

void WidgetAnimator::Play() {
    _playing = true;
    Rebind();
}

void WidgetAnimator::Stop() {
    _playing = false;
    Rebind();
}

void WidgetAnimator::Rebind() {
    _time = 0.0f;
    Apply();
}

void WidgetAnimator::Awake() {
    if (GetComponent<RectTransform>() == nullptr) {
        SetEnabled(false);
        throw InvalidOperationError(fmt::format(
            "WidgetAnimator on '{}' has no RectTransform to scale: add one to the object",
            GetGameObject().Name()));
    }
}

void WidgetAnimator::Update() {
    if (!_playing)
        return;
    // fmod keeps the time small, so a button that pulses for hours stays exact.
    _time = std::fmod(_time + GetEngine().GetTime().UnscaledDeltaTime(), _period);
    Apply();
}

void WidgetAnimator::Apply() {
    if (RectTransform* rect = GetComponent<RectTransform>())
        rect->SetScale(CurrentScale());
}

}  // namespace Engine
