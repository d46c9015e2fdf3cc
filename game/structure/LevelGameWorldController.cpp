/*
 * Switches its own object off and on from two level events. The event that shows the object
 * arrives while it is hidden, so the subscriptions are not tied to being enabled.
 */
#include "game/structure/LevelGameWorldController.h"

#include "engine/core/GameObject.h"
#include "game/core/events/EventHolder.h"

namespace Game {

using Events::LevelEvents;

void LevelGameWorldController::OnEnable() {
    // Showing the object enables this component again; without the guard each showing would add
    // another pair of handlers.
    if (_isItInit)
        return;
    _subscriptions += Subscribe<LevelEvents::OnEnterMergeLevelEvent>(
        this, &LevelGameWorldController::OnEnterMergeLevelEvent);
    _subscriptions += Subscribe<LevelEvents::OnEnterStartProccessLevelEvent>(
        this, &LevelGameWorldController::OnEnterStartProccessLevelEvent);
    _isItInit = true;
}

void LevelGameWorldController::OnEnterMergeLevelEvent(const LevelEvents::OnEnterMergeLevelEvent&) {
    GetGameObject().SetActive(false);
}

void LevelGameWorldController::OnEnterStartProccessLevelEvent(
    const LevelEvents::OnEnterStartProccessLevelEvent&) {
    GetGameObject().SetActive(true);
}

}  // namespace Game
