#pragma once
// MergeStickmanModel: the hub between a merge stickman's controller and its views: who the
// stickman is, the plate it belongs to, and the callback lists its views react to.

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeId.h"
#include "game/core/framework/ModelBase.h"
#include "game/merge/board/PlateController.h"

namespace Game {

class BaseMergeStickmanController;

class MergeStickmanModel : public ModelBase {
public:
    using MatchHandler =
        Engine::Delegate<void(Engine::TypeId, PlateController&, BaseMergeStickmanController&)>;
    using PreSelfDestroyHandler = Engine::Delegate<void(BaseMergeStickmanController&)>;

    BaseMergeStickmanController* GetController() const { return _controller.Get(); }
    // The plate the stickman belongs to; nullptr until the first one is set.
    PlateController* CurrentPlateUnit() const { return _currentPlateUnit.Get(); }
    Engine::TypeId GetMergeStickmanType() const { return _mergeStickmanType; }
    void SetMergeStickmanAndControllerType(Engine::TypeId kind,
                                           BaseMergeStickmanController& controller);

    // The plate's busy effect, then OnPickUp.
    void CallPickUpEvent() const;
    // Claims `plate` when it is another plate than the current one (the current one is freed
    // with its free effect, `plate` made busy); then, in every case, OnPlateSetUp.
    void CallPlateUnitSetEvent(PlateController* plate);
    // Claims `plate` while dragging: as above but with the new plate's busy effect and without
    // OnPlateSetUp (the stickman stays under the finger).
    void PlaterRenew(PlateController& plate);
    // Reports the coming destruction, then OnSelfDestroy.
    void CallSelfDestroyEvent();
    void CallStraightToCurrentPlate() const { OnPlateSetUp.Invoke(); }

    void CallFinalRelease() const { OnFinalRelease.Invoke(); }
    void CallPutDownEvent() const { OnPutDown.Invoke(); }
    void CallInstantiatedEvent() const { OnInstantiated.Invoke(); }
    void CallImmediatelyAnimationDisable() const { OnImmediatelyAnimationDisable.Invoke(); }
    void CallPlateCheckEvent() const { OnPlateCheck.Invoke(); }
    void CallMoveToEvent(const glm::vec3& position) const { OnMoveTo.Invoke(position); }
    // OnMatch with this stickman as the dragged one.
    void CallMatchEvent(Engine::TypeId resultKind, PlateController& plate) const;
    // OnPreSelfDestroy with this stickman, the first time only: a stickman leaves the board
    // once, whichever path (its own drop check, a merge partner's, the board) destroys it.
    void CallPreSelfDestoyEvent();

    Engine::CallbackList<> OnInstantiated;
    Engine::CallbackList<> OnImmediatelyAnimationDisable;
    Engine::CallbackList<> OnPickUp;
    Engine::CallbackList<> OnPutDown;
    Engine::CallbackList<> OnFinalRelease;
    Engine::CallbackList<> OnPlateCheck;
    Engine::CallbackList<> OnPlateSetUp;
    Engine::CallbackList<const glm::vec3&> OnMoveTo;
    Engine::CallbackList<Engine::TypeId, PlateController&, BaseMergeStickmanController&> OnMatch;
    Engine::CallbackList<BaseMergeStickmanController&> OnPreSelfDestroy;
    Engine::CallbackList<> OnSelfDestroy;

private:
    // Frees the current plate (with its free effect) and claims `plate`.
    void MoveClaimTo(PlateController& plate);

    Engine::Ref<BaseMergeStickmanController> _controller;
    Engine::Ref<PlateController> _currentPlateUnit;
    Engine::TypeId _mergeStickmanType;
    bool _preSelfDestroyReported = false;
};

}  // namespace Game
