#pragma once
// BackgroundTriggerView: a figure whose sensor touches background scenery (an object carrying
// Background) is hidden, intact or ragdoll alike; a hidden ragdoll stays in the clean-up queue.

#include "engine/physics/Collider.h"
#include "game/structure/BuildStickmanView.h"

namespace Game {

class BackgroundTriggerView : public BuildStickmanView {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Game
