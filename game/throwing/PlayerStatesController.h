#pragma once
// PlayerStatesController: the player's input state machine. The level flow picks the state at
// each phase change; inside a phase the states switch among themselves on press and release.
// It holds the one PlayerInput that every input-driven state reads.

#include "game/core/framework/BaseController.h"
#include "game/core/framework/ModelBase.h"
#include "game/throwing/PlayerInput.h"
#include "game/throwing/PlayerStates.h"

namespace Game {

class PlayerStatesModel : public ModelBase {};

class PlayerStatesController : public BaseController {
public:
    void InitController() override;
    void StartController() override { StartWith(Engine::TypeOf<NonePlayerState>()); }

    PlayerInput& GetPlayerInput() { return _playerInput; }
    PlayerStatesModel& Model() { return _playerModel; }

private:
    PlayerInput _playerInput;
    PlayerStatesModel _playerModel;
};

}  // namespace Game
