#pragma once
// The two ends of a level. Both pay the reward on entry (on the first launch the price of the
// first two purchases, clearing the first-launch flag) and wait for the player: continue after a
// win goes to the next level, restart after a loss plays the same level again.

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "game/core/events/UIEvents.h"
#include "game/flow/level/LevelState.h"

namespace Game {

class MergeStickmanStorage;
class PlayerStatesController;
class StorageManager;

// The first-launch reward, shared by both ends: the price of the first two purchases. Clears the
// first-launch flag. Returns 0 and changes nothing when it is not the first launch.
int TakeFirstLaunchReward(StorageManager& storageManager);

class LevelCompleteState final : public LevelState {
public:
    LevelCompleteState(LevelModel& levelModel, StateMachine& stateMachine,
                       LevelController& levelController, PlayerStatesController& playerController,
                       StorageManager& storageManager, MergeStickmanStorage& mergeStickmanStorage);

    void Enter() override;
    void Exit() override;

private:
    void OnContinueEvent(const Events::UIEvents::OnContinueEvent& record);

    Engine::Ref<PlayerStatesController> _playerController;
    Engine::Ref<StorageManager> _storageManager;
    Engine::Ref<MergeStickmanStorage> _mergeStickmanStorage;
    Engine::Connections _subscriptions;
};

class LevelFailedState final : public LevelState {
public:
    LevelFailedState(LevelModel& levelModel, StateMachine& stateMachine,
                     LevelController& levelController, PlayerStatesController& playerController,
                     StorageManager& storageManager, MergeStickmanStorage& mergeStickmanStorage);

    void Enter() override;
    void Exit() override;

private:
    void OnRestartEvent(const Events::UIEvents::OnRestartEvent& record);

    Engine::Ref<PlayerStatesController> _playerController;
    Engine::Ref<StorageManager> _storageManager;
    Engine::Ref<MergeStickmanStorage> _mergeStickmanStorage;
    Engine::Connections _subscriptions;
};

}  // namespace Game
