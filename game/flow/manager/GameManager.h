#pragma once
// GameManager: where the game starts. Its creation step builds the merge tables, loads progress
// and the inventory, initialises the screen controller and subscribes to the game commands; its
// first run starts the screen controller and creates the first level. It lives for the whole run
// and answers the level changes: restart, next, previous, a completed level, money, clearing.

#include "engine/core/Connection.h"
#include "game/core/events/GameEvents.h"
#include "game/flow/manager/GameManagerBase.h"

namespace Game {

class LevelTemplateManager;
class MergeStickmanStorage;
class UIController;

class GameManager final : public GameManagerBase {
public:
    void Inject(const Engine::DiContainer& container) override;

    void LevelStarted(bool isRestart) override;
    void MarkLevelAsCompleted() override;
    void ProccedToNextLevel() override;
    void ResetLevel() override;
    void GameOver() override;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

private:
    void OnRestart(const Events::GameEvents::Restart& record);
    void OnNextLevel(const Events::GameEvents::GoToNextLevel& record);
    void OnPreviousLevel(const Events::GameEvents::GoToPreviousLevel& record);
    void OnMarkLevelAsCompleted(const Events::GameEvents::MarkLevelAsCompleted& record);
    void OnClearStorageData(const Events::GameEvents::ClearStorageData& record);
    void OnClearMergeStorageData(const Events::GameEvents::ClearMergeStorageData& record);
    void OnClearSavedData(const Events::GameEvents::ClearAllStorageData& record);
    void OnAddMoney(const Events::GameEvents::AddMoney& record);

    Engine::Ref<UIController> _uiController;
    Engine::Ref<LevelTemplateManager> _levelTemplateManager;
    Engine::Ref<MergeStickmanStorage> _mergeStickmanStorage;
    // The game commands, for the whole run.
    Engine::Connections _subscriptions;
};

}  // namespace Game
