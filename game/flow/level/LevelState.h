#pragma once
// LevelState: the base of the four level states. Entry and exit write "Level - <name> - OnEnter"
// and "... - OnExit" under the level log switch before the state's own work.

#include <string>

#include "game/core/framework/State.h"

namespace Game {

class LevelController;
class LevelModel;

class LevelState : public State {
public:
    LevelState(LevelModel& levelModel, StateMachine& stateMachine, LevelController& levelController,
               std::string currentState)
        : State(stateMachine),
          levelModel(levelModel),
          levelController(levelController),
          _currentState(std::move(currentState)) {}

    void Enter() override;
    void Exit() override;

protected:
    static constexpr const char* stateAttachement = "Level";

    LevelModel& levelModel;
    LevelController& levelController;

private:
    const std::string _currentState;
};

}  // namespace Game
