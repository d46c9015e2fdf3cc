#include "game/throwing/PlayerModel.h"

#include "game/throwing/BaseThrowStickmanController.h"

namespace Game {

void PlayerModel::CallLoadEvent(BaseThrowStickmanController& baseThrowStickmanController) {
    baseThrowStickmanController.Model().OnStickmanHit.Add({this, &PlayerModel::OnStickmanHit});
    OnLoad.Invoke(baseThrowStickmanController);
}

void PlayerModel::CallShootEvent() const {
    if (_isItReadyToShoot) {
        OnShoot.Invoke();
        return;
    }
    OnShootTooEarly.Invoke();
    OnAimingStop.Invoke();
}

void PlayerModel::CallAimingStartEvent() {
    _isItReadyToShoot = false;
    OnAimingStart.Invoke();
}

void PlayerModel::CallDrawTrajectoryEvent() const {
    if (_isItReadyToShoot)
        OnDrawTrajectory.Invoke();
}

void PlayerModel::OnStickmanHit(BaseThrowStickmanController& stickman) {
    stickman.Model().OnStickmanHit.Remove({this, &PlayerModel::OnStickmanHit});
    OnHit.Invoke();
}

}  // namespace Game
