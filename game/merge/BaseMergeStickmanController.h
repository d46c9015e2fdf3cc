#pragma once
// BaseMergeStickmanController: one merge stickman on the board. The class of the controller is
// the stickman's kind: the merge rules, the inventory, the events and the throwing rig carry it
// as a TypeId (the six kind classes are in MergeStickmanKinds.h).
//
// The player drives it with PickUp, MoveTo (each frame of the drag), then CheckPlate and PutDown
// on release; the board creates it, calls Instantiated and listens to its merge and
// self-destruction callbacks. Everything it does goes through its model to its views, which
// the object template sets (SetViews).
//
// Each time it is enabled it checks its views (a missing one switches the controller off and
// throws InvalidOperationError); the first time it also binds them to the model in list order.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeId.h"
#include "game/merge/board/PlateController.h"
#include "game/merge/stickman/MergeStickmanModel.h"
#include "game/merge/stickman/MergeStickmanView.h"

namespace Game {

class BaseMergeStickmanController : public Engine::Component {
public:
    ~BaseMergeStickmanController() override = default;

    // The stickman's kind. The kind classes store their own class; a class that does not
    // store one reports its dynamic class, which is the same value.
    virtual Engine::TypeId GetMergeStickmanType() const { return Engine::TypeId::OfObject(*this); }

    // The plate the stickman belongs to, or nullptr before the first one is set.
    PlateController* GetPlateUnit() const { return _model.CurrentPlateUnit(); }

    // Object-template data: the views, bound in this order.
    void SetViews(std::vector<Engine::Ref<MergeStickmanView>> views) { _views = std::move(views); }
    const std::vector<Engine::Ref<MergeStickmanView>>& Views() const { return _views; }
    MergeStickmanModel& Model() { return _model; }
    const MergeStickmanModel& Model() const { return _model; }

    // Starts the appearance animation; the board calls it right after creating the stickman.
    void Instantiated() { _model.CallInstantiatedEvent(); }
    // Stops the animator at once, shows the plate's busy effect and lets the body hang.
    void PickUp();
    // Settles the body back on the current plate (a physics-step tween, then the final release).
    void PutDown() { _model.CallPutDownEvent(); }
    // Claims `plate` (the plate left becomes free) and snaps the stickman onto it.
    void SetPlateUnit(PlateController& plate) { _model.CallPlateUnitSetEvent(&plate); }
    // The drop: merge with the stickman below, move to the free plate below, or go back.
    void CheckPlate() { _model.CallPlateCheckEvent(); }
    // One frame of the drag towards the point under the finger.
    void MoveTo(const glm::vec3& position) { _model.CallMoveToEvent(position); }
    // Reports the coming destruction (once per stickman), then destroys the stickman's object at
    // the end of the frame.
    void SelfDestoy();

    Engine::Connection SubOnPreSelfDestroyEvent(MergeStickmanModel::PreSelfDestroyHandler handler) {
        return _model.OnPreSelfDestroy.Add(std::move(handler));
    }
    void UnsubOnPreSelfDestroyEvent(const MergeStickmanModel::PreSelfDestroyHandler& handler) {
        _model.OnPreSelfDestroy.Remove(handler);
    }
    Engine::Connection SubOnMatchEvent(MergeStickmanModel::MatchHandler handler) {
        return _model.OnMatch.Add(std::move(handler));
    }
    void UnsubOnMatchEvent(const MergeStickmanModel::MatchHandler& handler) {
        _model.OnMatch.Remove(handler);
    }

    void OnEnable() override;
    // Throws InvalidOperationError naming the first missing view.
    virtual void Validate() const;

protected:
    // The kind classes store their kind here at construction.
    virtual void SetMergeStickmanType(Engine::TypeId /*type*/) {}

private:
    MergeStickmanModel _model;
    std::vector<Engine::Ref<MergeStickmanView>> _views;
    bool _isItEnabled = false;
    Engine::Connection _selfDestroy;
};

}  // namespace Game
