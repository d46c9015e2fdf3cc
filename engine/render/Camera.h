#pragma once
// Camera: a perspective view of the world from its object's pose, and the mapping between world
// points and screen points. It needs no window: finger rays, projections and the tests of both
// work headless; a render back end draws with its matrices.
//
// Making one. Add it to an object and place the object; mark the camera the game looks through:
//     auto& camera = engine.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
//     camera.SetIsMain(true);
//     camera.GetTransform().SetPositionAndRotation({0, 5, -10}, Engine::QuaternionFromEuler({20, 0,
//     0}));
//
// The main camera. Camera::Main() is the first camera, in scene and hierarchy order, that is
// marked main, enabled and on an object active in hierarchy; none: nullptr (RequireMain() throws
// instead). It is looked up on each call by walking the scenes, so read it once per frame or
// per use, not in a loop over many objects.
//
// Conventions. World axes are left-handed (+X right, +Y up, +Z forward) and the camera looks
// along its own +Z with +Y up: camera space is the world rotated and moved to the camera, so a
// point to the camera's right has positive camera x and a point in front of it positive z. The
// pose is the object's world position and rotation; its scale is ignored. Screen points are
// pixels, origin at the bottom left, y up; viewport points are the same scaled to 0..1.
//
// Screen size. The pixel size used for screen points is, first that set with SetScreenSize,
// else the engine's screen (what its input module read), else the default portrait 720x1280. The
// aspect (width over height) follows the screen size unless set with SetAspect.
//
// Clip space. ProjectionMatrix() maps camera space to OpenGL clip space (x, y, z in -1..1 after
// the divide; near plane at z -1, far plane at +1), so a GL back end uses it as it is.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace Engine {

class Camera final : public Component {
public:
    // Vertical field of view in degrees, between 0 and 180 exclusive. Default 60.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Distances along the view in world units; both positive, far beyond near. Defaults 0.3, 1000.
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance);

    // Width over height.
    float Aspect() const;
    void SetAspect(float aspect);
    // Back to following the screen size.
    void ResetAspect() { _aspect = 0.0f; }

    glm::ivec2 ScreenSize() const;
    int PixelWidth() const { return ScreenSize().x; }
    int PixelHeight() const { return ScreenSize().y; }
    void SetScreenSize(glm::ivec2 pixels);
    // Back to the engine's screen (or the default).
    void ResetScreenSize() { _screen = glm::ivec2(0); }

    bool IsMain() const { return _isMain; }
    void SetIsMain(bool isMain) { _isMain = isMain; }
    static Camera* Main();
    static Camera& RequireMain();

    glm::mat4 ProjectionMatrix() const;
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 CameraToWorldMatrix() const;

    // x, y: the screen point in pixels; z: the distance in front of the camera along its forward
    // axis, in world units (negative behind it, where x and y are mirrored and mean nothing).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // As above with x and y in 0..1 across the view.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

    // The ray from the near plane through a screen point (pixels; z of a 3D point is ignored).
    // Points off the screen give rays outside the view, as they should for a finger at the edge.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const {
        return ScreenPointToRay(glm::vec2(screen));
    }
    // The same with a viewport point (0..1 across the view).
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const {
        return ViewportPointToRay(glm::vec2(viewport));
    }

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    // 0: follow the screen size.
    float _aspect = 0.0f;
    // (0, 0): take the engine's screen.
    glm::ivec2 _screen{0};
    bool _isMain = false;
};

}  // namespace Engine
