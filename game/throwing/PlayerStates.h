/*
 * Declares a logging base state and five final states built on it, which differ in the PlayerInput
 * events they listen to and the state they move on to. The states own neither the model, the
 * controller nor the input: they keep plain references, so those objects must outlive them. What a
 * state does own is its connections, made in Enter and released in Exit.
 */
#pragma once
// The five player states. Each reads the finger through the shared PlayerInput in its own way:
//   NonePlayerState          input is ignored;
//   AwaitInputPlayerState    a press starts aiming;
//   AimingPlayerState        aiming events each held frame, a throw on release;
//   AwaitPickUpPlayerState   a press on a merge stickman picks it up;
//   DragAndDropPlayerState   the stickman follows the finger; on release it is dropped.

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "game/core/events/PlayerEvents.h"
#include "game/core/framework/State.h"

namespace Game {

// Forward declarations are enough because only references, pointers and Ref use these types here.
// PlayerStatesController.h includes this header, so including it back would make a cycle.
class BaseMergeStickmanController;
class PlayerInput;
class PlayerStatesController;
class PlayerStatesModel;

class PlayerState : public State {
public:
    PlayerState(PlayerStatesModel& playerStatesModel, PlayerStatesController& playerStateController,
                StateMachine& stateMachine, std::string currentState)
        : State(stateMachine),
          playerStatesModel(playerStatesModel),
          playerStateController(playerStateController),
          _currentState(std::move(currentState)) {}

    void Enter() override;
    void Exit() override;

protected:
    // The tag given to StateLog, shared by all player states to group their log lines.
    static constexpr const char* stateAttachement = "Player";
    PlayerStatesModel& playerStatesModel;
    PlayerStatesController& playerStateController;

private:
    // A label for the log only. States are chosen by their type in SetState, so changing this text
    // does not affect the transitions.
    const std::string _currentState;
};

// Takes no PlayerInput and overrides nothing, so entering and leaving it only writes to the log.
class NonePlayerState final : public PlayerState {
public:
    NonePlayerState(PlayerStatesModel& model, PlayerStatesController& controller,
                    StateMachine& machine)
        : PlayerState(model, controller, machine, "NoneState") {}
};

class AwaitInputPlayerState final : public PlayerState {
public:
    AwaitInputPlayerState(PlayerStatesModel& model, PlayerStatesController& controller,
                          StateMachine& machine, PlayerInput& playerInput);
    void Enter() override;
    void HandleInput() override;
    void Exit() override;

private:
    void OnPress();

    PlayerInput& _playerInput;
    // Filled in Enter and emptied in Exit; a handler added anywhere else must keep to the same
    // pairing.
    Engine::Connections _subscriptions;
};

class AimingPlayerState final : public PlayerState {
public:
    AimingPlayerState(PlayerStatesModel& model, PlayerStatesController& controller,
                      StateMachine& machine, PlayerInput& playerInput);
    void Enter() override;
    void HandleInput() override;
    void Exit() override;

private:
    void OnUnpress();
    void OnPressMove(glm::vec2 move);

    PlayerInput& _playerInput;
    // True from Enter until the release. It stops HandleInput from asking for one more projection
    // in the frame of the throw.
    bool _isAimingEnable = false;
    Engine::Connections _subscriptions;
};

class AwaitPickUpPlayerState final : public PlayerState {
public:
    AwaitPickUpPlayerState(PlayerStatesModel& model, PlayerStatesController& controller,
                           StateMachine& machine, PlayerInput& playerInput);
    void Enter() override;
    void HandleInput() override;
    void Exit() override;

private:
    // Takes a live stickman by reference and hands it to the drag state through an event, not
    // through a direct call.
    void OnMergeStickmanCatched(BaseMergeStickmanController& stickman);

    PlayerInput& _playerInput;
    Engine::Connections _subscriptions;
};

class DragAndDropPlayerState final : public PlayerState {
public:
    DragAndDropPlayerState(PlayerStatesModel& model, PlayerStatesController& controller,
                           StateMachine& machine, PlayerInput& playerInput);
    void Enter() override;
    void HandleInput() override;
    void LogicUpdate() override;
    void Exit() override;

    // The stickman being dragged, or nullptr before the catch event arrives, after the release, or
    // once the object no longer exists.
    BaseMergeStickmanController* CatchedStickman() const {
        return _catchedStickmanController.Get();
    }

private:
    void OnUnpress();
    void OnMergeStickmanCatched(const Events::PlayerEvents::OnMergeStickmanCatched& record);

    PlayerInput& _playerInput;
    // A Ref and not a raw pointer, since the stickman can disappear during a drag; each use calls
    // Get() and checks for null.
    Engine::Ref<BaseMergeStickmanController> _catchedStickmanController;
    Engine::Connections _subscriptions;
};

}  // namespace Game
