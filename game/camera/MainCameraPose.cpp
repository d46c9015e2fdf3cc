#include "game/camera/MainCameraPose.h"

#include "engine/core/GameEngine.h"
#include "engine/render/Camera.h"

namespace Game {

CameraPose MainCameraPose(Engine::GameEngine& engine) {
    CameraPose pose;
    // Camera::Main() looks in the current engine; a pose of another engine's camera means nothing.
    if (&Engine::GameEngine::Current() != &engine)
        return pose;
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
        pose.position = camera->GetTransform().Position();
        pose.rotation = camera->GetTransform().Rotation();
    }
    return pose;
}

}  // namespace Game
