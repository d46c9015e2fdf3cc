#pragma once
// DeactivateTriggerView: a thrown stickman that touches the scenery (Background) is spent and
// switches itself off.

#include "game/throwing/ThrowStickmanView.h"

namespace Game {

class DeactivateTriggerView : public ThrowStickmanView {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Game
