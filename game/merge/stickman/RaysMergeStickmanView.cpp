/*
 * Casts rays downwards to find what lies under the stickman and reports the outcome to its model.
 * Each OnMoveTo looks for a plate, lights it and claims it if it is free. OnPlateCheck looks for a
 * stickman first and tries to merge, and falls back to the plate below only if no stickman was
 * hit. The claim made during the drag is therefore the place the stickman returns to when the drop
 * finds nothing better.
 */
#include "game/merge/stickman/RaysMergeStickmanView.h"

#include <cmath>

#include "engine/core/GameEngine.h"
#include "engine/physics/Physics.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/config/Configuration.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "game/merge/MergeConfig.h"

namespace Game {

namespace {
const glm::vec3 kDown(0.0f, -1.0f, 0.0f);
}

void RaysMergeStickmanView::OnInitedEnable() {
    if (!_raySource)
        FailMissing("_raySource");
    MergeStickmanModel& model = *Model();
    subscriptions += model.OnPlateCheck.Add({this, &RaysMergeStickmanView::OnPlateCheck});
    subscriptions += model.OnMoveTo.Add({this, &RaysMergeStickmanView::OnMoveTo});
}

void RaysMergeStickmanView::OnInitedDisable() {
    // No drop may follow once the view is off, so the light has to go out here.
    LightPlate(nullptr);
}

PlateController* RaysMergeStickmanView::PlateBelow() const {
    Engine::RaycastHit hit;
    // The ray has no length limit, but only its hit on the plate layers counts: if that object
    // carries no PlateController, the result is null.
    if (!Engine::Physics::Raycast(_raySource->Position(), kDown, INFINITY,
                                  Configuration::Get<MergeConfig>().GetPlateLM(), hit))
        return nullptr;
    return hit.collider->GetGameObject().GetComponent<PlateController>();
}

void RaysMergeStickmanView::LightPlate(PlateController* plate) {
    // Called on every move, so an unchanged plate returns early and is not switched off and on
    // again.
    if (_litPlate.Get() == plate)
        return;
    if (PlateController* old = _litPlate.Get())
        old->Highlight(false);
    _litPlate = plate;
    if (plate != nullptr)
        plate->Highlight(true);
}

void RaysMergeStickmanView::OnMoveTo(const glm::vec3&) {
    PlateController* plate = PlateBelow();
    LightPlate(plate);
    // Over a busy plate the last claim stays. Dragged across free plate A and then busy plate B,
    // the stickman still belongs to A.
    if (plate != nullptr && plate->IsItFree())
        Model()->PlaterRenew(*plate);
}

void RaysMergeStickmanView::OnPlateCheck() {
    LightPlate(nullptr);
    MergeStickmanModel& model = *Model();
    BaseMergeStickmanController* self = model.GetController();
    const MergeConfig& mergeConfig = Configuration::Get<MergeConfig>();

    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(_raySource->Position(), kDown, INFINITY,
                                 mergeConfig.GetMergeStickmanLM(), hit)) {
        Engine::GameObject& hitObject = hit.collider->GetGameObject();
        if (self != nullptr && &hitObject == &self->GetGameObject())
            return;
        if (auto* other = hitObject.GetComponent<BaseMergeStickmanController>()) {
            MergeMatch match;
            PlateController* otherPlate = other->GetPlateUnit();
            // A partner without a plate has nowhere to put the result: no merge then.
            if (otherPlate != nullptr &&
                mergeConfig.GetMatch(
                    MergeMatchRequest(other->GetMergeStickmanType(), model.GetMergeStickmanType()),
                    match)) {
                // Taken before the events below, whose handlers could change the model's plate.
                Engine::Ref<PlateController> ownPlate = model.CurrentPlateUnit();
                // The merge is one change of the inventory: the new stickman and the two merged
                // ones are stored together.
                Engine::KeyValueStore::Batch change(GetEngine().GetStore());
                // The order matters: the match is reported while both stickmen still exist, then
                // the partner goes, then the dragged one's plate is freed, and the dragged
                // stickman goes last because this view belongs to it.
                model.CallMatchEvent(match.GetMergeResultType(), *otherPlate);
                other->SelfDestoy();
                if (ownPlate) {
                    ownPlate->SetAsFree();
                    ownPlate->FreeEvent();
                }
                model.CallSelfDestroyEvent();
                return;
            }
            // The stickman below does not match, or has no plate: the dragged one goes back, and
            // the plate under the other is not tried.
            model.CallStraightToCurrentPlate();
            return;
        }
    }
    PlateController* plate = PlateBelow();
    // Null makes the model skip the claim and raise only OnPlateSetUp, which puts the stickman on
    // the plate it already holds.
    model.CallPlateUnitSetEvent(plate != nullptr && plate->IsItFree() ? plate : nullptr);
}

}  // namespace Game
