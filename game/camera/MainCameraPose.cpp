#include "game/camera/MainCameraPose.h"

#include "engine/core/GameEngine.h"
#include "game/camera/CameraController.h"

namespace Game {

CameraPose MainCameraPose(Engine::GameEngine& engine) {
    CameraPose pose;
    if (auto* controller = engine.FindObjectOfType<CameraController>()) {
        pose.position = controller->GetTransform().Position();
        pose.rotation = controller->GetTransform().Rotation();
    }
    return pose;
}

}  // namespace Game
