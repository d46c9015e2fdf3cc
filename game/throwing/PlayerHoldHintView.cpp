#include "game/throwing/PlayerHoldHintView.h"

#include "engine/core/GameEngine.h"
#include "engine/input/Input.h"

namespace Game {

void PlayerHoldHintView::OnInitedEnable() {
    if (!_label)
        FailMissing("_label");
    subscriptions += Model()->OnShootTooEarly.Add({this, &PlayerHoldHintView::OnShootTooEarly});
}

void PlayerHoldHintView::OnShootTooEarly() {
    Engine::FloatingText* label = _label.Get();
    const auto* input = GetEngine().GetModule<Engine::Input>();
    if (label == nullptr)
        return;
    // Where the finger let go; the screen's middle when nothing reports a pointer.
    const glm::vec2 finger =
        input != nullptr ? glm::vec2(input->MousePosition()) : glm::vec2(360.0f, 640.0f);
    label->Show(kHint, finger + glm::vec2(0.0f, kAboveFinger), {1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace Game
