#pragma once
// Environment: the look of the sky and the light of a place, set by the content that is shown
// (a level's theme). While an Environment is live it replaces the sky gradient, the light's colour
// and the ambient of the Renderer's own RenderSettings; the light's direction, the ground height
// and the shadows stay the renderer's. When several are live, the one enabled last wins; when
// none is, the renderer draws with its own settings.
//
//     auto& look = level.AddComponent<Engine::Environment>();
//     look.SetSkyTop({0.9f, 0.5f, 0.3f});
//
// Colours are linear RGB, 0..1, as in RenderSettings. The renderer finds the live environments
// without walking the scene: each one registers with the engine's Renderer module while live.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

struct RenderSettings;

class Environment final : public Component {
public:
    const glm::vec3& SkyTop() const { return _skyTop; }
    void SetSkyTop(const glm::vec3& value) { _skyTop = value; }
    const glm::vec3& SkyBottom() const { return _skyBottom; }
    void SetSkyBottom(const glm::vec3& value) { _skyBottom = value; }
    const glm::vec3& LightColor() const { return _lightColor; }
    void SetLightColor(const glm::vec3& value) { _lightColor = value; }
    const glm::vec3& AmbientSky() const { return _ambientSky; }
    void SetAmbientSky(const glm::vec3& value) { _ambientSky = value; }
    const glm::vec3& AmbientGround() const { return _ambientGround; }
    void SetAmbientGround(const glm::vec3& value) { _ambientGround = value; }

    // `base` with this environment's colours in place of its own.
    void ApplyTo(RenderSettings& base) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 _skyTop{0.36f, 0.62f, 0.96f};
    glm::vec3 _skyBottom{0.80f, 0.91f, 1.00f};
    glm::vec3 _lightColor{0.75f, 0.75f, 0.72f};
    glm::vec3 _ambientSky{0.45f, 0.47f, 0.52f};
    glm::vec3 _ambientGround{0.30f, 0.28f, 0.27f};
};

}  // namespace Engine
