/*
 * Holds the lens settings and combines them with the object's pose to map world points to the
 * screen and screen points back to rays. Each setter checks its own value alone; near against far
 * is checked when the projection is built, so the two planes can be changed in either order.
 * WorldToScreenPoint scales the result of WorldToViewportPoint, and ScreenPointToRay divides its
 * input and calls ViewportPointToRay, so both directions share one ScreenSize() and one Aspect().
 * No matrix is cached: a moved object or a resized screen shows in the next call.
 */
#include "engine/render/Camera.h"

#include <fmt/format.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Transform.h"

namespace Engine {

void Camera::SetFieldOfView(float degrees) {
    // The range test is negated rather than split into two rejections, so that NaN, which fails
    // every comparison, is refused too.
    if (!(degrees > 0.0f && degrees < 180.0f))
        throw InvalidOperationError(fmt::format(
            "a field of view of {} degrees: give the vertical angle, between 0 and 180", degrees));
    _fieldOfView = degrees;
}

void Camera::SetNearClipPlane(float distance) {
    if (!(distance > 0.0f && std::isfinite(distance)))
        throw InvalidOperationError(fmt::format(
            "a near clip plane at {}: a perspective camera needs a positive distance", distance));
    _near = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!(distance > 0.0f && std::isfinite(distance)))
        throw InvalidOperationError(fmt::format(
            "a far clip plane at {}: give a positive distance beyond the near plane", distance));
    _far = distance;
}

float Camera::Aspect() const {
    if (_aspect > 0.0f)
        return _aspect;
    // A default portrait screen of 720x1280 gives 0.5625; the casts matter, as integer division
    // would give 0.
    const glm::ivec2 screen = ScreenSize();
    return static_cast<float>(screen.x) / static_cast<float>(screen.y);
}

void Camera::SetAspect(float aspect) {
    if (!(aspect > 0.0f && std::isfinite(aspect)))
        throw InvalidOperationError(fmt::format(
            "an aspect of {}: give width over height (positive), or ResetAspect() to follow the "
            "screen",
            aspect));
    _aspect = aspect;
}

glm::ivec2 Camera::ScreenSize() const {
    // Testing x is enough: SetScreenSize refuses a side below 1, and the reset clears both.
    if (_screen.x > 0)
        return _screen;
    return GetEngine().ScreenSize();
}

void Camera::SetScreenSize(glm::ivec2 pixels) {
    if (pixels.x < 1 || pixels.y < 1)
        throw InvalidOperationError(fmt::format(
            "a screen of {}x{} pixels: give both sides at least 1, or ResetScreenSize() to follow "
            "the engine's screen",
            pixels.x, pixels.y));
    _screen = pixels;
}

Camera* Camera::Main() {
    Camera* main = nullptr;
    GameEngine::Current().ForEachObjectOfType<Camera>([&](Camera& camera) {
        // Returning true goes on to the next camera and false ends the walk, so the first match is
        // kept.
        if (!camera.IsMain() || !camera.IsActiveAndEnabled())
            return true;
        main = &camera;
        return false;
    });
    return main;
}

Camera& Camera::RequireMain() {
    Camera* camera = Main();
    if (camera == nullptr)
        throw InvalidOperationError(
            "no main camera: add a Camera, call SetIsMain(true) on it, and keep it enabled on an "
            "active object");
    return *camera;
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Equal planes would make the projection divide by zero.
    if (!(_far > _near))
        throw InvalidOperationError(fmt::format(
            "clip planes near {} and far {}: put the far plane beyond the near one", _near, _far));
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), Aspect(), _near, _far);
}

glm::mat4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    return glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    // The pose is translation times rotation, so its inverse is the opposite rotation applied
    // after the opposite translation. The conjugate equals the inverse only while the rotation is
    // a unit quaternion.
    const Transform& t = GetTransform();
    // The inverse of a rigid pose, built directly rather than by a general inverse.
    return glm::mat4_cast(glm::conjugate(t.Rotation())) *
           glm::translate(glm::mat4(1.0f), -t.Position());
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has no image; keep the divide finite.
    float w = clip.w;
    // Under this projection w is the view-space z. Its sign is kept, so a point just behind the
    // camera stays mirrored like others behind it.
    if (std::abs(w) < 1e-12f)
        w = std::signbit(w) ? -1e-12f : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // The third value is the view distance, not the clip depth. A point straight ahead has ndc (0,
    // 0) and so lands at (0.5, 0.5).
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    const glm::vec2 screen = glm::vec2(ScreenSize());
    return {viewport.x * screen.x, viewport.y * screen.y, viewport.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(screen / glm::vec2(ScreenSize()));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    // Undoes the projection by hand, without ProjectionMatrix(), so the far plane plays no part.
    // At 60 degrees tanHalf is about 0.577, the half height of the view at distance 1.
    const float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // The point's direction in camera space, scaled so that its forward component is 1.
    const glm::vec3 view(ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.0f);
    const Transform& t = GetTransform();
    const glm::quat rotation = t.Rotation();
    Ray ray;
    // Since the forward component of view is still 1, scaling by _near lands exactly on the near
    // plane; normalizing first would put off-centre origins short of it.
    ray.origin = t.Position() + rotation * (view * _near);
    ray.direction = glm::normalize(rotation * view);
    return ray;
}

}  // namespace Engine
