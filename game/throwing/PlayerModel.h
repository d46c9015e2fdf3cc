#pragma once
// PlayerModel: the hub of the throwing rig. The controller forwards the aiming events into it;
// its five views react to its callback lists, and the controller turns four of them back into
// bus events.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeId.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class BaseThrowStickmanController;

class PlayerModel : public ModelBase {
public:
    Engine::CallbackList<> OnReload;
    Engine::CallbackList<BaseThrowStickmanController&> OnLoad;
    Engine::CallbackList<> OnShoot;
    Engine::CallbackList<> OnNoAmmo;
    Engine::CallbackList<BaseThrowStickmanController&> OnShooted;
    Engine::CallbackList<> OnAimingStart;
    Engine::CallbackList<const glm::vec3&> OnAiming;
    Engine::CallbackList<> OnAimingStop;
    // A release came before the rubber was fully stretched: nothing is thrown (OnAimingStop
    // follows), and the rig tells the player to hold on.
    Engine::CallbackList<> OnShootTooEarly;
    Engine::CallbackList<const std::vector<Engine::TypeId>&> OnInitStickmanContainer;
    Engine::CallbackList<int> OnStickmanCountUpdate;
    Engine::CallbackList<> OnDrawStart;
    Engine::CallbackList<> OnDrawTrajectory;
    Engine::CallbackList<> OnDrawComplete;
    Engine::CallbackList<> OnHit;

    // The rubber has fully stretched since aiming last began.
    bool IsItReadyToShoot() const { return _isItReadyToShoot; }

    void CallReloadEvent() const { OnReload.Invoke(); }
    // Listens for the stickman's first hit, then OnLoad.
    void CallLoadEvent(BaseThrowStickmanController& baseThrowStickmanController);
    // OnShoot once the rubber is ready; a release before that only lets the rubber go back.
    void CallShootEvent() const;
    void CallNoAmmoEvent() const { OnNoAmmo.Invoke(); }
    void CallShootedEvent(BaseThrowStickmanController& baseThrowStickmanController) const {
        OnShooted.Invoke(baseThrowStickmanController);
    }
    // Not ready any more, then OnAimingStart.
    void CallAimingStartEvent();
    void CallAimingEvent(const glm::vec3& inputValue) const { OnAiming.Invoke(inputValue); }
    void CallAimingStopEvent() const { OnAimingStop.Invoke(); }
    void CallInitStickmanContainerEvent(const std::vector<Engine::TypeId>& types) const {
        OnInitStickmanContainer.Invoke(types);
    }
    void CallStickmanCountUpdateEvent(int value) const { OnStickmanCountUpdate.Invoke(value); }
    void CallDrawStartEvent() const { OnDrawStart.Invoke(); }
    // OnDrawTrajectory only once the rubber is ready.
    void CallDrawTrajectoryEvent() const;
    void CallDrawCompleteEvent() const { OnDrawComplete.Invoke(); }
    void SetAsReadyToShoot() { _isItReadyToShoot = true; }

private:
    // A loaded stickman's first hit: stops listening to it and reports OnHit.
    void OnStickmanHit(BaseThrowStickmanController& stickman);

    // One per loaded stickman that has not hit yet: its first hit is heard, then dropped.
    struct StickmanHit {
        Engine::Ref<BaseThrowStickmanController> stickman;
        Engine::Connection connection;
    };

    bool _isItReadyToShoot = false;
    std::vector<StickmanHit> _stickmanHits;
};

}  // namespace Game
