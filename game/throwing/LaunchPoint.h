#pragma once
// LaunchPoint: where thrown stickmen leave the rig, and along which direction (its forward, +Z).
// It sits under the rig's rotation point, so the direction follows the aim.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Game {

class LaunchPoint : public Engine::Component {
public:
    glm::vec3 GetPosition() const { return GetTransform().Position(); }
    // Unit length.
    glm::vec3 GetForwardDirection() const { return glm::normalize(GetTransform().Forward()); }
};

}  // namespace Game
