/*
 * Holds the stickman's kind, controller and claimed plate, and passes calls on to the callback
 * lists. Claims go through MoveClaimTo, whether they come from a drop or from a drag, so a
 * stickman gives up its old plate whenever it takes another.
 */
#include "game/merge/stickman/MergeStickmanModel.h"

#include "game/merge/BaseMergeStickmanController.h"

namespace Game {

void MergeStickmanModel::SetMergeStickmanAndControllerType(
    Engine::TypeId kind, BaseMergeStickmanController& controller) {
    _mergeStickmanType = kind;
    _controller = controller;
}

void MergeStickmanModel::CallPickUpEvent() const {
    if (PlateController* plate = CurrentPlateUnit())
        plate->BusyEvent();
    OnPickUp.Invoke();
}

// Callers must rule out the current plate first, or its free effect would run for a plate that
// stays taken. At the first claim there is nothing to free.
void MergeStickmanModel::MoveClaimTo(PlateController& plate) {
    if (PlateController* current = CurrentPlateUnit()) {
        current->SetAsFree();
        current->FreeEvent();
    }
    plate.SetAsBusy();
    _currentPlateUnit = plate;
}

void MergeStickmanModel::CallPlateUnitSetEvent(PlateController* plate) {
    // A null plate means "keep the current one": no claim changes and only OnPlateSetUp follows.
    if (plate != nullptr && plate != CurrentPlateUnit())
        MoveClaimTo(*plate);
    OnPlateSetUp.Invoke();
}

void MergeStickmanModel::PlaterRenew(PlateController& plate) {
    if (&plate == CurrentPlateUnit())
        return;
    MoveClaimTo(plate);
    plate.BusyEvent();
}

void MergeStickmanModel::CallSelfDestroyEvent() {
    CallPreSelfDestoyEvent();
    OnSelfDestroy.Invoke();
}

void MergeStickmanModel::CallMatchEvent(Engine::TypeId resultKind, PlateController& plate) const {
    if (BaseMergeStickmanController* controller = GetController())
        OnMatch.Invoke(resultKind, plate, *controller);
}

void MergeStickmanModel::CallPreSelfDestoyEvent() {
    if (_preSelfDestroyReported)
        return;
    // Set before the callbacks run, so a handler that calls back into this method does not report
    // twice.
    _preSelfDestroyReported = true;
    if (BaseMergeStickmanController* controller = GetController())
        OnPreSelfDestroy.Invoke(*controller);
}

}  // namespace Game
