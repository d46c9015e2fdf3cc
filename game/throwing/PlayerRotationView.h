#pragma once
// PlayerRotationView: turns the rig with the finger. Horizontal movement turns `_rotationPoint`
// about its local Y axis (yaw), vertical movement about its local X axis (pitch), both scaled by
// the rotation speed and the frame's duration and held within their limits; roll is always 0.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/throwing/PlayerView.h"

namespace Game {

class PlayerGeneralConfig;

class PlayerRotationView : public PlayerView {
public:
    void SetRotationPoint(Engine::Transform* rotationPoint) { _rotationPoint = rotationPoint; }
    Engine::Transform* GetRotationPoint() const { return _rotationPoint.Get(); }

    // The local Euler angles (pitch, yaw, 0) after one aiming event of `inputValue` over a frame
    // of `deltaTime` seconds, from the angles `euler` (degrees in [0, 360)).
    static glm::vec3 TurnedAngles(const glm::vec3& euler, const glm::vec3& inputValue,
                                  float deltaTime, const PlayerGeneralConfig& config);
    // An angle in degrees as a signed angle: ((a + 180) mod 360) - 180, the remainder keeping the
    // sign of a + 180.
    static float SignedAngle(float degrees);

protected:
    void OnInitedEnable() override;
    void OnInitedDisable() override;

private:
    void OnAiming(const glm::vec3& inputValue);

    Engine::Ref<Engine::Transform> _rotationPoint;
};

}  // namespace Game
