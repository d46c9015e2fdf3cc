#pragma once
// AnalyticController: reports the start, completion and failure of a level's throw phase (with
// the 1-based level number read at the moment of the event) and the stickmen bought and merged,
// to the publisher's analytics. It reports only while enabled and keeps nothing between calls.

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/di/DiContainer.h"
#include "game/core/events/LevelEvents.h"

namespace Game {

class StorageManager;

class AnalyticController final : public Engine::Component, public Engine::Injectable {
public:
    void Inject(const Engine::DiContainer& container) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelStarted(const Events::LevelEvents::OnEnterStartProccessLevelEvent& record);
    void OnLevelComplete(const Events::LevelEvents::OnCompleteLevelEvent& record);
    void OnLevelFailed(const Events::LevelEvents::OnFailedLevelEvent& record);
    void OnMergeStickmanBuyEvent(const Events::LevelEvents::OnMergeStickmanAdded& record);
    void OnMergeStickmanAddedMerge(const Events::LevelEvents::OnMergeStickmanAddedMerge& record);

    int LevelNumber() const;

    Engine::Ref<StorageManager> _storageManager;
    Engine::Connections _subscriptions;
};

}  // namespace Game
