#pragma once
// PlayerHoldHintView: a release that came before the rig was ready (the rubber still stretching)
// shows "Hold to aim" just above the finger, floating up and fading, so a quick flick that threw
// nothing tells the player what to do instead. The label is the rig's own (FloatingText).

#include "engine/core/Ref.h"
#include "engine/ui/FloatingText.h"
#include "game/throwing/PlayerView.h"

namespace Game {

class PlayerHoldHintView : public PlayerView {
public:
    static constexpr const char* kHint = "Hold to aim";
    // Screen pixels above the finger, so the finger does not cover it.
    static constexpr float kAboveFinger = 110.0f;

    void SetLabel(Engine::FloatingText* label) { _label = label; }
    Engine::FloatingText* GetLabel() const { return _label.Get(); }

protected:
    void OnInitedEnable() override;

private:
    void OnShootTooEarly();

    Engine::Ref<Engine::FloatingText> _label;
};

}  // namespace Game
