#pragma once
// PlayerStatesController: the player's input state machine. Its states are the ones the level
// flow switches between; what each does with the pointer arrives with the input layer, so for
// now a state only writes its entry and exit lines under the player log switch.

#include <string>

#include "game/core/framework/BaseController.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class PlayerStatesController;

class PlayerStatesModel : public ModelBase {};

class PlayerState : public State {
public:
    PlayerState(PlayerStatesController& playerStatesController, StateMachine& stateMachine,
                std::string currentState)
        : State(stateMachine),
          playerStatesController(playerStatesController),
          _currentState(std::move(currentState)) {}

    void Enter() override;
    void Exit() override;

protected:
    static constexpr const char* stateAttachement = "Player";
    PlayerStatesController& playerStatesController;

private:
    const std::string _currentState;
};

#define STICKFLING_PLAYER_STATE(Class, LogName)                          \
    class Class final : public PlayerState {                             \
    public:                                                              \
        Class(PlayerStatesController& controller, StateMachine& machine) \
            : PlayerState(controller, machine, LogName) {}               \
    };

STICKFLING_PLAYER_STATE(NonePlayerState, "NoneState")
STICKFLING_PLAYER_STATE(AwaitInputPlayerState, "AwaitInputState")
STICKFLING_PLAYER_STATE(AimingPlayerState, "AimingState")
STICKFLING_PLAYER_STATE(AwaitPickUpPlayerState, "AwaitPickUpPlayerState")
STICKFLING_PLAYER_STATE(DragAndDropPlayerState, "DragAndDropPlayerState")
#undef STICKFLING_PLAYER_STATE

class PlayerStatesController : public BaseController {
public:
    void InitController() override;
    void StartController() override { StartWith(Engine::TypeOf<NonePlayerState>()); }

    PlayerStatesModel& Model() { return _playerStatesModel; }

private:
    PlayerStatesModel _playerStatesModel;
};

}  // namespace Game
