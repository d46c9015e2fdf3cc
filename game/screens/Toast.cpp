/*
 * Animates one showing of the notice from a single clock, _time, which Show resets and Update
 * advances; the phase and the scale are worked out from it each frame.
 */
#include "game/screens/Toast.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"

namespace Game {

void Toast::Show() {
    _time = 0.0f;
    // Equals the pop-in curve at time 0, so the notice does not flash at full size before the
    // first Update.
    SetScale(0.6f);
    GetGameObject().SetActive(true);
}

void Toast::Hide() {
    SetScale(1.0f);
    GetGameObject().SetActive(false);
}

bool Toast::IsShown() const {
    return GetGameObject().ActiveSelf();
}

void Toast::SetScale(float scale) {
    if (auto* rect = GetComponent<Engine::RectTransform>())
        rect->SetScale(scale);
}

void Toast::Update() {
    _time += GetEngine().GetTime().DeltaTime();
    if (_time < PopIn) {
        SetScale(0.6f + 0.4f * Engine::Evaluate(Engine::Ease::OutBack, _time / PopIn));
    } else if (_time < PopIn + Stay) {
        SetScale(1.0f);
    } else if (_time < PopIn + Stay + PopOut) {
        // At 1.31 s, t is (1.31 - 0.12 - 1.1) / 0.18 = 0.5; InQuad gives 0.25 and the scale is
        // 0.75.
        const float t = (_time - PopIn - Stay) / PopOut;
        SetScale(std::max(0.05f, 1.0f - Engine::Evaluate(Engine::Ease::InQuad, t)));
    } else {
        Hide();
    }
}

}  // namespace Game
