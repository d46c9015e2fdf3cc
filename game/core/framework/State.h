#pragma once
// State and StateMachine: the pieces every controller with states is made of.
//
// A state has six hooks, called by its controller: Enter and Exit around a stay, HandleInput then
// LogicUpdate each frame, PhysicsUpdate each physics step, AfterFrameUpdate after the frame.
// States are made once by their controller and reused for its whole life, so their fields keep
// their values from one stay to the next.

#include <string>

#include "engine/core/Ref.h"

namespace Game {

class StateMachine;

class State : public Engine::Trackable {
public:
    explicit State(StateMachine& stateMachine) : stateMachine(stateMachine) {}
    ~State() override = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void Enter() {}
    virtual void HandleInput() {}
    virtual void LogicUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual void AfterFrameUpdate() {}
    virtual void Exit() {}

    // Ends the state's life for every delegate and Ref that names it. Its controller does this
    // when it is destroyed, so a bus listener of a state left registered never runs again.
    void Retire() { MarkDestroyed(); }

protected:
    // Writes "<stateAttachement> - <currentState> - <action>" as an information line when
    // `isItEnabled` is true; nothing otherwise.
    void StateLog(const std::string& stateAttachement, const std::string& currentState,
                  const std::string& action, bool isItEnabled) const;

    StateMachine& stateMachine;
};

class StateMachine {
public:
    // Empty until Initialize.
    State* CurrentState() const { return _currentState.Get(); }

    // Makes `startingState` current, then enters it.
    void Initialize(State& startingState);
    // Exits the current state, makes `newState` current, then enters it.
    void ChangeState(State& newState);

private:
    Engine::Ref<State> _currentState;
};

}  // namespace Game
