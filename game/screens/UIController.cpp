/*
 * Builds the screen states and switches between them on two level events. The stores must be set
 * before InitController, through Inject or SetStores, because the states are given references to
 * them. StartController then enters the empty starting state. The event handlers here only choose
 * a state; showing, hiding and listening for a screen belong to the state classes.
 */
#include "game/screens/UIController.h"

#include "game/core/events/EventHolder.h"
#include "game/core/storage/StorageManager.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/screens/InGameUIController.h"
#include "game/screens/LostUIController.h"
#include "game/screens/MenuUIController.h"
#include "game/screens/WinUIController.h"

namespace Game {

using Events::LevelEvents;

void UIController::Inject(const Engine::DiContainer& container) {
    _storageManager = container.Resolve<StorageManager>();
    _mergeStickmanStorage = container.Resolve<MergeStickmanStorage>();
}

void UIController::SetStores(StorageManager& storageManager,
                             MergeStickmanStorage& mergeStickmanStorage) {
    _storageManager = storageManager;
    _mergeStickmanStorage = mergeStickmanStorage;
}

void UIController::InitController() {
    BaseController::InitController();
    // OnEnableInit hands the error back as a value, which lets the controller be switched off
    // before it is thrown.
    if (std::optional<Engine::InvalidOperationError> error = _uiModel.OnEnableInit()) {
        SetEnabled(false);
        throw *error;
    }
    // Has to come before the states are built, since both references are dereferenced for their
    // constructors.
    if (!_storageManager || !_mergeStickmanStorage) {
        SetEnabled(false);
        throw Engine::InvalidOperationError(
            "UIController: the storage manager and the merge stickman storage are missing: "
            "bind the controller in the container after both stores");
    }
    // The order is part of the contract of UIStates(), so a new state must not shift the existing
    // entries.
    _uiStates = {
        Engine::Ref<UIState>(AddState<MenuUIState>(*this, *stateMachine,
                                                   *_uiModel.GetMenuUIController(),
                                                   *_storageManager, *_mergeStickmanStorage)),
        Engine::Ref<UIState>(AddState<InGameUIState>(
            *this, *stateMachine, *_uiModel.GetInGameUIController(), *_storageManager)),
        Engine::Ref<UIState>(AddState<WinUIState>(
            *this, *stateMachine, *_uiModel.GetWinUIController(), *_storageManager)),
        Engine::Ref<UIState>(AddState<LostUIState>(
            *this, *stateMachine, *_uiModel.GetLostUIController(), *_storageManager)),
        Engine::Ref<UIState>(AddState<NoneUIState>(*this, *stateMachine)),
    };
    // Connected last, so that no level event can ask for a state that is not built yet.
    _subscriptions += Subscribe(this, &UIController::StartLevelEvent);
    _subscriptions += Subscribe(this, &UIController::ProccessLevelEvent);
}

void UIController::StartController() {
    StartWith(Engine::TypeOf<NoneUIState>());
}

// MenuUIState listens to this event as well while it is up, to refresh its level number.
void UIController::StartLevelEvent(const LevelEvents::OnEnterMergeLevelEvent&) {
    SetState<MenuUIState>();
}

void UIController::ProccessLevelEvent(const LevelEvents::OnEnterStartProccessLevelEvent&) {
    SetState<InGameUIState>();
}

}  // namespace Game
