#include "engine/vcam/VirtualCamera.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

// Only an order is needed, shared by every virtual camera of the process; it never repeats.
std::uint64_t g_nextSequence = 1;

// The share of the remaining gap closed in `deltaTime` with time constant `damping`.
float Closing(float damping, float deltaTime) {
    if (damping <= 0.0f)
        return 1.0f;
    return 1.0f - std::exp(-deltaTime / damping);
}

void RequireDamping(float seconds, const char* what) {
    if (!(seconds >= 0.0f))
        throw InvalidOperationError(
            fmt::format("a {} of {} s: give 0 (no damping) or more", what, seconds));
}

}  // namespace

void VirtualCamera::SetPriority(int priority) {
    _priority = priority;
    Touch();
}

void VirtualCamera::Touch() {
    _prioritySequence = g_nextSequence++;
}

void VirtualCamera::OnEnable() {
    Touch();
}

void VirtualCamera::SetFollowDamping(float seconds) {
    RequireDamping(seconds, "follow damping");
    _followDamping = seconds;
}

void VirtualCamera::SetLookAtDamping(float seconds) {
    RequireDamping(seconds, "look-at damping");
    _lookAtDamping = seconds;
}

void VirtualCamera::SetFieldOfView(float degrees) {
    if (!(degrees > 0.0f && degrees < 180.0f))
        throw InvalidOperationError(fmt::format(
            "a field of view of {} degrees: give a value between 0 and 180 exclusive", degrees));
    _fieldOfView = degrees;
}

void VirtualCamera::UpdatePose(float deltaTime) {
    const std::int64_t frame = GetEngine().GetTime().FrameCount();
    if (frame == _updatedFrame)
        return;
    _updatedFrame = frame;
    Transform& self = GetTransform();
    if (Transform* follow = _follow.Get()) {
        const glm::vec3 goal = follow->Position() + _followOffset;
        const glm::vec3 position = self.Position();
        self.SetPosition(position + (goal - position) * Closing(_followDamping, deltaTime));
    }
    if (Transform* lookAt = _lookAt.Get()) {
        const glm::vec3 direction = lookAt->Position() - self.Position();
        const float length = glm::length(direction);
        // Standing on the target, there is no direction to face: keep the rotation.
        if (length > 1e-5f) {
            const glm::vec3 forward = direction / length;
            // Straight up or down, +Y cannot be the up axis: take the camera's own up instead.
            const glm::vec3 up = std::abs(forward.y) > 0.9999f ? self.Up() : glm::vec3(0, 1, 0);
            const glm::quat goal = glm::quatLookAtLH(forward, up);
            const glm::quat rotation =
                glm::slerp(self.Rotation(), goal, Closing(_lookAtDamping, deltaTime));
            self.SetRotation(glm::normalize(rotation));
        }
    }
}

}  // namespace Engine
