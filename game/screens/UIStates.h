#pragma once
// The five states of the screen controller. Each, while current, shows its screen, connects the
// screen's clicks to UI events on the bus, pushes values from the progress store into the screen
// and forwards the bus events the screen displays; leaving it hides the screen and removes every
// handler its entry added. NoneUIState, the state before any screen is shown, only logs.
//
// Entry and exit write "UI - <state> - OnEnter" / "OnExit" under the configuration's UI log
// switch. The per-frame hooks do nothing: all the work is in entry, exit and the handlers.
//
// The win and lost states reveal their screen after the configured wait (a routine of the
// screen controller), so the reward raised in the same step as the switch is known by then.

#include <string>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/events/OtherEvents.h"
#include "game/core/events/PlayerEvents.h"
#include "game/core/events/TutorialEvents.h"
#include "game/core/events/UIEvents.h"
#include "game/core/framework/State.h"

namespace Game {

class UIController;
class MenuUIController;
class InGameUIController;
class WinUIController;
class LostUIController;
class StorageManager;
class MergeStickmanStorage;

class UIState : public State {
public:
    UIState(StateMachine& stateMachine, UIController& uiController, std::string currentState);

    void Enter() final;
    void Exit() final;

protected:
    virtual void OnEnter() {}
    virtual void OnExit() {}

    static constexpr const char* stateAttachement = "UI";
    UIController& uiController;

private:
    const std::string _currentState;
};

class MenuUIState final : public UIState {
public:
    MenuUIState(UIController& uiController, StateMachine& stateMachine, MenuUIController& uiLinks,
                StorageManager& storageManager, MergeStickmanStorage& mergeStickmanStorage);

protected:
    void OnEnter() override;
    void OnExit() override;

private:
    void OnStartClick();
    void OnBuyStickmanClick();
    void OnNextClick();
    void OnPreviousClick();
    void OnMoneyClick();
    void OnSettingsClick();
    void OnAddMoney(const Events::GameEvents::AddMoney& record);
    void OnMergeStorageDataUpdate(const Events::LevelEvents::OnMergeStorageDataUpdate& record);
    void OnMergeTutorialStart(const Events::TutorialEvents::OnMergeTutorialStart& record);
    void OnMergeTutorialComplete(const Events::TutorialEvents::OnMergeTutorialComplete& record);
    void OnMergeBoardFull(const Events::LevelEvents::OnMergeBoardFull& record);
    // A level skipped with the cheat buttons begins its merge phase while the menu stays current:
    // the level label follows the stored level.
    void OnEnterMergeLevelEvent(const Events::LevelEvents::OnEnterMergeLevelEvent& record);
    // The cost of the next purchase and the buy button's look; equal money is affordable.
    void UpdateCostAndBuyColors();

    Engine::Ref<MenuUIController> controller;
    Engine::Ref<StorageManager> _storageManager;
    Engine::Ref<MergeStickmanStorage> _mergeStickmanStorage;
    Engine::Connections _subscriptions;
};

class InGameUIState final : public UIState {
public:
    InGameUIState(UIController& uiController, StateMachine& stateMachine,
                  InGameUIController& uiLinks, StorageManager& storageManager);

protected:
    void OnEnter() override;
    void OnExit() override;

private:
    void OnNextClick();
    void OnPreviousClick();
    void OnMoneyClick();
    void OnActiveRagdollsCount(const OtherEvents::OnActiveRagdollsCount& record);
    void OnDeactivatedRagdollsCount(const OtherEvents::OnDeactivatedRagdollsCount& record);
    void OnDestuctionProgressUpdate(const Events::LevelEvents::OnDestuctionProgressUpdate& record);
    void OnDestructionGoalSet(const Events::LevelEvents::OnDestructionGoalSet& record);
    void OnCompleteLevelEvent(const Events::LevelEvents::OnCompleteLevelEvent& record);
    void OnFailedLevelEvent(const Events::LevelEvents::OnFailedLevelEvent& record);
    // Only the first hit of a stay hides the throw hint: the handler drops its own connection.
    void OnPlayerHit(const Events::PlayerEvents::OnPlayerHit& record);
    void OnStickmanCountUpdate(const Events::PlayerEvents::OnStickmanCountUpdate& record);

    Engine::Ref<InGameUIController> controller;
    Engine::Ref<StorageManager> _storageManager;
    Engine::Connections _subscriptions;
    Engine::Connection _firstHit;
};

class WinUIState final : public UIState {
public:
    WinUIState(UIController& uiController, StateMachine& stateMachine, WinUIController& uiLinks,
               StorageManager& storageManager);

    // Kept from one stay to the next: a stay without a reward event shows the last one.
    int RewardValue() const { return _rewardValue; }

protected:
    void OnEnter() override;
    void OnExit() override;

private:
    void ActivateWithDelay();
    void OnRewardSetEvent(const Events::UIEvents::OnRewardSetEvent& record);
    void OnContinueClick();

    Engine::Ref<WinUIController> controller;
    Engine::Ref<StorageManager> _storageManager;
    int _rewardValue = 0;
    Engine::Connections _subscriptions;
};

class LostUIState final : public UIState {
public:
    LostUIState(UIController& uiController, StateMachine& stateMachine, LostUIController& uiLinks,
                StorageManager& storageManager);

    int RewardValue() const { return _rewardValue; }

protected:
    void OnEnter() override;
    void OnExit() override;

private:
    void ActivateWithDelay();
    void OnRewardSetEvent(const Events::UIEvents::OnRewardSetEvent& record);
    void OnRestartClick();

    Engine::Ref<LostUIController> controller;
    Engine::Ref<StorageManager> _storageManager;
    int _rewardValue = 0;
    Engine::Connections _subscriptions;
};

class NoneUIState final : public UIState {
public:
    NoneUIState(UIController& uiController, StateMachine& stateMachine);
};

}  // namespace Game
