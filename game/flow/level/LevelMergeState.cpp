/*
 * Turns button, board and tutorial events into changes of inventory, money and phase. A purchase
 * takes two steps: OnBuyStickmanEvent checks the money and asks the board for a stickman, and
 * OnMergeStickmanAdded stores and charges it once the board has answered. Merges arrive as
 * separate additions and removals that touch the inventory alone. The handlers are connected in
 * Enter and dropped in Exit, or earlier when the player jumps to another level.
 */
#include "game/flow/level/LevelMergeState.h"

#include "engine/core/Saturating.h"
#include "engine/store/KeyValueStore.h"
#include "game/camera/CameraController.h"
#include "game/core/config/Configuration.h"
#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/level/LevelController.h"
#include "game/flow/level/LevelProcessState.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/throwing/PlayerStatesController.h"

namespace Game {

using namespace Events;

LevelMergeState::LevelMergeState(LevelModel& levelModel, StateMachine& stateMachine,
                                 LevelController& levelController,
                                 PlayerStatesController& playerController,
                                 CameraController& cameraController, StorageManager& storageManager,
                                 MergeStickmanStorage& mergeStickmanStorage)
    : LevelState(levelModel, stateMachine, levelController, "MergeState"),
      _playerController(playerController),
      _cameraController(cameraController),
      _storageManager(storageManager),
      _mergeStickmanStorage(mergeStickmanStorage) {}

void LevelMergeState::Enter() {
    LevelState::Enter();
    _playerController->SetState<AwaitPickUpPlayerState>();
    _cameraController->SetState<MergeCameraState>();
    Raise(LevelEvents::OnEnterMergeLevelEvent());
    // Sends the stored inventory out before this state subscribes, so nothing raised while it is
    // handled can be taken for a purchase.
    Raise(LevelEvents::OnMergeStickmanInit(_mergeStickmanStorage->GetMergeStickmanResult()));

    _subscriptions += Subscribe(this, &LevelMergeState::OnStartEvent);
    _subscriptions += Subscribe(this, &LevelMergeState::OnBuyStickmanEvent);
    _subscriptions += Subscribe(this, &LevelMergeState::OnMergeStickmanAdded);
    _subscriptions += Subscribe(this, &LevelMergeState::OnMergeStickmanAddedMerge);
    _subscriptions += Subscribe(this, &LevelMergeState::OnMergeStickmanRemoved);
    _subscriptions += Subscribe(this, &LevelMergeState::OnNextEvent);
    _subscriptions += Subscribe(this, &LevelMergeState::OnPreviousEvent);
    _subscriptions += Subscribe(this, &LevelMergeState::OnMoneyEvent);
    _subscriptions += Subscribe(this, &LevelMergeState::OnOnMergeStickmenBought);
    _subscriptions += Subscribe(this, &LevelMergeState::OnMergeTutorialComplete);

    // This test must stay below the subscriptions. Switching state runs Exit, which drops them;
    // made after the switch, they would outlive the phase and react during the throw phase.
    if (_storageManager->IsItFirstLaunch()) {
        // The first launch plays the first level at once, with the starting stickmen.
        levelController.SetState<LevelProcessState>();
        // Going on to the tutorial test could put the player back into NonePlayerState after the
        // throw phase has set AwaitInputPlayerState.
        return;
    }
    if (_mergeStickmanStorage->IsMergeTutorial()) {
        // Overrides the AwaitPickUpPlayerState set above; OnOnMergeStickmenBought restores it once
        // the tutorial's purchase is made.
        _playerController->SetState<NonePlayerState>();
        Raise(TutorialEvents::OnMergeTutorialStart());
    }
}

void LevelMergeState::Exit() {
    LevelState::Exit();
    _subscriptions.DisconnectAll();
}

void LevelMergeState::OnStartEvent(const UIEvents::OnStartEvent&) {
    levelController.SetState<LevelProcessState>();
}

void LevelMergeState::OnBuyStickmanEvent(const UIEvents::OnBuyStickmanEvent&) {
    const MergeConfig& mergeConfig = Configuration::Get<MergeConfig>();
    // The price follows the number bought so far, not the number owned, so merging does not change
    // it.
    const int price = mergeConfig.GetBuyCost(_mergeStickmanStorage->MergeStickmanBoughtCount());
    // Having exactly the price is enough: 50 money buys at a price of 50.
    if (_storageManager->CurrentMoneyCount() < price)
        return;
    // The config is asked by level number, which starts at 1, while the stored index starts at 0.
    const Engine::TypeId kind = mergeConfig.GetBoughtMergeStickmanTypeBy(
        Engine::SaturatingAdd(_storageManager->CurrentLevelIndex(), 1));
    // Nothing is charged yet: the board answers with OnMergeStickmanAdded once it has placed it.
    Raise(LevelEvents::OnMergeStickmanAdd(MergeStickmanDataResult(kind, 1)));
}

void LevelMergeState::OnMergeStickmanAdded(const LevelEvents::OnMergeStickmanAdded& record) {
    // The purchase is one change of the save: the stickman, the money and the bought count.
    Engine::KeyValueStore::Batch change(_storageManager->Store());
    _mergeStickmanStorage->AddStickmanToStorageBy(record.GetStickmanType());
    const int boughtCount = _mergeStickmanStorage->MergeStickmanBoughtCount();
    // Worked out from the count before it is raised, which gives the price that was checked at the
    // button. With 2 bought, GetBuyCost(2) is charged and the count then becomes 3; raising it
    // first would charge the next price.
    const int price = Configuration::Get<MergeConfig>().GetBuyCost(boughtCount);
    _storageManager->SetCurrentMoneyCount(
        Engine::SaturatingAdd(_storageManager->CurrentMoneyCount(), -price));
    _mergeStickmanStorage->SetMergeStickmanBoughtCount(Engine::SaturatingAdd(boughtCount, 1));
    // Comes last so that listeners read the new inventory, money and count.
    Raise(LevelEvents::OnMergeStorageDataUpdate());
}

// A stickman made by merging is stored without touching the money or the bought count, so it is
// free and leaves the next price alone.
void LevelMergeState::OnMergeStickmanAddedMerge(
    const LevelEvents::OnMergeStickmanAddedMerge& record) {
    _mergeStickmanStorage->AddStickmanToStorageBy(record.GetStickmanType());
}

void LevelMergeState::OnMergeStickmanRemoved(const LevelEvents::OnMergeSticlmanRemoved& record) {
    _mergeStickmanStorage->SubtractStickmanFromStorageBy(record.GetStickmanType());
}

// Skips the level without paying a reward. The subscriptions go first so that a second press
// cannot skip two levels, and the level is marked before the move because marking advances the
// index.
void LevelMergeState::OnNextEvent(const UIEvents::OnNextEvent&) {
    _subscriptions.DisconnectAll();
    Raise(GameEvents::MarkLevelAsCompleted());
    Raise(GameEvents::GoToNextLevel());
}

void LevelMergeState::OnPreviousEvent(const UIEvents::OnPreviousEvent&) {
    _subscriptions.DisconnectAll();
    Raise(GameEvents::GoToPreviousLevel());
}

void LevelMergeState::OnMoneyEvent(const UIEvents::OnMoneyEvent&) {
    Raise(GameEvents::AddMoney());
}

void LevelMergeState::OnOnMergeStickmenBought(const TutorialEvents::OnMergeStickmenBought&) {
    _playerController->SetState<AwaitPickUpPlayerState>();
}

void LevelMergeState::OnMergeTutorialComplete(const TutorialEvents::OnMergeTutorialComplete&) {
    // With the flag cleared, the next Enter no longer starts the tutorial.
    _mergeStickmanStorage->SetIsMergeTutorial(false);
}

}  // namespace Game
