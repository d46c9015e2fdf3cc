/*
 * Filters trigger contacts down to the one that counts as the hit, and reports it to the model at
 * the centre's position rather than at the point of contact.
 */
#include "game/throwing/ThrowStickmanTrigger.h"

#include "engine/physics/Collider.h"
#include "game/structure/BuildStickmanController.h"

namespace Game {

void ThrowStickmanTrigger::OnInitedEnable() {
    if (!_center)
        FailMissing("_center");
    _isItInited = true;
}

void ThrowStickmanTrigger::OnTriggerEnter(Engine::Collider& other) {
    ThrowStickmanModel* model = Model();
    Engine::Transform* center = _center.Get();
    if (model == nullptr || center == nullptr || model->IsItTriggered())
        return;
    // Contacts with other objects leave the model untouched, so a later figure can still be the
    // first hit.
    if (other.GetGameObject().GetComponent<BuildStickmanController>() == nullptr)
        return;
    model->CallTriggeredEvent(center->Position());
}

}  // namespace Game
