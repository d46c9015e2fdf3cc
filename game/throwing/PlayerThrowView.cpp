/*
 * Holds the loaded stickman between the model's load and shoot events and throws it; a shot with
 * nothing loaded does nothing.
 */
#include "game/throwing/PlayerThrowView.h"

#include "engine/audio/Audio.h"
#include "game/core/audio/GameSounds.h"
#include "game/throwing/BaseThrowStickmanController.h"

namespace Game {

void PlayerThrowView::OnInitedEnable() {
    if (!_launchPoint)
        FailMissing("_launchPoint");
    PlayerModel& model = *Model();
    subscriptions += model.OnLoad.Add({this, &PlayerThrowView::OnLoad});
    subscriptions += model.OnShoot.Add({this, &PlayerThrowView::OnShoot});
}

void PlayerThrowView::OnLoad(BaseThrowStickmanController& stickman) {
    _currentController = stickman;
    stickman.Activate();
}

void PlayerThrowView::OnShoot() {
    BaseThrowStickmanController* stickman = _currentController.Get();
    LaunchPoint* launchPoint = _launchPoint.Get();
    if (stickman == nullptr || launchPoint == nullptr)
        return;
    stickman->Throw(launchPoint->GetForwardDirection());
    Engine::Audio::Play(GameSounds::ThrowWhoosh);
    Model()->CallShootedEvent(*stickman);
    // Cleared before the reload is requested, because reloading can load the next stickman through
    // OnLoad, and a later reset would wipe it out.
    _currentController.Reset();
    Model()->CallReloadEvent();
}

}  // namespace Game
