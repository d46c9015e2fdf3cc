#include "engine/vcam/CameraBrain.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Engine {

void CameraBrain::SetBlendTime(float seconds) {
    if (!(seconds >= 0.0f))
        throw InvalidOperationError(
            fmt::format("a blend time of {} s: give 0 (cut) or more", seconds));
    _blendTime = seconds;
}

VirtualCamera* CameraBrain::Choose(float deltaTime) const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : GetEngine().FindObjectsOfType<VirtualCamera>()) {
        if (!camera->IsActiveAndEnabled())
            continue;
        camera->UpdatePose(deltaTime);
        if (best == nullptr || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() &&
             camera->PrioritySequence() > best->PrioritySequence()))
            best = camera;
    }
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

void CameraBrain::LateUpdate() {
    const float deltaTime = GetEngine().GetTime().DeltaTime();
    VirtualCamera* chosen = Choose(deltaTime);
    if (chosen == nullptr) {
        _active.Reset();
        _blending = false;
        return;
    }
    if (_active.Get() != chosen) {
        _active = chosen;
        _blending = _hasShown && _blendTime > 0.0f;
        _blendElapsed = 0.0f;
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
        linear = 1.0f;
        _blending = false;
    }
    const float w = Evaluate(_blendEase, linear);
    Shot blended;
    blended.position = glm::mix(_blendFrom.position, target.position, w);
    blended.rotation = glm::normalize(glm::slerp(_blendFrom.rotation, target.rotation, w));
    // Overshooting eases could leave the valid range; the camera refuses such a value.
    blended.fieldOfView =
        std::clamp(glm::mix(_blendFrom.fieldOfView, target.fieldOfView, w), 1.0f, 179.0f);
    Show(blended);
}

}  // namespace Engine
