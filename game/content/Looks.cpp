/*
 * Builds the small child objects that give content its visible parts: a coloured primitive, or a
 * canvas with a floating label. Both functions create their objects through the parent's engine
 * and return the component the caller goes on to configure.
 */
#include "game/content/Looks.h"

#include "engine/core/GameEngine.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game {

Engine::MeshRenderer& AddLook(Engine::Transform& parent, Engine::PrimitiveType type,
                              const std::string& material, const glm::vec3& scale,
                              const glm::vec3& position, const std::string& name) {
    Engine::GameEngine& engine = parent.GetEngine();
    Engine::GameObject& look = engine.CreateGameObject(name, &parent);
    // Position and scale go on the child alone, so siblings added under the same parent are not
    // stretched by the look.
    look.GetTransform().SetLocalPosition(position);
    look.GetTransform().SetLocalScale(scale);
    auto& renderer = look.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(Engine::Mesh::Primitive(engine.GetResources(), type));
    renderer.SetSharedMaterial(engine.GetResources().Load<Engine::Material>(material));
    renderer.SetCastShadows(false);
    return renderer;
}

Engine::FloatingText& AddFloatingLabel(Engine::Transform& parent, const std::string& name,
                                       float fontSize) {
    Engine::GameEngine& engine = parent.GetEngine();
    Engine::GameObject& layer = engine.CreateGameObject(name, &parent);
    layer.AddComponent<Engine::Canvas>().SetSortOrder(1);
    Engine::GameObject& label = engine.CreateGameObject("Label", &layer.GetTransform());
    // The height follows the font size, leaving room for the outline: a size of 56 gives a box
    // 89.6 high. The width is fixed, whatever the text.
    label.AddComponent<Engine::RectTransform>().SetSizeDelta({560.0f, fontSize * 1.6f});
    auto& text = label.AddComponent<Engine::Text>();
    text.SetFontSize(fontSize);
    text.SetBold(true);
    text.SetEffect(Engine::TextEffect::Outline);
    text.SetEffectColor({0.1f, 0.1f, 0.15f, 0.85f});
    text.SetEffectDistance(3.0f);
    return label.AddComponent<Engine::FloatingText>();
}

}  // namespace Game
