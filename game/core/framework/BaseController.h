#pragma once
// BaseController: a component that owns a StateMachine and forwards the engine's frame
// callbacks to the current state (Update: HandleInput then LogicUpdate, read again in between so
// a switch made by HandleInput is seen at once; FixedUpdate: PhysicsUpdate; LateUpdate:
// AfterFrameUpdate).
//
// A derived controller builds its states in InitController, after calling the base one, holding
// exactly one state of each class in `states`; StartController enters the starting state through
// StartWith. Until both have run, the forwarding does nothing.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/TypeId.h"
#include "game/core/framework/State.h"

namespace Game {

class BaseController : public Engine::Component {
public:
    // Creates the state machine. Derived controllers call it first, then build their states.
    virtual void InitController();
    // Enters the starting state.
    virtual void StartController() = 0;

    // Switches to the state of exactly class `requestedState`. Nothing happens when that is
    // already the current state's class or when the controller has no such state.
    void SetState(Engine::TypeId requestedState);
    template <class S>
    void SetState() {
        SetState(Engine::TypeOf<S>());
    }
    // Switches after `delay` seconds of scaled game time. An earlier pending switch is not
    // stopped: it still happens when its time comes.
    Engine::RoutineHandle SetStateWithDelay(Engine::TypeId requestedState, float delay);
    // Calls `action` after `delay` seconds of scaled game time; an empty action starts nothing
    // and gives an empty handle.
    Engine::RoutineHandle PlayMethodWithDelay(Engine::Delegate<void()> action, float delay);
    // Stops a routine so its action or switch never runs; an empty handle does nothing.
    void StopRoutineImmediately(Engine::RoutineHandle handle);

    State* CurrentState() const { return currentState.Get(); }
    State* PreviousState() const { return previousState.Get(); }
    Engine::RoutineHandle PendingSetState() const { return _setState; }

protected:
    void UpdateCallbacks();
    void PhysicsStepCallbacks();
    void AfterFrameCallbacks();

    // Stops the controller's routines and retires its states; derived controllers add their own
    // tear-down in OnControllerDestroy.
    void OnDestroy() final;
    virtual void OnControllerDestroy() {}

    void Update() override { UpdateCallbacks(); }
    void FixedUpdate() override { PhysicsStepCallbacks(); }
    void LateUpdate() override { AfterFrameCallbacks(); }

    // Makes the state of class `startingState` both current and previous and enters it.
    void StartWith(Engine::TypeId startingState);

    // Builds a state in place, appended to `states`.
    template <class S, class... Args>
    S& AddState(Args&&... args) {
        auto state = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *state;
        states.push_back(std::move(state));
        return ref;
    }

    std::unique_ptr<StateMachine> stateMachine;
    Engine::Ref<State> currentState;
    Engine::Ref<State> previousState;
    std::vector<std::unique_ptr<State>> states;
    Engine::RoutineHandle _setState;

private:
    // The last state of exactly class `requestedState`, or nullptr.
    State* GetRequestedState(Engine::TypeId requestedState) const;
};

}  // namespace Game
