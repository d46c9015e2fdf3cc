#pragma once
// PlayerController: the throwing rig. It forwards the aiming events of the player states and the
// level's stickman list into its model, whose callback lists drive the five views (turn, rubber,
// queue, path preview, throw), and reports back to the level through the bus: a stickman thrown,
// a hit, the queue run empty, the stickmen left.
//
// Each time it is enabled it checks its views (a missing one switches it off and throws
// InvalidOperationError, and it never subscribes); the first time it binds them in list order
// and subscribes, for its whole life.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/events/PlayerEvents.h"
#include "game/throwing/PlayerModel.h"
#include "game/throwing/PlayerView.h"

namespace Game {

class PlayerController : public Engine::Component {
public:
    // Object-template data: the views, bound in this order.
    void SetViews(std::vector<Engine::Ref<PlayerView>> views) { _views = std::move(views); }
    const std::vector<Engine::Ref<PlayerView>>& Views() const { return _views; }
    PlayerModel& Model() { return _model; }

    void OnEnable() override;

private:
    void OnDrawStart(const Events::PlayerEvents::OnDrawStart&);
    void OnDrawingProjection(const Events::PlayerEvents::OnDrawingProjection&);
    void OnDrawComplete(const Events::PlayerEvents::OnDrawComplete&);
    void OnAimingStart(const Events::PlayerEvents::OnAimingStart&);
    void OnAiming(const Events::PlayerEvents::OnAiming& record);
    void OnAimingStop(const Events::PlayerEvents::OnAimingStop&);
    void OnShoot(const Events::PlayerEvents::OnShoot&);
    void OnInitStickmanContainer(const Events::LevelEvents::OnInitStickmanContainer& record);

    void OnNoAmmo();
    void OnHit();
    void OnShooted(BaseThrowStickmanController& stickman);
    void OnStickmanCountUpdate(int value);

    PlayerModel _model;
    std::vector<Engine::Ref<PlayerView>> _views;
    bool _isItInit = false;
    // The bus and the model's reports, from the first enable for the rig's life.
    Engine::Connections _subscriptions;
};

}  // namespace Game
