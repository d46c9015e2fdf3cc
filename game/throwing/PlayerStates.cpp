/*
 * Drives the player's two gestures, aim-and-throw and pick-up-and-drag, as two loops: await input
 * to aiming and back, and await pick-up to dragging and back. HandleInput polls the shared
 * PlayerInput, whose events call the handlers subscribed here; those raise PlayerEvents for the
 * rest of the game and choose the next state through the controller. Handlers are connected in
 * Enter and dropped in Exit, so a state that has been left no longer reacts to the finger.
 */
#include "game/throwing/PlayerStates.h"

#include "game/core/config/LogSwitches.h"
#include "game/core/events/EventHolder.h"
#include "game/merge/BaseMergeStickmanController.h"
#include "game/throwing/PlayerInput.h"
#include "game/throwing/PlayerStatesController.h"

namespace Game {

using Events::PlayerEvents;

// The base Enter and Exit only log the change under the state's name. Overrides call them first,
// so the log line precedes any event the state raises.
void PlayerState::Enter() {
    StateLog(stateAttachement, _currentState, "OnEnter", LogSwitches::Player());
}

void PlayerState::Exit() {
    StateLog(stateAttachement, _currentState, "OnExit", LogSwitches::Player());
}

// ---- AwaitInputPlayerState ------------------------------------------------------------------

AwaitInputPlayerState::AwaitInputPlayerState(PlayerStatesModel& model,
                                             PlayerStatesController& controller,
                                             StateMachine& machine, PlayerInput& playerInput)
    : PlayerState(model, controller, machine, "AwaitInputState"), _playerInput(playerInput) {}

void AwaitInputPlayerState::Enter() {
    PlayerState::Enter();
    _subscriptions += _playerInput.OnPress.Add({this, &AwaitInputPlayerState::OnPress});
}

void AwaitInputPlayerState::HandleInput() {
    _playerInput.MonitoringPlayerInputs(true);
}

void AwaitInputPlayerState::Exit() {
    PlayerState::Exit();
    // Without this, the handler would stay connected and each later Enter would add another, so
    // one press would call OnPress several times.
    _subscriptions.DisconnectAll();
}

void AwaitInputPlayerState::OnPress() {
    playerStateController.SetState<AimingPlayerState>();
}

// ---- AimingPlayerState ----------------------------------------------------------------------

AimingPlayerState::AimingPlayerState(PlayerStatesModel& model, PlayerStatesController& controller,
                                     StateMachine& machine, PlayerInput& playerInput)
    : PlayerState(model, controller, machine, "AimingState"), _playerInput(playerInput) {}

void AimingPlayerState::Enter() {
    PlayerState::Enter();
    Raise(PlayerEvents::OnAimingStateEnter());
    _subscriptions += _playerInput.OnUnpress.Add({this, &AimingPlayerState::OnUnpress});
    _subscriptions += _playerInput.OnPressMove.Add({this, &AimingPlayerState::OnPressMove});
    // The same state object serves every aim, and the last release left this false, so it must be
    // set again on entry or the preview would not be drawn.
    _isAimingEnable = true;
    Raise(PlayerEvents::OnDrawStart());
    Raise(PlayerEvents::OnAimingStart());
}

void AimingPlayerState::HandleInput() {
    // Polling comes before the check because a release found here runs OnUnpress, which clears
    // _isAimingEnable and switches state.
    _playerInput.MonitoringPlayerInputs(true);
    // Released this frame: the preview has ended with the throw.
    if (_isAimingEnable)
        Raise(PlayerEvents::OnDrawingProjection());
}

void AimingPlayerState::Exit() {
    PlayerState::Exit();
    _subscriptions.DisconnectAll();
    // Raised on any way out of aiming, not only after a throw, so the drawing and aiming begun in
    // Enter are also closed when another state is set from outside.
    Raise(PlayerEvents::OnDrawComplete());
    Raise(PlayerEvents::OnAimingStop());
}

void AimingPlayerState::OnPressMove(glm::vec2 move) {
    // The move is passed on with a zero z: (3, -2) becomes (3, -2, 0).
    Raise(PlayerEvents::OnAiming(glm::vec3(move, 0.0f)));
}

void AimingPlayerState::OnUnpress() {
    _isAimingEnable = false;
    // The shot is raised before the switch, so listeners get it ahead of the draw-complete and
    // aiming-stop events that Exit raises.
    Raise(PlayerEvents::OnShoot());
    playerStateController.SetState<AwaitInputPlayerState>();
}

// ---- AwaitPickUpPlayerState -----------------------------------------------------------------

AwaitPickUpPlayerState::AwaitPickUpPlayerState(PlayerStatesModel& model,
                                               PlayerStatesController& controller,
                                               StateMachine& machine, PlayerInput& playerInput)
    : PlayerState(model, controller, machine, "AwaitPickUpPlayerState"),
      _playerInput(playerInput) {}

void AwaitPickUpPlayerState::Enter() {
    PlayerState::Enter();
    _subscriptions += _playerInput.OnMergeStickmanCatched.Add(
        {this, &AwaitPickUpPlayerState::OnMergeStickmanCatched});
}

void AwaitPickUpPlayerState::HandleInput() {
    _playerInput.MonitoringPickUpInput();
}

void AwaitPickUpPlayerState::Exit() {
    PlayerState::Exit();
    _subscriptions.DisconnectAll();
}

void AwaitPickUpPlayerState::OnMergeStickmanCatched(BaseMergeStickmanController& stickman) {
    // The drag state subscribes on entry, so the switch comes before the event.
    playerStateController.SetState<DragAndDropPlayerState>();
    Raise(PlayerEvents::OnMergeStickmanCatched(Engine::Ref<BaseMergeStickmanController>(stickman)));
}

// ---- DragAndDropPlayerState -----------------------------------------------------------------

DragAndDropPlayerState::DragAndDropPlayerState(PlayerStatesModel& model,
                                               PlayerStatesController& controller,
                                               StateMachine& machine, PlayerInput& playerInput)
    : PlayerState(model, controller, machine, "DragAndDropPlayerState"),
      _playerInput(playerInput) {}

void DragAndDropPlayerState::Enter() {
    PlayerState::Enter();
    // Comes before this state's own subscriptions, so they are not yet connected to hear anything
    // this call sets off.
    _playerInput.CallPressEvent();
    _subscriptions += _playerInput.OnUnpress.Add({this, &DragAndDropPlayerState::OnUnpress});
    _subscriptions += Subscribe(this, &DragAndDropPlayerState::OnMergeStickmanCatched);
}

void DragAndDropPlayerState::HandleInput() {
    // Only watches for the release here; the position is read separately in LogicUpdate.
    _playerInput.MonitoringPlayerInputs(false);
}

void DragAndDropPlayerState::LogicUpdate() {
    BaseMergeStickmanController* stickman = _catchedStickmanController.Get();
    if (stickman == nullptr)
        return;
    // Left unset, so it may be read only after GetFingerPos returns true. Otherwise the stickman
    // stays where it is for this update.
    glm::vec3 finger;
    if (_playerInput.GetFingerPos(finger))
        stickman->MoveTo(finger);
}

void DragAndDropPlayerState::Exit() {
    PlayerState::Exit();
    // After a release the stickman has already been put down and the reference cleared, so
    // CatchedStickman() returns nullptr to listeners of this event.
    Raise(PlayerEvents::OnMergingMatchingEnd());
    _subscriptions.DisconnectAll();
}

void DragAndDropPlayerState::OnMergeStickmanCatched(
    const PlayerEvents::OnMergeStickmanCatched& record) {
    BaseMergeStickmanController* stickman = record.GetController().Get();
    if (stickman == nullptr)
        return;
    // Stored before the start event is raised, because the event carries this reference and
    // listeners may ask CatchedStickman() for it.
    _catchedStickmanController = Engine::Ref<BaseMergeStickmanController>(stickman);
    stickman->PickUp();
    Raise(PlayerEvents::OnMergingMatchingStart(_catchedStickmanController));
}

void DragAndDropPlayerState::OnUnpress() {
    if (BaseMergeStickmanController* stickman = _catchedStickmanController.Get()) {
        stickman->CheckPlate();
        stickman->PutDown();
    }
    // Cleared even if the stickman has gone in the meantime, so the next drag starts with nothing
    // held until its own catch event arrives.
    _catchedStickmanController.Reset();
    playerStateController.SetState<AwaitPickUpPlayerState>();
}

}  // namespace Game
