#include "game/screens/UIController.h"

#include "game/core/LogSwitches.h"
#include "game/core/events/EventHolder.h"

namespace Game {

using Events::LevelEvents;

void UIState::Enter() {
    StateLog(stateAttachement, _currentState, "OnEnter", LogSwitches::UI());
}

void UIState::Exit() {
    StateLog(stateAttachement, _currentState, "OnExit", LogSwitches::UI());
}

void UIController::InitController() {
    BaseController::InitController();
    AddState<MenuUIState>(*this, *stateMachine);
    AddState<InGameUIState>(*this, *stateMachine);
    AddState<WinUIState>(*this, *stateMachine);
    AddState<LostUIState>(*this, *stateMachine);
    AddState<NoneUIState>(*this, *stateMachine);
    EventHolder<LevelEvents::OnEnterMergeLevelEvent>::AddListener(
        {this, &UIController::StartLevelEvent}, false);
    EventHolder<LevelEvents::OnEnterStartProccessLevelEvent>::AddListener(
        {this, &UIController::ProccessLevelEvent}, false);
}

void UIController::StartLevelEvent(const LevelEvents::OnEnterMergeLevelEvent&) {
    SetState(Engine::TypeOf<MenuUIState>());
}

void UIController::ProccessLevelEvent(const LevelEvents::OnEnterStartProccessLevelEvent&) {
    SetState(Engine::TypeOf<InGameUIState>());
}

}  // namespace Game
