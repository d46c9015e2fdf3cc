#pragma once
// Material: how a surface looks: a base colour, lit by the scene's light. A material is shared:
// every MeshRenderer whose slot names it draws with its current values, so changing one
// material recolours all of them at once (a figure kind, a highlighted plate).
//
// Ownership. A material lives in the resource store, as a content asset
//     { "class": "Material", "color": [1.0, 0.35, 0.2] }        (r, g, b and optional a, 0..1)
// or made in code:
//     Ref<Material> red = engine.GetResources().Add("Red", std::make_unique<Material>(color));
// Renderers keep a Ref to it; it lives as long as the store, so as long as its engine.

#include <glm/glm.hpp>

#include "engine/core/ResourceStore.h"

namespace Engine {

class Material final : public Asset {
public:
    Material() = default;
    explicit Material(const glm::vec4& color) : _color(color) {}

    // Linear RGBA, each 0..1. Below an alpha of 1 the surface is see-through (a ghost): drawn
    // after the opaque scene, showing only its own nearest surface over what lies behind.
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }

    void Load(const JsonReader& json, ResourceStore& store) override;

private:
    glm::vec4 _color{1.0f};
};

}  // namespace Engine
