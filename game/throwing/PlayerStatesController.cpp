/*
 * Registers the five player states once the base setup has run, giving each the same model,
 * controller and state machine, and all but NonePlayerState the same PlayerInput.
 */
#include "game/throwing/PlayerStatesController.h"

namespace Game {

void PlayerStatesController::InitController() {
    BaseController::InitController();
    AddState<NonePlayerState>(_playerModel, *this, *stateMachine);
    AddState<AwaitInputPlayerState>(_playerModel, *this, *stateMachine, _playerInput);
    AddState<AimingPlayerState>(_playerModel, *this, *stateMachine, _playerInput);
    AddState<AwaitPickUpPlayerState>(_playerModel, *this, *stateMachine, _playerInput);
    AddState<DragAndDropPlayerState>(_playerModel, *this, *stateMachine, _playerInput);
}

}  // namespace Game
