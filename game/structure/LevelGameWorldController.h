#pragma once
// LevelGameWorldController: hides the level's world (the target structure and its scenery) in
// the merge phase and shows it again in the throw phase. It subscribes the first time it is
// enabled and keeps the subscriptions while its own object is hidden; they go when it is
// destroyed.

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "game/core/events/LevelEvents.h"

namespace Game {

class LevelGameWorldController : public Engine::Component {
public:
    void OnEnable() override;

private:
    void OnEnterMergeLevelEvent(const Events::LevelEvents::OnEnterMergeLevelEvent& record);
    void OnEnterStartProccessLevelEvent(
        const Events::LevelEvents::OnEnterStartProccessLevelEvent& record);

    bool _isItInit = false;
    Engine::Connections _subscriptions;
};

}  // namespace Game
