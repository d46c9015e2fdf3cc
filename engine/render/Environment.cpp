/*
 * Overwrites five colours of the given settings and leaves the other fields alone. Enabling and
 * disabling add and remove the component at the Renderer module, and do nothing when the engine
 * has none.
 */
#include "engine/render/Environment.h"

#include "engine/core/GameEngine.h"
#include "engine/render/Renderer.h"

namespace Engine {

void Environment::ApplyTo(RenderSettings& base) const {
    base.skyTop = _skyTop;
    base.skyBottom = _skyBottom;
    base.lightColor = _lightColor;
    base.ambientSky = _ambientSky;
    base.ambientGround = _ambientGround;
}

void Environment::OnEnable() {
    if (Renderer* renderer = GetEngine().GetModule<Renderer>())
        renderer->AddEnvironment(*this);
}

void Environment::OnDisable() {
    if (Renderer* renderer = GetEngine().GetModule<Renderer>())
        renderer->RemoveEnvironment(*this);
}

}  // namespace Engine
