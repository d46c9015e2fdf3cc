#pragma once
// PlayerGeneralConfig: the throwing rig's tuning: the launch speed and force, how the rig turns
// with the finger and within which angles, and how its rubber stretches and returns. Reached
// through Configuration::Get<PlayerGeneralConfig>().

#include <glm/glm.hpp>

#include "engine/core/ResourceStore.h"
#include "engine/tween/Ease.h"
#include "game/core/config/Configuration.h"

namespace Game {

class PlayerGeneralConfig : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // Physics.
    // The preview's launch speed (m/s) and the first factor of the launch force.
    float GetThrowPower() const { return _throwPower; }
    // The second factor of the launch force.
    float GetThrowCoef() const { return _throwCoef; }

    // Rotation and limits.
    // Degrees of turn per aiming unit (1/200 of the screen) per second of a 60 fps frame: a unit
    // turns GetRotationSpeed() / 60 degrees at any frame rate.
    float GetRotationSpeed() const { return _rotationSpeed; }
    bool IsXRotationInversed() const { return _isXRotationInversed; }
    bool IsYRotationInversed() const { return _isYRotationInversed; }
    // (min, max) in signed degrees: the pitch about the local X axis, the yaw about local Y.
    const glm::vec2& GetRotationXLimits() const { return _rotationXLimits; }
    const glm::vec2& GetRotationYLimits() const { return _rotationYLimits; }

    // Rubber.
    // The stretched pull point's offset from its rest, in the rig's local Z and Y.
    float GetRubberTensionForceZ() const { return _rubberTensionForceZ; }
    float GetRubberTensionForceY() const { return _rubberTensionForceY; }
    // Seconds of the stretch (and of the preview's growth), and of the return to rest.
    float GetRubberTensionDurationIn() const { return _rubberTensionDurationIn; }
    float GetRubberTensionDurationOut() const { return _rubberTenstionDurationOut; }
    Engine::Ease GetRubberTensionEaseIn() const { return _rubberTensionEaseIn; }
    Engine::Ease GetRubberTensionEaseOut() const { return _rubberTensionEaseOut; }

private:
    float _throwPower = 14.0f;
    float _throwCoef = 1.0f;
    float _rotationSpeed = 30.0f;
    bool _isXRotationInversed = false;
    bool _isYRotationInversed = false;
    glm::vec2 _rotationXLimits{-20.0f, 10.0f};
    glm::vec2 _rotationYLimits{-25.0f, 25.0f};
    float _rubberTensionForceZ = -0.5f;
    float _rubberTensionForceY = 0.0f;
    float _rubberTensionDurationIn = 0.35f;
    Engine::Ease _rubberTensionEaseIn = Engine::Ease::OutQuad;
    float _rubberTenstionDurationOut = 0.15f;
    Engine::Ease _rubberTensionEaseOut = Engine::Ease::OutBack;
};

}  // namespace Game
