#include "game/camera/CameraController.h"

#include "game/core/LogSwitches.h"
#include "game/core/events/EventHolder.h"

namespace Game {

using Events::CameraEvents;

void CameraState::Enter() {
    StateLog(stateAttachement, _currentState, "OnEnter", LogSwitches::Camera());
}

void CameraState::Exit() {
    StateLog(stateAttachement, _currentState, "OnExit", LogSwitches::Camera());
}

void CameraController::InitController() {
    BaseController::InitController();
    if (_cameraModel.OnEnableInit())
        SetEnabled(false);
    AddState<AimCameraState>(*this, *stateMachine);
    AddState<RagdollCameraState>(*this, *stateMachine);
    AddState<MergeCameraState>(*this, *stateMachine);
    AddState<NoneCameraState>(*this, *stateMachine);
    EventHolder<CameraEvents::OnSwitchCameraState>::AddListener(
        {this, &CameraController::OnSwitchCameraState}, false);
    _isSubscribed = true;
}

void CameraController::OnControllerDestroy() {
    if (_isSubscribed)
        EventHolder<CameraEvents::OnSwitchCameraState>::RemoveListener(
            {this, &CameraController::OnSwitchCameraState});
    _isSubscribed = false;
}

void CameraController::OnSwitchCameraState(const CameraEvents::OnSwitchCameraState& record) {
    if (record.GetDelay() != 0.0f)
        SetStateWithDelay(record.GetCameraStateType(), record.GetDelay());
    else
        SetState(record.GetCameraStateType());
}

}  // namespace Game
