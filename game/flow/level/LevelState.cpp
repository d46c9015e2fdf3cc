/*
 * Logs a level state's entry and exit, handing the level log switch to each call.
 */
#include "game/flow/level/LevelState.h"

#include "game/core/config/LogSwitches.h"

namespace Game {

void LevelState::Enter() {
    StateLog(stateAttachement, _currentState, "OnEnter", LogSwitches::Level());
}

void LevelState::Exit() {
    StateLog(stateAttachement, _currentState, "OnExit", LogSwitches::Level());
}

}  // namespace Game
