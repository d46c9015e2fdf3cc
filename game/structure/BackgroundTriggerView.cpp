/*
 * Turns a sensor's contact with an object carrying Background into the model's deactivation event;
 * without a bound model the contact is ignored.
 */
#include "game/structure/BackgroundTriggerView.h"

#include "engine/core/GameObject.h"
#include "game/core/Background.h"

namespace Game {

void BackgroundTriggerView::OnTriggerEnter(Engine::Collider& other) {
    if (other.GetGameObject().GetComponent<Background>() == nullptr)
        return;
    if (BuildStickmanModel* model = Model())
        model->CallDeactivationEvent();
}

}  // namespace Game
