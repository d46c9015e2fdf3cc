/*
 * Pays out a finished level, then waits for a single button event. Each Enter opens a store batch
 * that lasts until the method returns, announces the result, sets the player to NonePlayerState
 * and adds either the first-launch amount or a reward from the table. A win moves the level index
 * on before the reward is looked up and a loss leaves it alone, so the two ends reach the same
 * table row by different sums.
 */
#include "game/flow/level/LevelEndStates.h"

#include <cmath>

#include "engine/core/Saturating.h"
#include "engine/store/KeyValueStore.h"

#include "game/core/config/Configuration.h"
#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/config/RewardsConfig.h"
#include "game/flow/level/LevelController.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/throwing/PlayerStatesController.h"

namespace Game {

using namespace Events;

// The first purchase costs the base price and the second the base price times the coefficient,
// rounded down. With a base of 25 and a coefficient of 1.5 the second is 37.5, floored to 37, so
// the result is 62.
int TakeFirstLaunchReward(StorageManager& storageManager) {
    if (!storageManager.IsItFirstLaunch())
        return 0;
    storageManager.SetIsItFirstLaunch(false);
    const MergeConfig& merge = Configuration::Get<MergeConfig>();
    const float second = merge.GetCostCoef() * static_cast<float>(merge.GetFirstBuyCost());
    return merge.GetFirstBuyCost() + static_cast<int>(std::floor(second));
}

LevelCompleteState::LevelCompleteState(LevelModel& levelModel, StateMachine& stateMachine,
                                       LevelController& levelController,
                                       PlayerStatesController& playerController,
                                       StorageManager& storageManager,
                                       MergeStickmanStorage& mergeStickmanStorage)
    : LevelState(levelModel, stateMachine, levelController, "LevelCompleteState"),
      _playerController(playerController),
      _storageManager(storageManager),
      _mergeStickmanStorage(mergeStickmanStorage) {}

void LevelCompleteState::Enter() {
    LevelState::Enter();
    // The win is one change of the save: the level and loop indices (advanced by
    // MarkLevelAsCompleted), the first-launch flag and the money are stored together.
    Engine::KeyValueStore::Batch change(_storageManager->Store());
    Raise(LevelEvents::OnCompleteLevelEvent());
    // Has to precede the reward lookup because it advances the index: winning the first level
    // takes it from 0 to 1, and row 1 is then read.
    Raise(GameEvents::MarkLevelAsCompleted());
    Raise(LevelEvents::OnAllStickmenDestruction());
    // Progress is reported as 100 whatever was reached, so a level won at 77 percent still ends on
    // a full value.
    Raise(LevelEvents::OnDestuctionProgressUpdate(100.0f));
    _subscriptions += Subscribe(this, &LevelCompleteState::OnContinueEvent);
    _playerController->SetState<NonePlayerState>();

    // On the first launch the price of two purchases replaces the table's reward; the two are not
    // added together.
    const bool firstLaunch = _storageManager->IsItFirstLaunch();
    // Read after the level index has advanced: the reward of the level just completed.
    const int reward = firstLaunch ? TakeFirstLaunchReward(*_storageManager)
                                   : Configuration::Get<RewardsConfig>()
                                         .GetReward(_storageManager->CurrentLevelIndex())
                                         .GetWinReward();
    // Carries the amount earned, not the new total, and goes out before the money changes.
    Raise(UIEvents::OnRewardSetEvent(reward));
    // The saturating sum stops at the int limit, where a plain one could overflow.
    _storageManager->SetCurrentMoneyCount(
        Engine::SaturatingAdd(_storageManager->CurrentMoneyCount(), reward));
}

void LevelCompleteState::Exit() {
    LevelState::Exit();
    _subscriptions.DisconnectAll();
}

void LevelCompleteState::OnContinueEvent(const UIEvents::OnContinueEvent&) {
    // Dropped before the event goes out, so a second continue press cannot move on by another
    // level.
    _subscriptions.DisconnectAll();
    Raise(GameEvents::GoToNextLevel());
}

LevelFailedState::LevelFailedState(LevelModel& levelModel, StateMachine& stateMachine,
                                   LevelController& levelController,
                                   PlayerStatesController& playerController,
                                   StorageManager& storageManager,
                                   MergeStickmanStorage& mergeStickmanStorage)
    : LevelState(levelModel, stateMachine, levelController, "LevelFailedState"),
      _playerController(playerController),
      _storageManager(storageManager),
      _mergeStickmanStorage(mergeStickmanStorage) {}

void LevelFailedState::Enter() {
    LevelState::Enter();
    // The first-launch flag and the consolation money are stored together.
    Engine::KeyValueStore::Batch change(_storageManager->Store());
    Raise(LevelEvents::OnFailedLevelEvent());
    _subscriptions += Subscribe(this, &LevelFailedState::OnRestartEvent);
    _playerController->SetState<NonePlayerState>();

    const bool firstLaunch = _storageManager->IsItFirstLaunch();
    // The index has not advanced after a loss, so 1 is added to get the level number: at index 4
    // the player failed level 5, and row 5 gives the lose reward.
    const int reward =
        firstLaunch ? TakeFirstLaunchReward(*_storageManager)
                    : Configuration::Get<RewardsConfig>()
                          .GetReward(Engine::SaturatingAdd(_storageManager->CurrentLevelIndex(), 1))
                          .GetLoseReward();
    Raise(UIEvents::OnRewardSetEvent(reward));
    _storageManager->SetCurrentMoneyCount(
        Engine::SaturatingAdd(_storageManager->CurrentMoneyCount(), reward));
}

void LevelFailedState::Exit() {
    LevelState::Exit();
    _subscriptions.DisconnectAll();
}

void LevelFailedState::OnRestartEvent(const UIEvents::OnRestartEvent&) {
    // As after a win, a repeated press finds no handler and cannot restart twice.
    _subscriptions.DisconnectAll();
    Raise(GameEvents::Restart());
}

}  // namespace Game
