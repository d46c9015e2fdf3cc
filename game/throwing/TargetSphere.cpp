/*
 * Shows, hides and moves the landing marker; hiding switches off only the mesh renderer, so the
 * component can still be positioned.
 */
#include "game/throwing/TargetSphere.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"

namespace Game {

void TargetSphere::Activate() {
    if (Engine::MeshRenderer* renderer = _targetSphereMR.Get())
        renderer->SetEnabled(true);
}

void TargetSphere::Deactivate() {
    if (Engine::MeshRenderer* renderer = _targetSphereMR.Get())
        renderer->SetEnabled(false);
}

void TargetSphere::SetPosition(const glm::vec3& pos) {
    GetTransform().SetPosition(pos);
}

void TargetSphere::OnEnable() {
    // The renderer must be set before enabling; otherwise the component turns itself off and
    // throws.
    if (_targetSphereMR)
        return;
    SetEnabled(false);
    throw Engine::InvalidOperationError(fmt::format(
        "TargetSphere on '{}': _targetSphereMR is missing: set it in the rig's object template",
        GetGameObject().Name()));
}

}  // namespace Game
