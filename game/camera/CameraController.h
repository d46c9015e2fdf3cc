#pragma once
// CameraController: the level's camera, one state per view. Each view is a virtual camera of the
// level's camera rig (engine/vcam); the state of a view raises its camera's priority to 10 while
// it is current and lowers it to 1 when it exits, and the brain on the main camera shows the
// highest. NoneCameraState, the starting state, touches no camera, so until the merge phase the
// rig's own priorities apply.
//
// Who switches: the level flow sets MergeCameraState and AimCameraState as its phases start and
// raises CameraEvents::OnSwitchCameraState during the throw phase (a delay of 0 switches within
// the raise; any other delay, negative too, through a waiting routine, at the earliest next
// frame). The controller hears that event from InitController until it is destroyed.
//
// The ragdoll view, in a shot: its entry (priority 10, then, once a restore was ever scheduled,
// that restore at once, then its listeners), then CameraEvents::OnCameraTargetSet stores the
// main camera's pose at the shot and makes the virtual camera follow and look at the thrown
// body. Its exit drops both targets and schedules ToDefault after CameraBehaviourConfig's
// GetTimeToRestore: the virtual camera goes back to the stored pose, so the next shot starts
// where the main camera stood at this one. PlayerEvents::OnAimingStateEnter ends the view.
//
// A model without all three virtual cameras switches the controller's component off at
// InitController (an error line names the missing one); its states are still built and its
// listener registered, so switches still happen and touch the cameras that are there.
// Destroying the controller stops its routines: pending delayed switches and restores never run.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/core/events/CameraEvents.h"
#include "game/core/events/PlayerEvents.h"
#include "game/core/framework/BaseController.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class CameraController;

// The rig's three virtual cameras, given by the level template.
class CameraModel : public ModelBase {
public:
    Engine::VirtualCamera* GetAimVC() const { return _aimVC.Get(); }
    Engine::VirtualCamera* GetRagdollVC() const { return _ragdollVC.Get(); }
    Engine::VirtualCamera* GetMergeVC() const { return _mergeVC.Get(); }
    void SetAimVC(Engine::VirtualCamera* camera) { _aimVC = camera; }
    void SetRagdollVC(Engine::VirtualCamera* camera) { _ragdollVC = camera; }
    void SetMergeVC(Engine::VirtualCamera* camera) { _mergeVC = camera; }

    // Throws InvalidOperationError naming the first missing (or destroyed) virtual camera.
    void Validate() const override;

private:
    Engine::Ref<Engine::VirtualCamera> _aimVC;
    Engine::Ref<Engine::VirtualCamera> _ragdollVC;
    Engine::Ref<Engine::VirtualCamera> _mergeVC;
};

class CameraState : public State {
public:
    CameraState(CameraController& cameraController, StateMachine& stateMachine,
                std::string currentState)
        : State(stateMachine),
          cameraController(cameraController),
          _currentState(std::move(currentState)) {}

    // Each writes "Camera - <state> - OnEnter" / "OnExit" under the camera log switch.
    void Enter() override;
    void Exit() override;

protected:
    // A missing (or destroyed) camera is skipped: the switch itself still happens.
    static void SetPriority(const Engine::Ref<Engine::VirtualCamera>& camera, int priority);

    static constexpr const char* stateAttachement = "Camera";
    CameraController& cameraController;

private:
    const std::string _currentState;
};

// The priorities a view's state gives its virtual camera while it is current and after.
inline constexpr int kCurrentCameraPriority = 10;
inline constexpr int kOtherCameraPriority = 1;

class AimCameraState final : public CameraState {
public:
    AimCameraState(CameraController& controller, StateMachine& machine,
                   Engine::VirtualCamera* camera)
        : CameraState(controller, machine, "AimCameraState"), virtualCamera(camera) {}

    void Enter() override;
    void Exit() override;

private:
    Engine::Ref<Engine::VirtualCamera> virtualCamera;
};

class MergeCameraState final : public CameraState {
public:
    MergeCameraState(CameraController& controller, StateMachine& machine,
                     Engine::VirtualCamera* camera)
        : CameraState(controller, machine, "MergeCameraState"), virtualCamera(camera) {}

    void Enter() override;
    void Exit() override;

private:
    Engine::Ref<Engine::VirtualCamera> virtualCamera;
};

class NoneCameraState final : public CameraState {
public:
    NoneCameraState(CameraController& controller, StateMachine& machine)
        : CameraState(controller, machine, "NoneCameraState") {}
};

class RagdollCameraState final : public CameraState {
public:
    RagdollCameraState(CameraController& controller, StateMachine& machine,
                       Engine::VirtualCamera* camera)
        : CameraState(controller, machine, "RagdollCameraState"), virtualCamera(camera) {}

    void Enter() override;
    void Exit() override;
    // Puts the virtual camera at the pose stored at the last shot.
    void ToDefault();

private:
    void OnCameraTargetSet(const Events::CameraEvents::OnCameraTargetSet& record);
    void OnAimingStateEnter(const Events::PlayerEvents::OnAimingStateEnter& record);

    Engine::Ref<Engine::VirtualCamera> virtualCamera;
    glm::vec3 _pos{0.0f};
    glm::quat _rot{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::RoutineHandle _toDefault;
    Engine::Connections _subscriptions;
};

class CameraController : public BaseController {
public:
    void InitController() override;
    void StartController() override { StartWith(Engine::TypeOf<NoneCameraState>()); }

    CameraModel& Model() { return _cameraModel; }
    const CameraModel& Model() const { return _cameraModel; }

private:
    void OnSwitchCameraState(const Events::CameraEvents::OnSwitchCameraState& record);

    CameraModel _cameraModel;
    Engine::Connections _subscriptions;
};

}  // namespace Game
