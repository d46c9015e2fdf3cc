#include "game/throwing/PlayerController.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "game/core/events/EventHolder.h"
#include "game/throwing/BaseThrowStickmanController.h"

namespace Game {

using Events::LevelEvents;
using Events::PlayerEvents;

void PlayerController::OnEnable() {
    for (std::size_t i = 0; i < _views.size(); ++i) {
        if (_views[i])
            continue;
        SetEnabled(false);
        throw Engine::InvalidOperationError(
            fmt::format("PlayerController on '{}': _views[{}] is missing: set every view in the "
                        "rig's object template",
                        GetGameObject().Name(), i));
    }
    if (_isItInit)
        return;
    for (const Engine::Ref<PlayerView>& view : _views)
        view->Init(_model);
    Subscribe(true);
    _isItInit = true;
}

void PlayerController::OnDestroy() {
    if (!_isItInit)
        return;
    _isItInit = false;
    Subscribe(false);
}

void PlayerController::Subscribe(bool subscribe) {
    const auto bus = [this, subscribe](auto handler) {
        if (subscribe)
            Game::Subscribe(this, handler);
        else
            Game::Unsubscribe(this, handler);
    };
    bus(&PlayerController::OnDrawStart);
    bus(&PlayerController::OnDrawingProjection);
    bus(&PlayerController::OnDrawComplete);
    bus(&PlayerController::OnAimingStart);
    bus(&PlayerController::OnAiming);
    bus(&PlayerController::OnAimingStop);
    bus(&PlayerController::OnShoot);
    bus(&PlayerController::OnInitStickmanContainer);
    const auto model = [subscribe](auto& list, auto handler) {
        if (subscribe)
            list.Add(handler);
        else
            list.Remove(handler);
    };
    model(_model.OnNoAmmo, Engine::Delegate<void()>(this, &PlayerController::OnNoAmmo));
    model(_model.OnHit, Engine::Delegate<void()>(this, &PlayerController::OnHit));
    model(_model.OnShooted,
          Engine::Delegate<void(BaseThrowStickmanController&)>(this, &PlayerController::OnShooted));
    model(_model.OnStickmanCountUpdate,
          Engine::Delegate<void(int)>(this, &PlayerController::OnStickmanCountUpdate));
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
    Raise(PlayerEvents::OnShooted(Engine::Ref<BaseThrowStickmanController>(stickman)));
}

void PlayerController::OnStickmanCountUpdate(int value) {
    Raise(PlayerEvents::OnStickmanCountUpdate(value));
}

}  // namespace Game
