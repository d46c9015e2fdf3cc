#pragma once
// ThrowStickmanImpactView: how hard the stickman hit. At its first hit (the model's OnTriggered)
// it raises PlayerEvents::OnStickmanImpact with the hit's position and the momentum its bodies
// brought, by which the game scales the hit's feedback (the camera's shake, and the thud it
// plays): a Baby's hit is a nudge and a knock, a Fat's a jolt and a thump.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/throwing/ThrowStickmanView.h"

namespace Game {

class ThrowStickmanPhysicsView;

class ThrowStickmanImpactView : public ThrowStickmanView {
public:
    void SetPhysicsView(ThrowStickmanPhysicsView* physics) { _physicsView = physics; }

protected:
    void OnInitedEnable() override;

private:
    void OnTriggered(const glm::vec3& pos);

    Engine::Ref<ThrowStickmanPhysicsView> _physicsView;
};

}  // namespace Game
