#pragma once
// CameraController: switches between the aiming, ragdoll-follow and merge views. It hears
// CameraEvents::OnSwitchCameraState for as long as it exists (a delay of 0 switches at once,
// any other delay after that many seconds). The virtual cameras its states drive arrive with the
// camera system; for now a state only writes its entry and exit lines under the camera switch.

#include <string>

#include "game/core/events/CameraEvents.h"
#include "game/core/framework/BaseController.h"
#include "game/core/framework/ModelBase.h"

namespace Game {

class CameraController;

class CameraModel : public ModelBase {};

class CameraState : public State {
public:
    CameraState(CameraController& cameraController, StateMachine& stateMachine,
                std::string currentState)
        : State(stateMachine),
          cameraController(cameraController),
          _currentState(std::move(currentState)) {}

    void Enter() override;
    void Exit() override;

protected:
    static constexpr const char* stateAttachement = "Camera";
    CameraController& cameraController;

private:
    const std::string _currentState;
};

#define STICKFLING_CAMERA_STATE(Class)                             \
    class Class final : public CameraState {                       \
    public:                                                        \
        Class(CameraController& controller, StateMachine& machine) \
            : CameraState(controller, machine, #Class) {}          \
    };

STICKFLING_CAMERA_STATE(AimCameraState)
STICKFLING_CAMERA_STATE(RagdollCameraState)
STICKFLING_CAMERA_STATE(MergeCameraState)
STICKFLING_CAMERA_STATE(NoneCameraState)
#undef STICKFLING_CAMERA_STATE

class CameraController : public BaseController {
public:
    void InitController() override;
    void StartController() override { StartWith(Engine::TypeOf<NoneCameraState>()); }

    CameraModel& Model() { return _cameraModel; }

protected:
    void OnControllerDestroy() override;

private:
    void OnSwitchCameraState(const Events::CameraEvents::OnSwitchCameraState& record);

    CameraModel _cameraModel;
    bool _isSubscribed = false;
};

}  // namespace Game
