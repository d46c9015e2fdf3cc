#pragma once
// WidgetShake: a short side-to-side shake of a widget, the "no" of a button whose tap cannot be
// done (BUY on a full board). It moves the anchored position of the RectTransform on its object
// and puts it back where it was when the shake ends, or when the widget is hidden mid-shake.
//
// Time is scaled game time. A shake asked for while one runs starts that one again from the
// widget's resting place.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Game {

class WidgetShake final : public Engine::Component {
public:
    static constexpr float Duration = 0.4f;
    // Reference pixels at the first swing, and swings per second.
    static constexpr float Amplitude = 14.0f;
    static constexpr float Frequency = 11.0f;

    void Shake();
    bool IsShaking() const { return _time >= 0.0f; }

    void OnDisable() override;
    void Update() override;

private:
    void Stop();

    glm::vec2 _rest{0.0f};
    // Seconds into the shake; < 0 when still.
    float _time = -1.0f;
};

}  // namespace Game
