/*
 * Passes messages both ways between the event bus and the rig's model. Bus events about drawing,
 * aiming, shooting and the level's stickman list become calls on the model, and four of the
 * model's callback lists are raised again as bus events. The handlers hold no state and decide
 * nothing, so any rule about when a shot counts belongs to the model, its views or the sender.
 */
#include "game/throwing/PlayerController.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "game/core/events/EventHolder.h"
#include "game/core/framework/ViewBinding.h"
#include "game/throwing/BaseThrowStickmanController.h"

namespace Game {

using Events::LevelEvents;
using Events::PlayerEvents;

void PlayerController::OnEnable() {
    // Stands before the guard so that the views are checked on each enable, not just the first.
    RequireViews(*this, "PlayerController", _views, "set every view in the rig's object template");
    if (_isItInit)
        return;
    // The views are bound before the bus subscriptions, so the first event forwarded to the model
    // finds them in place.
    BindViews(_views, _model);
    // The event type is not written here: it follows from the handler's parameter, so changing
    // that parameter changes what is listened to.
    _subscriptions += Subscribe(this, &PlayerController::OnDrawStart);
    _subscriptions += Subscribe(this, &PlayerController::OnDrawingProjection);
    _subscriptions += Subscribe(this, &PlayerController::OnDrawComplete);
    _subscriptions += Subscribe(this, &PlayerController::OnAimingStart);
    _subscriptions += Subscribe(this, &PlayerController::OnAiming);
    _subscriptions += Subscribe(this, &PlayerController::OnAimingStop);
    _subscriptions += Subscribe(this, &PlayerController::OnShoot);
    _subscriptions += Subscribe(this, &PlayerController::OnInitStickmanContainer);
    // From here on the source is the model, not the bus; these four handlers carry its reports
    // outward.
    _subscriptions += _model.OnNoAmmo.Add({this, &PlayerController::OnNoAmmo});
    _subscriptions += _model.OnHit.Add({this, &PlayerController::OnHit});
    _subscriptions += _model.OnShooted.Add({this, &PlayerController::OnShooted});
    _subscriptions +=
        _model.OnStickmanCountUpdate.Add({this, &PlayerController::OnStickmanCountUpdate});
    _isItInit = true;
}

void PlayerController::OnDrawStart(const PlayerEvents::OnDrawStart&) {
    _model.CallDrawStartEvent();
}

void PlayerController::OnDrawingProjection(const PlayerEvents::OnDrawingProjection&) {
    _model.CallDrawTrajectoryEvent();
}

void PlayerController::OnDrawComplete(const PlayerEvents::OnDrawComplete&) {
    _model.CallDrawCompleteEvent();
}

void PlayerController::OnAimingStart(const PlayerEvents::OnAimingStart&) {
    _model.CallAimingStartEvent();
}

void PlayerController::OnAiming(const PlayerEvents::OnAiming& record) {
    _model.CallAimingEvent(record.GetInputValue());
}

void PlayerController::OnAimingStop(const PlayerEvents::OnAimingStop&) {
    _model.CallAimingStopEvent();
}

void PlayerController::OnShoot(const PlayerEvents::OnShoot&) {
    _model.CallShootEvent();
}

void PlayerController::OnInitStickmanContainer(const LevelEvents::OnInitStickmanContainer& record) {
    _model.CallInitStickmanContainerEvent(record.GetTypes());
}

void PlayerController::OnNoAmmo() {
    Raise(PlayerEvents::OnEmptyStickmanContainer());
}

void PlayerController::OnHit() {
    Raise(PlayerEvents::OnPlayerHit());
}

void PlayerController::OnShooted(BaseThrowStickmanController& stickman) {
    // Listeners get a Ref instead of a bare reference, so one that keeps it can check whether the
    // stickman still exists.
    Raise(PlayerEvents::OnShooted(Engine::Ref<BaseThrowStickmanController>(stickman)));
}

void PlayerController::OnStickmanCountUpdate(int value) {
    Raise(PlayerEvents::OnStickmanCountUpdate(value));
}

}  // namespace Game
