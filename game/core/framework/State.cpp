/*
 * Runs the enter and exit hooks around a change of state, and writes the optional state log line.
 */
#include "game/core/framework/State.h"

#include "engine/core/Log.h"

namespace Game {

void State::StateLog(const std::string& stateAttachement, const std::string& currentState,
                     const std::string& action, bool isItEnabled) const {
    if (!isItEnabled)
        return;
    Engine::Log::Info(stateAttachement + " - " + currentState + " - " + action);
}

void StateMachine::Initialize(State& startingState) {
    _currentState = startingState;
    startingState.Enter();
}

void StateMachine::ChangeState(State& newState) {
    if (State* current = _currentState.Get())
        current->Exit();
    // Set before Enter, so a switch made inside Enter exits the new state, not the old one.
    _currentState = newState;
    newState.Enter();
}

}  // namespace Game
