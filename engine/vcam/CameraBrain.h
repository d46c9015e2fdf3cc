#pragma once
// CameraBrain: drives the camera of its object (the main camera) from the virtual cameras of the
// scene (VirtualCamera.h).
//
// Making one. Put it on the main camera's object:
//     auto& object = engine.CreateGameObject("Main Camera");
//     object.AddComponent<Engine::Camera>().SetIsMain(true);
//     auto& brain = object.AddComponent<Engine::CameraBrain>();
//     brain.SetBlendTime(0.6f);
//     brain.SetBlendEase(Engine::Ease::InOutSine);
//
// Each frame, in its LateUpdate (after every Update, waiting routine and frame tween of the frame,
// so game logic has settled the priorities and follow targets have moved; ragdolls move in the
// fixed steps before that):
//   1. every live virtual camera of the scenes moves towards its targets (VirtualCamera::
//      UpdatePose with the frame's scaled delta time);
//   2. the live one of the highest priority is chosen (ties: priority set last);
//   3. when that is another than the frame before, a blend starts: from the pose and field of
//      view the main camera shows now (mid-blend too, so an interrupted blend never jumps) to the
//      new shot, over BlendTime seconds of scaled game time, its progress shaped by BlendEase;
//      position and field of view are interpolated, rotation slerped. The frame of the change is
//      the blend's first frame: after n frames of dt the linear progress is n * dt / BlendTime.
//      The target is the live shot, so a shot that moves during the blend is tracked;
//   4. the result is written to this object's world position and rotation and, if it has a
//      Camera, to that camera's field of view. A shot's field of view is its FieldOfViewFor the
//      camera's aspect, so a shot that keeps a box in view widens on a narrow screen.
//      While blending, the position keeps out of the keep-out spheres (AddKeepOut);
//   5. a shake (Shake) moves the written pose a little along the camera's own right and up axes.
// The very first shot the brain shows is cut to, not blended, so a scene starts on its view.
// With no live virtual camera the main camera stays where it is. A blend time of 0 cuts.
// The cameras are found by walking the scenes once per frame (as Camera::Main does): fine for a
// handful of virtual cameras in scenes of a few hundred objects. Code that reads the main camera
// in its own LateUpdate may see it before this frame's move; read it in Update or later frames.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/VirtualCamera.h"

namespace Engine {

class CameraBrain final : public Component {
public:
    // Seconds of scaled game time, 0 or more. Default 0.5.
    float BlendTime() const { return _blendTime; }
    void SetBlendTime(float seconds);
    // Default InOutSine.
    Ease BlendEase() const { return _blendEase; }
    void SetBlendEase(Ease ease) { _blendEase = ease; }

    // The shot being shown (or blended to), or nullptr before the first or once it is gone.
    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blending; }

    // A sphere the camera keeps out of while it blends (a slingshot and the stickman in it): a
    // blended position nearer than `radius` metres to the centre's world position is pushed out
    // to that distance, so the view passes around the obstacle, not through it. A blend that
    // starts or ends nearer keeps only as far out as its nearer end, so it still leaves and lands
    // on its shots. A destroyed centre no longer counts.
    void AddKeepOut(Transform& centre, float radius);
    // The blended `position` moved out of every keep-out sphere, for a blend from `from` to `to`.
    glm::vec3 KeptOut(const glm::vec3& position, const glm::vec3& from, const glm::vec3& to) const;

    // Shakes the shown view for `seconds` of unscaled time (so it goes on through a hit-stop),
    // up to `amplitude` metres along the camera's right and up axes, fading out to rest at the
    // end. A shake stronger than what is left of the current one takes its place; a weaker one
    // is ignored. The motion is a fixed pattern of time, so runs repeat.
    void Shake(float amplitude, float seconds);
    bool IsShaking() const { return _shakeLeft > 0.0f; }
    // The offset the shake adds this frame (zero when still), world metres.
    glm::vec3 ShakeOffset() const;

    void LateUpdate() override;

private:
    struct Shot {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fieldOfView = 60.0f;
    };

    // Moves every live virtual camera by `deltaTime`, then gives the one of the highest priority,
    // or nullptr.
    VirtualCamera* Choose(float deltaTime) const;
    Shot Current() const;
    // Steps 1 to 4 of the header note.
    void ShowFrame();
    void Show(const Shot& shot);

    float _blendTime = 0.5f;
    Ease _blendEase = Ease::InOutSine;
    Ref<VirtualCamera> _active;
    bool _hasShown = false;
    bool _blending = false;
    float _blendElapsed = 0.0f;
    Shot _blendFrom;
    struct KeepOut {
        Ref<Transform> centre;
        float radius = 0.0f;
    };
    std::vector<KeepOut> _keepOuts;
    float _shakeAmplitude = 0.0f;
    float _shakeDuration = 0.0f;
    float _shakeLeft = 0.0f;
};

}  // namespace Engine
