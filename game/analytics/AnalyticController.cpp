/*
 * Turns level and merge events into analytics calls. OnEnable subscribes one handler per event and
 * OnDisable drops them all, so the enabled state alone decides what is reported. The level
 * handlers share LevelNumber, which needs the storage manager that Inject resolves, so injection
 * has to come before the first level event.
 */
#include "game/analytics/AnalyticController.h"

#include "game/core/events/EventHolder.h"
#include "game/core/storage/StorageManager.h"
#include "game/sdk/VelkornSDK.h"

namespace Game {

using Events::LevelEvents;

void AnalyticController::Inject(const Engine::DiContainer& container) {
    _storageManager = container.Resolve<StorageManager>();
}

void AnalyticController::OnEnable() {
    // No event is named here: the handler's parameter type selects it, so changing that type
    // changes what is listened to.
    _subscriptions += Subscribe(this, &AnalyticController::OnLevelStarted);
    _subscriptions += Subscribe(this, &AnalyticController::OnLevelComplete);
    _subscriptions += Subscribe(this, &AnalyticController::OnLevelFailed);
    _subscriptions += Subscribe(this, &AnalyticController::OnMergeStickmanBuyEvent);
    _subscriptions += Subscribe(this, &AnalyticController::OnMergeStickmanAddedMerge);
}

void AnalyticController::OnDisable() {
    _subscriptions.DisconnectAll();
}

// The stored index counts from 0, so index 0 is reported as level 1.
int AnalyticController::LevelNumber() const {
    return _storageManager->CurrentLevelIndex() + 1;
}

void AnalyticController::OnLevelStarted(const LevelEvents::OnEnterStartProccessLevelEvent&) {
    VelkornSDK::Analytics().GetLevel(LevelNumber()).ProgressionStart();
}

void AnalyticController::OnLevelComplete(const LevelEvents::OnCompleteLevelEvent&) {
    VelkornSDK::Analytics().GetLevel(LevelNumber()).ProgressionComplete();
}

void AnalyticController::OnLevelFailed(const LevelEvents::OnFailedLevelEvent&) {
    VelkornSDK::Analytics().GetLevel(LevelNumber()).ProgressionFailed();
}

void AnalyticController::OnMergeStickmanBuyEvent(const LevelEvents::OnMergeStickmanAdded&) {
    VelkornSDK::Analytics().CustomEvent("Stickman buy event");
}

void AnalyticController::OnMergeStickmanAddedMerge(const LevelEvents::OnMergeStickmanAddedMerge&) {
    VelkornSDK::Analytics().CustomEvent("Stickman merge event");
}

}  // namespace Game
