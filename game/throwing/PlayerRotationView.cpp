#include "game/throwing/PlayerRotationView.h"

#include <cmath>

#include "game/core/config/Configuration.h"
#include "game/throwing/PlayerGeneralConfig.h"

namespace Game {

namespace {

// The lower bound is tested first, so it wins when the bounds cross.
float Limited(float candidate, const glm::vec2& limits) {
    const float signedAngle = PlayerRotationView::SignedAngle(candidate);
    if (signedAngle < limits.x)
        return limits.x;
    if (signedAngle > limits.y)
        return limits.y;
    return candidate;
}

}  // namespace

float PlayerRotationView::SignedAngle(float degrees) {
    return std::fmod(degrees + 180.0f, 360.0f) - 180.0f;
}

glm::vec3 PlayerRotationView::TurnedAngles(const glm::vec3& euler, const glm::vec3& inputValue,
                                           const PlayerGeneralConfig& config) {
    // The finger's movement alone decides the turn: the same swipe turns as far at 20 frames a
    // second as at 144. The speed is tuned per second of a frame at the reference rate.
    const float k = config.GetRotationSpeed() * kReferenceFrameTime;
    const float sy = config.IsYRotationInversed() ? -1.0f : 1.0f;
    const float sx = config.IsXRotationInversed() ? -1.0f : 1.0f;
    const float pitch = euler.x + inputValue.y * k * sy;
    const float yaw = euler.y + inputValue.x * k * sx;
    return {Limited(pitch, config.GetRotationXLimits()), Limited(yaw, config.GetRotationYLimits()),
            0.0f};
}

glm::vec2 PlayerRotationView::GetAimAngles() const {
    const Engine::Transform* point = _rotationPoint.Get();
    if (point == nullptr)
        return glm::vec2(0.0f);
    const glm::vec3 euler = point->LocalEulerAngles();
    return {SignedAngle(euler.x), SignedAngle(euler.y)};
}

void PlayerRotationView::OnInitedEnable() {
    if (!_rotationPoint)
        FailMissing("_rotationPoint");
    subscriptions += Model()->OnAiming.Add({this, &PlayerRotationView::OnAiming});
}

void PlayerRotationView::OnAiming(const glm::vec3& inputValue) {
    Engine::Transform* point = _rotationPoint.Get();
    if (point == nullptr)
        return;
    point->SetLocalEulerAngles(TurnedAngles(point->LocalEulerAngles(), inputValue,
                                            Configuration::Get<PlayerGeneralConfig>()));
}

}  // namespace Game
