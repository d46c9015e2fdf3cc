#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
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

void VirtualCamera::SetKeepInView(Transform* box, const glm::vec3& localCenter,
                                  const glm::vec3& localSize, float padding) {
    if (!(padding >= 0.0f && padding < 0.5f))
        throw InvalidOperationError(fmt::format(
            "a keep-in-view padding of {}: give a share of the screen from 0 to under 0.5",
            padding));
    _keepInView = box;
    _keepCenter = localCenter;
    _keepSize = localSize;
    _keepPadding = padding;
}

float VirtualCamera::FieldOfViewFor(float aspect) const {
    const Transform* box = _keepInView.Get();
    if (box == nullptr || !(aspect > 0.0f))
        return _fieldOfView;
    const Transform& self = GetTransform();
    const glm::quat toCamera = glm::inverse(self.Rotation());
    const glm::vec3 eye = self.Position();
    // The tangent of half the vertical view each corner needs, on the screen less its padding.
    const float room = 1.0f - 2.0f * _keepPadding;
    float needed = std::tan(glm::radians(_fieldOfView) * 0.5f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                             (corner & 4) ? 0.5f : -0.5f);
        const glm::vec3 point =
            toCamera * (box->TransformPoint(_keepCenter + sign * _keepSize) - eye);
        if (point.z <= 1e-4f)
            continue;
        needed = std::max({needed, std::abs(point.y) / point.z / room,
                           std::abs(point.x) / point.z / (room * aspect)});
    }
    // Wider than this is no longer a view worth the name; the box then stays as cut.
    return std::min(glm::degrees(2.0f * std::atan(needed)), 150.0f);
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
