#pragma once
// LevelMergeState: the merge phase. The player buys stickmen (charged once the board has placed
// them) and merges them; the inventory follows every purchase and merge. On the first launch the
// phase is passed through at once; while the merge tutorial is pending it starts the tutorial.

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/events/TutorialEvents.h"
#include "game/core/events/UIEvents.h"
#include "game/flow/level/LevelState.h"

namespace Game {

class CameraController;
class MergeStickmanStorage;
class PlayerStatesController;
class StorageManager;

class LevelMergeState final : public LevelState {
public:
    LevelMergeState(LevelModel& levelModel, StateMachine& stateMachine,
                    LevelController& levelController, PlayerStatesController& playerController,
                    CameraController& cameraController, StorageManager& storageManager,
                    MergeStickmanStorage& mergeStickmanStorage);

    void Enter() override;
    void Exit() override;

private:
    void OnStartEvent(const Events::UIEvents::OnStartEvent& record);
    void OnBuyStickmanEvent(const Events::UIEvents::OnBuyStickmanEvent& record);
    void OnMergeStickmanAdded(const Events::LevelEvents::OnMergeStickmanAdded& record);
    void OnMergeStickmanAddedMerge(const Events::LevelEvents::OnMergeStickmanAddedMerge& record);
    void OnMergeStickmanRemoved(const Events::LevelEvents::OnMergeSticlmanRemoved& record);
    void OnNextEvent(const Events::UIEvents::OnNextEvent& record);
    void OnPreviousEvent(const Events::UIEvents::OnPreviousEvent& record);
    void OnMoneyEvent(const Events::UIEvents::OnMoneyEvent& record);
    void OnOnMergeStickmenBought(const Events::TutorialEvents::OnMergeStickmenBought& record);
    void OnMergeTutorialComplete(const Events::TutorialEvents::OnMergeTutorialComplete& record);

    Engine::Ref<PlayerStatesController> _playerController;
    Engine::Ref<CameraController> _cameraController;
    Engine::Ref<StorageManager> _storageManager;
    Engine::Ref<MergeStickmanStorage> _mergeStickmanStorage;
    Engine::Connections _subscriptions;
};

}  // namespace Game
