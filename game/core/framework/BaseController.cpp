/*
 * Looks up states by exact class and moves a controller between them, at once or after a delay,
 * while passing the frame callbacks to whichever state is current. The controller's current and
 * previous references are kept beside the state machine's own, and the callbacks follow the
 * machine's. InitController has to run before StartWith, which otherwise returns without entering
 * anything.
 */
#include "game/core/framework/BaseController.h"

namespace Game {

void BaseController::InitController() {
    stateMachine = std::make_unique<StateMachine>();
}

State* BaseController::GetRequestedState(Engine::TypeId requestedState) const {
    State* found = nullptr;
    // The loop runs to the end, so a later state of the same class wins over an earlier one.
    for (const auto& state : states)
        if (Engine::TypeId::OfObject(*state) == requestedState)
            found = state.get();
    return found;
}

void BaseController::StartWith(Engine::TypeId startingState) {
    State* state = GetRequestedState(startingState);
    if (state == nullptr || !stateMachine)
        return;
    currentState = state;
    previousState = state;
    stateMachine->Initialize(*state);
}

void BaseController::SetState(Engine::TypeId requestedState) {
    if (State* current = currentState.Get();
        current != nullptr && Engine::TypeId::OfObject(*current) == requestedState)
        return;
    State* found = GetRequestedState(requestedState);
    if (found == nullptr || !stateMachine)
        return;
    // Both references move before the machine switches: during the old state's Exit,
    // CurrentState() of this controller already gives the new state.
    previousState = currentState;
    currentState = found;
    stateMachine->ChangeState(*found);
}

Engine::RoutineHandle BaseController::SetStateWithDelay(Engine::TypeId requestedState,
                                                        float delay) {
    // Only the newest handle is kept here; stopping an earlier pending switch takes the handle
    // returned for it.
    _setState = StartRoutine(delay, [this, requestedState] { SetState(requestedState); });
    return _setState;
}

Engine::RoutineHandle BaseController::PlayMethodWithDelay(Engine::Delegate<void()> action,
                                                          float delay) {
    if (!action)
        return {};
    return StartRoutine(delay, [action] {
        if (action)
            action();
    });
}

void BaseController::StopRoutineImmediately(Engine::RoutineHandle handle) {
    if (handle)
        StopRoutine(handle);
}

void BaseController::OnDestroy() {
    // The derived tear-down goes first, while the states are not yet retired.
    OnControllerDestroy();
    StopAllRoutines();
    for (auto& state : states)
        state->Retire();
}

void BaseController::UpdateCallbacks() {
    if (!stateMachine || stateMachine->CurrentState() == nullptr)
        return;
    stateMachine->CurrentState()->HandleInput();
    if (State* state = stateMachine->CurrentState())
        state->LogicUpdate();
}

void BaseController::PhysicsStepCallbacks() {
    if (!stateMachine)
        return;
    if (State* state = stateMachine->CurrentState())
        state->PhysicsUpdate();
}

void BaseController::AfterFrameCallbacks() {
    if (!stateMachine)
        return;
    if (State* state = stateMachine->CurrentState())
        state->AfterFrameUpdate();
}

}  // namespace Game
