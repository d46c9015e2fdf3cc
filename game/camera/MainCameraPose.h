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

// The pose of the object that carries the camera controller (the camera rig). Identity when the
// level has none.
CameraPose MainCameraPose(Engine::GameEngine& engine);

}  // namespace Game
