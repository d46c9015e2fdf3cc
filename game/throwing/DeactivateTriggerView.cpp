#include "game/throwing/DeactivateTriggerView.h"

#include "engine/physics/Collider.h"
#include "game/core/Background.h"
#include "game/throwing/BaseThrowStickmanController.h"

namespace Game {

void DeactivateTriggerView::OnTriggerEnter(Engine::Collider& other) {
    ThrowStickmanModel* model = Model();
    // A loaded stickman that grazes the scenery (a rig set low) is not spent: only a flight ends.
    if (model == nullptr || !model->IsItThrowed())
        return;
    if (other.GetGameObject().GetComponent<Background>() == nullptr)
        return;
    if (BaseThrowStickmanController* controller = model->Controller())
        controller->Deactivate();
}

}  // namespace Game
