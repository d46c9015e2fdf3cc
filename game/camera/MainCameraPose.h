#pragma once
// The world pose of the main camera, read by the level flow at the moment of a throw.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {
class GameEngine;
}

namespace Game {

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The world pose of the main camera (Engine::Camera::Main()) as the camera brain last left it.
// Identity when there is no main camera.
CameraPose MainCameraPose(Engine::GameEngine& engine);

}  // namespace Game
