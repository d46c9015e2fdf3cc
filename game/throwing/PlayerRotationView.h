#pragma once
// PlayerRotationView: turns the rig with the finger. Horizontal movement turns `_rotationPoint`
// about its local Y axis (yaw), vertical movement about its local X axis (pitch), by the distance
// the finger moved times the rotation speed (whatever the frame rate), held within their limits;
// roll is always 0.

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
    // The rig's aim now: (pitch, yaw) of the rotation point in signed degrees (negative pitch
    // tilts up, positive yaw turns right); zero without a rotation point.
    glm::vec2 GetAimAngles() const;

    // The rotation speed is degrees per aiming unit per second of a frame of this length: one
    // aiming unit turns GetRotationSpeed() / 60 degrees at any frame rate.
    static constexpr float kReferenceFrameTime = 1.0f / 60.0f;

    // The local Euler angles (pitch, yaw, 0) after one aiming event of `inputValue` (the finger's
    // movement since the last event, in aiming units), from the angles `euler` (degrees in
    // [0, 360)).
    static glm::vec3 TurnedAngles(const glm::vec3& euler, const glm::vec3& inputValue,
                                  const PlayerGeneralConfig& config);
    // An angle in degrees as a signed angle: ((a + 180) mod 360) - 180, the remainder keeping the
    // sign of a + 180.
    static float SignedAngle(float degrees);

protected:
    void OnInitedEnable() override;

private:
    void OnAiming(const glm::vec3& inputValue);

    Engine::Ref<Engine::Transform> _rotationPoint;
};

}  // namespace Game
