/*
 * Switches the picture between the aiming, ragdoll and merge views by raising and lowering the
 * priorities of their virtual cameras. InitController checks the model, builds the states and
 * starts listening; after that the switches work through the states' Enter and Exit. The ragdoll
 * state carries data from shot to shot: the target event fills its stored pose, Exit schedules a
 * restore, and the next Enter does that restore at once.
 */
#include "game/camera/CameraController.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/camera/CameraBehaviourConfig.h"
#include "game/core/config/Configuration.h"
#include "game/core/config/LogSwitches.h"
#include "game/core/events/EventHolder.h"

namespace Game {

using Events::CameraEvents;
using Events::PlayerEvents;

// The table's order decides which gap is reported when several cameras are missing: aim, then
// ragdoll, then merge. Its entries refer to the members, so no Ref is copied.
void CameraModel::Validate() const {
    const struct {
        const Engine::Ref<Engine::VirtualCamera>& camera;
        const char* field;
        const char* view;
    } cameras[] = {{_aimVC, "_aimVC", "aiming"},
                   {_ragdollVC, "_ragdollVC", "ragdoll"},
                   {_mergeVC, "_mergeVC", "merge"}};
    for (const auto& c : cameras)
        if (!c.camera)
            throw Engine::InvalidOperationError(fmt::format(
                "CameraModel.{}: the {} view has no virtual camera: give the camera controller's "
                "model one",
                c.field, c.view));
}

void CameraState::Enter() {
    StateLog(stateAttachement, _currentState, "OnEnter", LogSwitches::Camera());
}

void CameraState::Exit() {
    StateLog(stateAttachement, _currentState, "OnExit", LogSwitches::Camera());
}

void CameraState::SetPriority(const Engine::Ref<Engine::VirtualCamera>& camera, int priority) {
    if (Engine::VirtualCamera* target = camera.Get())
        target->SetPriority(priority);
}

void AimCameraState::Enter() {
    CameraState::Enter();
    SetPriority(virtualCamera, kCurrentCameraPriority);
}

void AimCameraState::Exit() {
    CameraState::Exit();
    SetPriority(virtualCamera, kOtherCameraPriority);
}

void MergeCameraState::Enter() {
    CameraState::Enter();
    SetPriority(virtualCamera, kCurrentCameraPriority);
}

void MergeCameraState::Exit() {
    CameraState::Exit();
    SetPriority(virtualCamera, kOtherCameraPriority);
}

void RagdollCameraState::Enter() {
    CameraState::Enter();
    SetPriority(virtualCamera, kCurrentCameraPriority);
    // The handle is empty until the first exit, so the first entry leaves the camera's pose alone.
    // Later the waiting routine is stopped before the restore; left running, it could move the
    // camera back in the middle of the new shot.
    if (_toDefault) {
        // Kept, not cleared: from the second shot on every entry restores the pose.
        cameraController.StopRoutineImmediately(_toDefault);
        ToDefault();
    }
    // Exit empties the list, so the next entry listens anew. The check keeps a second Enter with
    // no Exit between from handling each event twice.
    if (_subscriptions.IsEmpty()) {
        _subscriptions += Subscribe(this, &RagdollCameraState::OnCameraTargetSet);
        _subscriptions += Subscribe(this, &RagdollCameraState::OnAimingStateEnter);
    }
}

void RagdollCameraState::Exit() {
    CameraState::Exit();
    SetPriority(virtualCamera, kOtherCameraPriority);
    if (Engine::VirtualCamera* camera = virtualCamera.Get()) {
        camera->SetFollow(nullptr);
        camera->SetLookAt(nullptr);
    }
    _toDefault = cameraController.PlayMethodWithDelay(
        {this, &RagdollCameraState::ToDefault},
        Configuration::Get<CameraBehaviourConfig>().GetTimeToRestore());
    _subscriptions.DisconnectAll();
}

void RagdollCameraState::ToDefault() {
    if (Engine::VirtualCamera* camera = virtualCamera.Get())
        camera->GetTransform().SetPositionAndRotation(_pos, _rot);
}

// The pose is stored even when the virtual camera is gone. ToDefault reads it when it runs, so the
// latest shot's pose is the one restored.
void RagdollCameraState::OnCameraTargetSet(const CameraEvents::OnCameraTargetSet& record) {
    _pos = record.GetPosition();
    _rot = record.GetRotation();
    if (Engine::VirtualCamera* camera = virtualCamera.Get()) {
        camera->SetFollow(record.GetTarget().Get());
        camera->SetLookAt(record.GetTarget().Get());
    }
}

void RagdollCameraState::OnAimingStateEnter(const PlayerEvents::OnAimingStateEnter&) {
    cameraController.SetState<AimCameraState>();
}

void CameraController::InitController() {
    BaseController::InitController();
    if (auto error = _cameraModel.OnEnableInit()) {
        Engine::Log::Error("{}: {}; the camera controller is switched off", GetGameObject().Name(),
                           error->what());
        SetEnabled(false);
    }
    AddState<AimCameraState>(*this, *stateMachine, _cameraModel.GetAimVC());
    AddState<RagdollCameraState>(*this, *stateMachine, _cameraModel.GetRagdollVC());
    AddState<MergeCameraState>(*this, *stateMachine, _cameraModel.GetMergeVC());
    AddState<NoneCameraState>(*this, *stateMachine);
    // Keeps to one listener if InitController runs again; otherwise each event would switch twice.
    if (_subscriptions.IsEmpty())
        _subscriptions += Subscribe(this, &CameraController::OnSwitchCameraState);
}

void CameraController::OnSwitchCameraState(const CameraEvents::OnSwitchCameraState& record) {
    if (record.GetDelay() != 0.0f)
        SetStateWithDelay(record.GetCameraStateType(), record.GetDelay());
    else
        SetState(record.GetCameraStateType());
}

}  // namespace Game
