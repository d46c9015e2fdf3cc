/*
 * Reads a colour from JSON, checking the array's length before its components and storing the
 * result after the last one is read.
 */
#include "engine/render/Material.h"

namespace Engine {

void Material::Load(const JsonReader& json, ResourceStore& /*store*/) {
    const JsonReader color = json["color"];
    if (!color.IsArray() || (color.Size() != 3 && color.Size() != 4))
        color.Fail("a colour as [r, g, b] or [r, g, b, a], each 0..1");
    // Starting from 1 leaves a three-component colour opaque.
    glm::vec4 value(1.0f);
    for (std::size_t i = 0; i < color.Size(); ++i)
        value[static_cast<glm::length_t>(i)] = color.At(i).Float(0.0f, 1.0f);
    _color = value;
}

}  // namespace Engine
