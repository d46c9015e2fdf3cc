#pragma once
// What content objects look like: a generated primitive in a named material on a child of its
// own, so the object's own scale stays 1 (colliders and children keep their sizes). Every
// template of game/content dresses its objects through here.

#include <string>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {
class FloatingText;
class Transform;
}  // namespace Engine

namespace Game {

// A `type` primitive scaled to `scale` (the generated shapes are 1 across; capsule and cylinder
// 2 tall) at the local `position` under `parent`, drawn in the material asset `material`.
// Casts no shadow unless asked.
Engine::MeshRenderer& AddLook(Engine::Transform& parent, Engine::PrimitiveType type,
                              const std::string& material, const glm::vec3& scale,
                              const glm::vec3& position = glm::vec3(0.0f),
                              const std::string& name = "Look");

// A floating label of its own over the scene (FloatingText.h): a canvas above the screens'
// plain ones (sort order 1) under `parent`, holding one bold outlined label of `fontSize`
// reference pixels, wide enough for a short line. Hidden until shown.
Engine::FloatingText& AddFloatingLabel(Engine::Transform& parent, const std::string& name,
                                       float fontSize);

}  // namespace Game
