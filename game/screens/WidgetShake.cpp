/*
 * Moves a widget sideways by a sine whose swing fades linearly to zero, adding each frame's offset
 * to a saved rest position so that no drift builds up.
 */
#include "game/screens/WidgetShake.h"

#include <cmath>

#include "engine/core/GameEngine.h"
#include "engine/ui/RectTransform.h"

namespace Game {

void WidgetShake::Shake() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (rect == nullptr)
        return;
    // Mid-shake the widget is displaced, so its position then must not be saved as the rest.
    if (!IsShaking())
        _rest = rect->AnchoredPosition();
    rect->SetAnchoredPosition(_rest);
    _time = 0.0f;
}

void WidgetShake::Stop() {
    if (!IsShaking())
        return;
    _time = -1.0f;
    if (auto* rect = GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition(_rest);
}

void WidgetShake::OnDisable() {
    Stop();
}

void WidgetShake::Update() {
    if (!IsShaking())
        return;
    _time += GetEngine().GetTime().DeltaTime();
    if (_time >= Duration) {
        Stop();
        return;
    }
    // Halfway, at 0.2 s, fade is 0.5 and the offset stays within 7 pixels.
    const float fade = 1.0f - _time / Duration;
    const float offset = Amplitude * fade * std::sin(_time * Frequency * 6.2831853f);
    if (auto* rect = GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition(_rest + glm::vec2(offset, 0.0f));
}

}  // namespace Game
