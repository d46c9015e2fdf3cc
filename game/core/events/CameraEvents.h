#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/TypeId.h"
#include "game/core/events/EventRecord.h"

namespace Engine {
class Transform;
}

namespace Game::Events {

struct CameraEvents {
    CameraEvents() = delete;

    // Switch the camera to a camera state class, after `GetDelay` seconds (0: at once).
    STICKFLING_EVENT_2(OnSwitchCameraState, Engine::TypeId, GetCameraStateType, float, GetDelay)
    // What the ragdoll camera follows, and the main camera's pose at the moment of the shot.
    STICKFLING_EVENT_3(OnCameraTargetSet, Engine::Ref<Engine::Transform>, GetTarget, glm::vec3,
                       GetPosition, glm::quat, GetRotation)
};

}  // namespace Game::Events
