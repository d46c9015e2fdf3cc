#pragma once
// BaseMergeStickmanController: the base of the six merge stickman classes. The class of a
// merge stickman is its kind: the merge rules, the inventory, the events and the throwing rig
// carry it as a TypeId. The behaviour (dragging, dropping, merging) arrives with the board.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeId.h"
#include "game/merge/board/PlateController.h"

namespace Game {

class BaseMergeStickmanController : public Engine::Component {
public:
    ~BaseMergeStickmanController() override = default;

    // The stickman's kind: its own class.
    Engine::TypeId GetMergeStickmanType() const { return Engine::TypeId::OfObject(*this); }

    // The plate the stickman belongs to, or nullptr before the first one is set.
    PlateController* GetPlateUnit() const { return _currentPlateUnit.Get(); }
    // Moves the stickman's claim to `plate`: the plate it leaves becomes free (with its free
    // effect) and `plate` busy. Setting the current plate again changes nothing.
    void SetPlateUnit(PlateController& plate) {
        if (_currentPlateUnit == &plate)
            return;
        if (PlateController* current = _currentPlateUnit.Get()) {
            current->SetAsFree();
            current->FreeEvent();
        }
        plate.SetAsBusy();
        _currentPlateUnit = plate;
    }

private:
    Engine::Ref<PlateController> _currentPlateUnit;
};

}  // namespace Game
