/*
 * Each LateUpdate picks one virtual camera, turns its pose into a Shot and writes that, directly
 * or blended, to this object's transform and Camera. ShowFrame does this through Choose, KeptOut
 * and Show, then LateUpdate lays the shake over the result. A blend starts from a copied Shot but
 * reads its end anew each frame, so the camera it came from may vanish midway. The written
 * transform is state too: Current reads it back when a blend starts.
 */
#include "engine/vcam/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Engine {

void CameraBrain::SetBlendTime(float seconds) {
    // The negated test also refuses NaN, which `seconds < 0` would let through.
    if (!(seconds >= 0.0f))
        throw InvalidOperationError(
            fmt::format("a blend time of {} s: give 0 (cut) or more", seconds));
    _blendTime = seconds;
}

VirtualCamera* CameraBrain::Choose(float deltaTime) const {
    VirtualCamera* best = nullptr;
    GetEngine().ForEachObjectOfType<VirtualCamera>([&](VirtualCamera& camera) {
        if (!camera.IsActiveAndEnabled())
            return;
        // Moved before the comparison, so shots that lose keep following their targets and are
        // already in place when they win. Of priorities 10 (sequence 4), 10 (sequence 7) and 5
        // (sequence 9), the second is chosen.
        camera.UpdatePose(deltaTime);
        if (best == nullptr || camera.Priority() > best->Priority() ||
            (camera.Priority() == best->Priority() &&
             camera.PrioritySequence() > best->PrioritySequence()))
            best = &camera;
    });
    return best;
}

CameraBrain::Shot CameraBrain::Current() const {
    Shot shot{GetTransform().Position(), GetTransform().Rotation(), 60.0f};
    if (const Camera* camera = GetComponent<Camera>())
        shot.fieldOfView = camera->FieldOfView();
    return shot;
}

void CameraBrain::Show(const Shot& shot) {
    GetTransform().SetPositionAndRotation(shot.position, shot.rotation);
    if (Camera* camera = GetComponent<Camera>())
        camera->SetFieldOfView(shot.fieldOfView);
}

void CameraBrain::AddKeepOut(Transform& centre, float radius) {
    if (!(radius > 0.0f))
        throw InvalidOperationError(
            fmt::format("a keep-out radius of {} m: give a radius above 0", radius));
    _keepOuts.push_back({Ref<Transform>(centre), radius});
}

glm::vec3 CameraBrain::KeptOut(const glm::vec3& position, const glm::vec3& from,
                               const glm::vec3& to) const {
    glm::vec3 kept = position;
    for (const KeepOut& keepOut : _keepOuts) {
        const Transform* centre = keepOut.centre.Get();
        if (centre == nullptr)
            continue;
        const glm::vec3 c = centre->Position();
        // The sphere shrinks to the nearer end of the blend: radius 3 with ends 2 and 5 away from
        // the centre becomes 2. At either end the position is then not inside, so the blend meets
        // its shots without a jump.
        const float radius =
            std::min({keepOut.radius, glm::distance(from, c), glm::distance(to, c)});
        const glm::vec3 away = kept - c;
        const float distance = glm::length(away);
        if (distance >= radius)
            continue;
        // Straight through the centre: over the top.
        kept = c + (distance > 1e-4f ? away / distance : glm::vec3(0, 1, 0)) * radius;
    }
    return kept;
}

void CameraBrain::Shake(float amplitude, float seconds) {
    if (!(amplitude > 0.0f) || !(seconds > 0.0f))
        return;
    // What remains falls linearly: 0.4 m over 1 s with 0.25 s left counts as 0.1 m, so a new shake
    // of 0.1 is ignored and one of 0.15 takes over.
    const float left = _shakeLeft > 0.0f ? _shakeAmplitude * _shakeLeft / _shakeDuration : 0.0f;
    if (amplitude <= left)
        return;
    _shakeAmplitude = amplitude;
    _shakeDuration = seconds;
    _shakeLeft = seconds;
}

glm::vec3 CameraBrain::ShakeOffset() const {
    if (!(_shakeLeft > 0.0f))
        return glm::vec3(0.0f);
    const float t = _shakeDuration - _shakeLeft;
    // Runs from 1 down to 0 and is squared below, so halfway through a quarter of the amplitude is
    // left.
    const float fade = _shakeLeft / _shakeDuration;
    // Two unrelated frequencies, so the view jitters rather than circles.
    constexpr float kTwoPi = 6.2831853f;
    const float across = std::sin(kTwoPi * 23.0f * t);
    const float upDown = std::sin(kTwoPi * 29.0f * t + 1.3f);
    const glm::quat rotation = GetTransform().Rotation();
    return _shakeAmplitude * fade * fade *
           (across * (rotation * glm::vec3(1, 0, 0)) + upDown * (rotation * glm::vec3(0, 1, 0)));
}

void CameraBrain::LateUpdate() {
    // Must come first: it rewrites the unshaken pose, so each frame's offset is added to a fresh
    // position and does not pile up.
    ShowFrame();
    if (_shakeLeft > 0.0f) {
        _shakeLeft = std::max(0.0f, _shakeLeft - GetEngine().GetTime().UnscaledDeltaTime());
        // With no active shot ShowFrame writes no pose, and offsets added here would accumulate
        // and make the camera drift.
        if (_active)
            GetTransform().SetPosition(GetTransform().Position() + ShakeOffset());
    }
}

void CameraBrain::ShowFrame() {
    const float deltaTime = GetEngine().GetTime().DeltaTime();
    VirtualCamera* chosen = Choose(deltaTime);
    if (chosen == nullptr) {
        // _hasShown stays set, so a shot that turns up later is blended to from where the camera
        // rests.
        _active.Reset();
        _blending = false;
        return;
    }
    if (_active.Get() != chosen) {
        _active = chosen;
        _blending = _hasShown && _blendTime > 0.0f;
        _blendElapsed = 0.0f;
        // Taken before this frame's Show, so it holds the pose last left on the camera, even one
        // from the middle of a blend.
        _blendFrom = Current();
    }
    _hasShown = true;

    const Transform& pose = chosen->GetTransform();
    const Camera* camera = GetComponent<Camera>();
    const float aspect = camera != nullptr ? camera->Aspect() : 720.0f / 1280.0f;
    const Shot target{pose.Position(), pose.Rotation(), chosen->FieldOfViewFor(aspect)};
    if (!_blending) {
        Show(target);
        return;
    }
    _blendElapsed += deltaTime;
    float linear = _blendElapsed / _blendTime;
    // Sums of float frame times fall a hair short: 60 frames of 1/60 s finish a 1 s blend.
    if (linear >= 1.0f - 1e-5f) {
        // Exactly 1 for the last blended frame; from the next frame on the target is shown
        // directly.
        linear = 1.0f;
        _blending = false;
    }
    const float w = Evaluate(_blendEase, linear);
    Shot blended;
    blended.position = KeptOut(glm::mix(_blendFrom.position, target.position, w),
                               _blendFrom.position, target.position);
    blended.rotation = glm::normalize(glm::slerp(_blendFrom.rotation, target.rotation, w));
    // Overshooting eases could leave the valid range; the camera refuses such a value.
    blended.fieldOfView =
        std::clamp(glm::mix(_blendFrom.fieldOfView, target.fieldOfView, w), 1.0f, 179.0f);
    Show(blended);
}

}  // namespace Engine
