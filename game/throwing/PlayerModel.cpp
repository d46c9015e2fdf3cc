/*
 * Relays the rig's events to its listeners and keeps the ready flag that decides between a throw
 * and an early release. Aiming's start clears the flag, SetAsReadyToShoot sets it, and shooting
 * and trajectory drawing only read it.
 */
#include "game/throwing/PlayerModel.h"

#include <vector>

#include "game/throwing/BaseThrowStickmanController.h"

namespace Game {

void PlayerModel::CallLoadEvent(BaseThrowStickmanController& baseThrowStickmanController) {
    // Stickmen gone without a hit took their lists with them; their entries can go.
    std::erase_if(_stickmanHits, [](const StickmanHit& entry) { return !entry.stickman; });
    // Connected before OnLoad is raised, so a hit during its handlers is heard too.
    _stickmanHits.push_back({Engine::Ref<BaseThrowStickmanController>(baseThrowStickmanController),
                             baseThrowStickmanController.Model().OnStickmanHit.Add(
                                 {this, &PlayerModel::OnStickmanHit})});
    OnLoad.Invoke(baseThrowStickmanController);
}

void PlayerModel::CallShootEvent() const {
    if (_isItReadyToShoot) {
        OnShoot.Invoke();
        return;
    }
    // The order matters: PlayerRubberView starts its wobble on the first event and ignores the
    // second while that wobble plays.
    OnShootTooEarly.Invoke();
    OnAimingStop.Invoke();
}

void PlayerModel::CallAimingStartEvent() {
    // Cleared before the handlers run, so that a handler can set it again.
    _isItReadyToShoot = false;
    OnAimingStart.Invoke();
}

void PlayerModel::CallDrawTrajectoryEvent() const {
    if (_isItReadyToShoot)
        OnDrawTrajectory.Invoke();
}

void PlayerModel::OnStickmanHit(BaseThrowStickmanController& stickman) {
    std::erase_if(_stickmanHits,
                  [&stickman](const StickmanHit& entry) { return entry.stickman == &stickman; });
    OnHit.Invoke();
}

}  // namespace Game
