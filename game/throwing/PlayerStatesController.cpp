#include "game/throwing/PlayerStatesController.h"

#include "game/core/LogSwitches.h"

namespace Game {

void PlayerState::Enter() {
    StateLog(stateAttachement, _currentState, "OnEnter", LogSwitches::Player());
}

void PlayerState::Exit() {
    StateLog(stateAttachement, _currentState, "OnExit", LogSwitches::Player());
}

void PlayerStatesController::InitController() {
    BaseController::InitController();
    AddState<NonePlayerState>(*this, *stateMachine);
    AddState<AwaitInputPlayerState>(*this, *stateMachine);
    AddState<AimingPlayerState>(*this, *stateMachine);
    AddState<AwaitPickUpPlayerState>(*this, *stateMachine);
    AddState<DragAndDropPlayerState>(*this, *stateMachine);
}

}  // namespace Game
