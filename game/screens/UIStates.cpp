/*
 * Implements the states behind the screens: each screen's state listens while it is current, and
 * on exit disconnects and hides the screen. Values flow from storage and event records into the
 * screen controllers, and clicks flow out as events on the bus. The menu and in-game states show
 * their screen on entry, while the win and lost states start a delay and reveal theirs when it has
 * passed. The in-game state leaves the destruction percent and goal on the UIController, where the
 * end screens read them after it has exited.
 */
#include "game/screens/UIStates.h"

#include "engine/audio/Audio.h"
#include "game/core/audio/GameSounds.h"
#include "game/core/config/Configuration.h"
#include "game/core/config/LogSwitches.h"
#include "game/core/events/EventHolder.h"
#include "game/core/storage/StorageManager.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/screens/InGameUIController.h"
#include "game/screens/LostUIController.h"
#include "game/screens/MenuUIController.h"
#include "game/screens/UIConfig.h"
#include "game/screens/UIController.h"
#include "game/screens/WinUIController.h"

namespace Game {

using namespace Events;

namespace {
void Show(Engine::Component& screen, bool shown) {
    screen.GetGameObject().SetActive(shown);
}

// What both end screens show once their delay has passed: the screen with its stinger, the
// balance as it was before the reward, the reward, and the level's destruction against its win
// line. `setMoney` is the screen's own setter of the balance. Nothing when the state that asked
// was left in the meantime: the screen would stay up over the next one.
template <class TController>
bool RevealEndScreen(const UIController& ui, const UIState& state, TController& screen,
                     const StorageManager& storage, int reward, std::string_view stinger,
                     void (TController::*setMoney)(int)) {
    // OnExit does not cancel the pending delayed call, so it can still arrive here after the state
    // was left.
    if (ui.GetCurrentState() != &state)
        return false;
    // The screen is made active before it receives any value, the same order as in the menu and
    // in-game states.
    Show(screen, true);
    Engine::Audio::Play(stinger);
    (screen.*setMoney)(storage.CurrentMoneyCount() - reward);
    // Storage already holds the balance with the reward added: with 150 stored and a reward of 50,
    // the screen was given 100 above and gets 50 here.
    screen.SetRewardValue(reward);
    screen.SetDestructionGoal(ui.DestructionGoal());
    screen.SetDestructionValue(ui.LastDestructionPercent());
    return true;
}
}  // namespace

// ---- UIState -----------------------------------------------------------------------------------

UIState::UIState(StateMachine& stateMachine, UIController& uiController, std::string currentState)
    : State(stateMachine), uiController(uiController), _currentState(std::move(currentState)) {}

// Subclasses put their work in the OnEnter hook, which runs after the base state's own entry and
// the log line.
void UIState::Enter() {
    State::Enter();
    StateLog(stateAttachement, _currentState, "OnEnter", LogSwitches::UI());
    OnEnter();
}

// Mirrors Enter: the OnExit hook runs last, after the base state's exit and the log line.
void UIState::Exit() {
    State::Exit();
    StateLog(stateAttachement, _currentState, "OnExit", LogSwitches::UI());
    OnExit();
}

NoneUIState::NoneUIState(UIController& uiController, StateMachine& stateMachine)
    : UIState(stateMachine, uiController, "NoneState") {}

// ---- MenuUIState -------------------------------------------------------------------------------

MenuUIState::MenuUIState(UIController& uiController, StateMachine& stateMachine,
                         MenuUIController& uiLinks, StorageManager& storageManager,
                         MergeStickmanStorage& mergeStickmanStorage)
    : UIState(stateMachine, uiController, "MenuState"),
      controller(uiLinks),
      _storageManager(storageManager),
      _mergeStickmanStorage(mergeStickmanStorage) {}

void MenuUIState::OnEnter() {
    // Shown first, so the views are bound and listening before any value is pushed.
    Show(*controller, true);
    // Each connection goes into _subscriptions so that OnExit can drop it; one left out would go
    // on acting for a hidden menu and be doubled at the next entry.
    _subscriptions += controller->SubOnStartClickEvent({this, &MenuUIState::OnStartClick});
    _subscriptions += controller->SubOnBuyStickmanEvent({this, &MenuUIState::OnBuyStickmanClick});
    // The events that refresh these values are heard only while the menu is up, so anything that
    // changed in between is read from storage here.
    controller->UpdateMoneyCount(_storageManager->CurrentMoneyCount());
    // The stored index counts from zero: index 0 is shown as level 1.
    controller->UodateLevelCountValue(_storageManager->CurrentLevelIndex() + 1);
    UpdateCostAndBuyColors();
    _subscriptions += controller->SubOnNextEvent({this, &MenuUIState::OnNextClick});
    _subscriptions += controller->SubOnPreviousEvent({this, &MenuUIState::OnPreviousClick});
    _subscriptions += controller->SubOnMoneyEvent({this, &MenuUIState::OnMoneyClick});
    _subscriptions += controller->SubOnSettingsEvent({this, &MenuUIState::OnSettingsClick});
    _subscriptions += Subscribe(this, &MenuUIState::OnAddMoney);
    _subscriptions += Subscribe(this, &MenuUIState::OnMergeStorageDataUpdate);
    _subscriptions += Subscribe(this, &MenuUIState::OnMergeTutorialStart);
    _subscriptions += Subscribe(this, &MenuUIState::OnMergeTutorialComplete);
    _subscriptions += Subscribe(this, &MenuUIState::OnMergeBoardFull);
    _subscriptions += Subscribe(this, &MenuUIState::OnEnterMergeLevelEvent);
}

// Disconnects first, so an event raised while the screen is being hidden no longer reaches this
// state.
void MenuUIState::OnExit() {
    _subscriptions.DisconnectAll();
    Show(*controller, false);
}

// The cost follows the number of stickmen bought, and the colours compare it with the balance. An
// exact balance is enough: at a cost of 100, a balance of 100 activates the colours and 99
// deactivates them.
void MenuUIState::UpdateCostAndBuyColors() {
    const int cost = Configuration::Get<MergeConfig>().GetBuyCost(
        _mergeStickmanStorage->MergeStickmanBoughtCount());
    controller->UpdateCostValue(cost);
    if (_storageManager->CurrentMoneyCount() < cost)
        controller->DeactivateBuyColorSet();
    else
        controller->ActivateBuyColorSet();
}

// The click handlers only pass the click on; any effect on this screen comes back through the
// events subscribed to in OnEnter.
void MenuUIState::OnStartClick() {
    Raise(UIEvents::OnStartEvent());
}
// The buy colours do not gate this: the event goes out even when the balance is below the cost.
void MenuUIState::OnBuyStickmanClick() {
    Raise(UIEvents::OnBuyStickmanEvent());
}
void MenuUIState::OnNextClick() {
    Raise(UIEvents::OnNextEvent());
}
void MenuUIState::OnPreviousClick() {
    Raise(UIEvents::OnPreviousEvent());
}
void MenuUIState::OnMoneyClick() {
    Raise(UIEvents::OnMoneyEvent());
}
void MenuUIState::OnSettingsClick() {
    Raise(UIEvents::OnSettingsOpenEvent());
}

// The game manager has added the money already; cost and colours wait for the next storage update.
void MenuUIState::OnAddMoney(const GameEvents::AddMoney&) {
    controller->UpdateMoneyCount(_storageManager->CurrentMoneyCount());
}

// Both the number bought and the balance may have changed, so cost, colours and money are all read
// again.
void MenuUIState::OnMergeStorageDataUpdate(const LevelEvents::OnMergeStorageDataUpdate&) {
    UpdateCostAndBuyColors();
    controller->UpdateMoneyCount(_storageManager->CurrentMoneyCount());
}

// This state turns the play button back on only at OnMergeTutorialComplete.
void MenuUIState::OnMergeTutorialStart(const TutorialEvents::OnMergeTutorialStart&) {
    controller->DeactivatePlayButton();
}

void MenuUIState::OnMergeTutorialComplete(const TutorialEvents::OnMergeTutorialComplete&) {
    controller->ActivatePlayButton();
}

void MenuUIState::OnMergeBoardFull(const LevelEvents::OnMergeBoardFull&) {
    controller->ShowBoardFull();
}

// Money and cost do not change with a skip, and refresh on their own events as they always do.
void MenuUIState::OnEnterMergeLevelEvent(const LevelEvents::OnEnterMergeLevelEvent&) {
    // Needed when the level changes while the menu is already up, since OnEnter is otherwise the
    // only place that sets the number.
    controller->UodateLevelCountValue(_storageManager->CurrentLevelIndex() + 1);
}

// ---- InGameUIState -----------------------------------------------------------------------------

InGameUIState::InGameUIState(UIController& uiController, StateMachine& stateMachine,
                             InGameUIController& uiLinks, StorageManager& storageManager)
    : UIState(stateMachine, uiController, "InGameState"),
      controller(uiLinks),
      _storageManager(storageManager) {}

// Only the percent is reset; the goal on the UIController keeps its last value until
// OnDestructionGoalSet arrives.
void InGameUIState::OnEnter() {
    // The bar starts empty at every show; so does what the end screens will show of this stay.
    uiController.SetLastDestructionPercent(0.0f);
    Show(*controller, true);
    controller->SetLevelNumber(_storageManager->CurrentLevelIndex() + 1);
    _subscriptions += controller->SubOnNextEvent({this, &InGameUIState::OnNextClick});
    _subscriptions += controller->SubOnPreviousEvent({this, &InGameUIState::OnPreviousClick});
    _subscriptions += controller->SubOnMoneyEvent({this, &InGameUIState::OnMoneyClick});
    _subscriptions += Subscribe(this, &InGameUIState::OnActiveRagdollsCount);
    _subscriptions += Subscribe(this, &InGameUIState::OnDeactivatedRagdollsCount);
    _subscriptions += Subscribe(this, &InGameUIState::OnDestuctionProgressUpdate);
    _subscriptions += Subscribe(this, &InGameUIState::OnDestructionGoalSet);
    _subscriptions += Subscribe(this, &InGameUIState::OnCompleteLevelEvent);
    _subscriptions += Subscribe(this, &InGameUIState::OnFailedLevelEvent);
    // Held apart from the other connections because it is dropped alone at the first hit, while
    // they last until OnExit.
    _firstHit = Subscribe(this, &InGameUIState::OnPlayerHit);
    _subscriptions += Subscribe(this, &InGameUIState::OnStickmanCountUpdate);
}

void InGameUIState::OnExit() {
    _subscriptions.DisconnectAll();
    // Matters when the stay ends without a hit; after one, OnPlayerHit has already disconnected
    // it.
    _firstHit.Disconnect();
    Show(*controller, false);
}

void InGameUIState::OnNextClick() {
    Raise(UIEvents::OnNextEvent());
}
void InGameUIState::OnPreviousClick() {
    Raise(UIEvents::OnPreviousEvent());
}
void InGameUIState::OnMoneyClick() {
    Raise(UIEvents::OnMoneyEvent());
}

void InGameUIState::OnActiveRagdollsCount(const OtherEvents::OnActiveRagdollsCount& record) {
    controller->SetActivatedStickmanCount(record.ActiveRagdollCount());
}

void InGameUIState::OnDeactivatedRagdollsCount(
    const OtherEvents::OnDeactivatedRagdollsCount& record) {
    controller->SetDeactivatedStickmanCount(record.DeactivatedRagdollCount());
}

void InGameUIState::OnDestuctionProgressUpdate(
    const LevelEvents::OnDestuctionProgressUpdate& record) {
    // Kept on the UIController as well as shown on the bar, because the end screens read it when
    // this state is no longer current.
    uiController.SetLastDestructionPercent(record.GetPercent());
    controller->SetDestructionProgress(record.GetPercent());
}

void InGameUIState::OnDestructionGoalSet(const LevelEvents::OnDestructionGoalSet& record) {
    // Stored for the same reason: the end screens show the result against this line.
    uiController.SetDestructionGoal(record.GetPercent());
    controller->SetDestructionGoal(record.GetPercent());
}

// Heard only between this state's OnEnter and OnExit, so a completion raised while the menu is up
// does not lead to the win screen from here.
void InGameUIState::OnCompleteLevelEvent(const LevelEvents::OnCompleteLevelEvent&) {
    uiController.SetState<WinUIState>();
}

void InGameUIState::OnFailedLevelEvent(const LevelEvents::OnFailedLevelEvent&) {
    uiController.SetState<LostUIState>();
}

// Takes the tutorial hint away at the first hit of the stay. Disconnecting keeps later hits from
// repeating it; the next OnEnter connects again.
void InGameUIState::OnPlayerHit(const PlayerEvents::OnPlayerHit&) {
    _firstHit.Disconnect();
    controller->DeactivateTutor();
}

void InGameUIState::OnStickmanCountUpdate(const PlayerEvents::OnStickmanCountUpdate& record) {
    controller->ThrowStickmanCounterUpdate(record.GetValue());
}

// ---- WinUIState --------------------------------------------------------------------------------

WinUIState::WinUIState(UIController& uiController, StateMachine& stateMachine,
                       WinUIController& uiLinks, StorageManager& storageManager)
    : UIState(stateMachine, uiController, "WinState"),
      controller(uiLinks),
      _storageManager(storageManager) {}

// Starts the wait and listens, but leaves the screen hidden until ActivateWithDelay. The
// subscription cannot wait for the reveal, because a reward announced during the delay has to be
// stored before the reveal uses it.
void WinUIState::OnEnter() {
    uiController.PlayMethodWithDelay({this, &WinUIState::ActivateWithDelay},
                                     Configuration::Get<UIConfig>().GetWinUIStateSwitchDelay());
    _subscriptions += Subscribe(this, &WinUIState::OnRewardSetEvent);
    _subscriptions +=
        controller->SubOnContinueButtonClickEvent({this, &WinUIState::OnContinueClick});
}

// Also runs when the state is left during the wait, before the screen was ever shown.
void WinUIState::OnExit() {
    Show(*controller, false);
    _subscriptions.DisconnectAll();
}

// The level counter is set without the + 1 used by the menu and the game: completing the level at
// index 2 moves the index to 3, and 3 is shown.
void WinUIState::ActivateWithDelay() {
    // False means the state was left during the wait, so the level counter is left alone too.
    if (!RevealEndScreen(uiController, *this, *controller, *_storageManager, _rewardValue,
                         GameSounds::WinStinger, &WinUIController::SetMoneyCountValue))
        return;
    // Already advanced past the level just completed: the unchanged index is its 1-based number.
    controller->SetLevelCounterValue(_storageManager->CurrentLevelIndex());
}

// Only stores the amount. RevealEndScreen reads it once, so a reward arriving after the reveal
// does not change what is on the screen.
void WinUIState::OnRewardSetEvent(const UIEvents::OnRewardSetEvent& record) {
    _rewardValue = record.GetCount();
}

// Does not hide the screen; that happens in OnExit, once another state is set.
void WinUIState::OnContinueClick() {
    Raise(UIEvents::OnContinueEvent());
}

// ---- LostUIState -------------------------------------------------------------------------------

LostUIState::LostUIState(UIController& uiController, StateMachine& stateMachine,
                         LostUIController& uiLinks, StorageManager& storageManager)
    : UIState(stateMachine, uiController, "LostState"),
      controller(uiLinks),
      _storageManager(storageManager) {}

// Works like the win state's entry, with the delay for a failed level.
void LostUIState::OnEnter() {
    uiController.PlayMethodWithDelay({this, &LostUIState::ActivateWithDelay},
                                     Configuration::Get<UIConfig>().GetFailUIStateSwitchDelay());
    _subscriptions += Subscribe(this, &LostUIState::OnRewardSetEvent);
    _subscriptions += controller->SubOnRestartButtonEvent({this, &LostUIState::OnRestartClick});
}

void LostUIState::OnExit() {
    Show(*controller, false);
    _subscriptions.DisconnectAll();
}

// The result can be ignored, as nothing follows the reveal: unlike the win state, this one sets no
// level counter.
void LostUIState::ActivateWithDelay() {
    RevealEndScreen(uiController, *this, *controller, *_storageManager, _rewardValue,
                    GameSounds::LoseStinger, &LostUIController::SetMoneyCounterValue);
}

// The stored amount is used twice at the reveal: taken off the balance, and shown as the reward.
void LostUIState::OnRewardSetEvent(const UIEvents::OnRewardSetEvent& record) {
    _rewardValue = record.GetCount();
}

// As with the win screen's button, the screen stays up until another state is set.
void LostUIState::OnRestartClick() {
    Raise(UIEvents::OnRestartEvent());
}

}  // namespace Game
