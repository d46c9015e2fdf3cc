/*
 * Turns game commands into changes of stored progress and into newly built levels. Awake prepares
 * the tables, stores and screens and then subscribes, and Start builds the first level. Restart,
 * next and previous all end in LevelStarted, where the base class settles the level index and the
 * template manager then builds the content. Stored progress moves forward in MarkLevelAsCompleted,
 * not in the step to the next level, so a win has to be marked before the next level is requested.
 */
#include "game/flow/manager/GameManager.h"

#include "engine/core/Saturating.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/config/Configuration.h"
#include "game/core/events/EventHolder.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/config/LevelSystem.h"
#include "game/flow/manager/LevelTemplateManager.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/screens/UIController.h"
#include "game/throwing/ThrowStickmanGeneralConfig.h"

namespace Game {

using Events::GameEvents;

namespace {
constexpr int kAddedMoney = 1000;
}

// The base call fills _storageManager, which Awake and the command handlers use without checking
// it.
void GameManager::Inject(const Engine::DiContainer& container) {
    GameManagerBase::Inject(container);
    _uiController = container.Resolve<UIController>();
    _levelTemplateManager = container.Resolve<LevelTemplateManager>();
    _mergeStickmanStorage = container.Resolve<MergeStickmanStorage>();
}

// Both stores are initialised before the screen controller and before the subscriptions, so no
// command handled here can reach a store that has not had its Init.
void GameManager::Awake() {
    Configuration::Get<MergeConfig>().InitMergeMatch();
    Configuration::Get<ThrowStickmanGeneralConfig>().Init();
    _storageManager->Init();
    _mergeStickmanStorage->Init();
    _uiController->InitController();

    _subscriptions += Subscribe(this, &GameManager::OnRestart);
    _subscriptions += Subscribe(this, &GameManager::OnNextLevel);
    _subscriptions += Subscribe(this, &GameManager::OnMarkLevelAsCompleted);
    _subscriptions += Subscribe(this, &GameManager::OnPreviousLevel);
    _subscriptions += Subscribe(this, &GameManager::OnClearStorageData);
    _subscriptions += Subscribe(this, &GameManager::OnClearMergeStorageData);
    _subscriptions += Subscribe(this, &GameManager::OnClearSavedData);
    _subscriptions += Subscribe(this, &GameManager::OnAddMoney);
}

void GameManager::Start() {
    // The screen controller is started before the first level's content is created. The false that
    // follows makes the base choose an index, as none has been chosen yet.
    _uiController->StartController();
    LevelStarted(false);
}

// Either condition alone is enough: a player past the first launch who is still in the merge
// tutorial is cleared too.
void GameManager::OnApplicationQuit() {
    // A player who quits before the first level and the merge tutorial are over starts afresh.
    if (_storageManager->IsItFirstLaunch() || _mergeStickmanStorage->IsMergeTutorial())
        OnClearSavedData(GameEvents::ClearAllStorageData());
}

void GameManager::LevelStarted(bool isRestart) {
    // The base goes first because it writes the chosen index into the level system, which
    // CreateLevel then consults.
    GameManagerBase::LevelStarted(isRestart);
    _levelTemplateManager->CreateLevel(isRestart);
}

// Under the Debug system type a win is logged but progress stays as it was.
void GameManager::MarkLevelAsCompleted() {
    GameManagerBase::MarkLevelAsCompleted();
    if (LevelSystem::Get().SystemType() == eLevelSystem::SystemType::Debug)
        return;
    // The setter keeps the highest index reached in the store; both indices are stored together
    // (with the rest of a win, when a win's batch is open).
    Engine::KeyValueStore::Batch change(_storageManager->Store());
    // Both indices go up by one: 4 and 1 become 5 and 2. The saturating sum stops at the integer
    // limit, where a plain one would overflow.
    _storageManager->SetCurrentLevelIndex(
        Engine::SaturatingAdd(_storageManager->CurrentLevelIndex(), 1));
    _storageManager->SetCurrentLevelLoopIndex(
        Engine::SaturatingAdd(_storageManager->CurrentLevelLoopIndex(), 1));
}

void GameManager::ProccedToNextLevel() {
    GameManagerBase::ProccedToNextLevel();
    LevelStarted(false);
}

void GameManager::ResetLevel() {
    GameManagerBase::ResetLevel();
    // True keeps the index already held by the level system, so the same level is built again.
    LevelStarted(true);
}

void GameManager::GameOver() {
    GameManagerBase::GameOver();
}

void GameManager::OnRestart(const GameEvents::Restart&) {
    ResetLevel();
}

void GameManager::OnNextLevel(const GameEvents::GoToNextLevel&) {
    ProccedToNextLevel();
}

void GameManager::OnMarkLevelAsCompleted(const GameEvents::MarkLevelAsCompleted&) {
    MarkLevelAsCompleted();
}

// Each index steps back on its own and stops at 0: with 3 and 0 they become 2 and 0, so loop order
// then builds its first level again.
void GameManager::OnPreviousLevel(const GameEvents::GoToPreviousLevel&) {
    if (LevelSystem::Get().SystemType() == eLevelSystem::SystemType::Debug)
        return;
    // Only the index in memory steps back: the stored highest index stays.
    if (_storageManager->CurrentLevelIndex() > 0)
        _storageManager->SetCurrentLevelIndex(_storageManager->CurrentLevelIndex() - 1);
    if (_storageManager->CurrentLevelLoopIndex() > 0)
        _storageManager->SetCurrentLevelLoopIndex(_storageManager->CurrentLevelLoopIndex() - 1);
    // This call does not advance an index; it starts a level with a fresh choice, which now reads
    // the lowered values.
    ProccedToNextLevel();
}

void GameManager::OnClearStorageData(const GameEvents::ClearStorageData&) {
    _storageManager->ClearSavedData();
}

void GameManager::OnClearMergeStorageData(const GameEvents::ClearMergeStorageData&) {
    _mergeStickmanStorage->ClearSavedData();
}

void GameManager::OnClearSavedData(const GameEvents::ClearAllStorageData&) {
    // The reset (at a quit during the first launch, too) clears all the progress or none of it.
    Engine::KeyValueStore::Batch change(_storageManager->Store());
    _storageManager->ClearSavedData();
    _mergeStickmanStorage->ClearSavedData();
}

// Adds 1000 per command, and a balance near the integer limit stays at that limit.
void GameManager::OnAddMoney(const GameEvents::AddMoney&) {
    _storageManager->SetCurrentMoneyCount(
        Engine::SaturatingAdd(_storageManager->CurrentMoneyCount(), kAddedMoney));
}

}  // namespace Game
