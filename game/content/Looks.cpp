#include "game/content/Looks.h"

#include "engine/core/GameEngine.h"
#include "engine/render/Material.h"

namespace Game {

Engine::MeshRenderer& AddLook(Engine::Transform& parent, Engine::PrimitiveType type,
                              const std::string& material, const glm::vec3& scale,
                              const glm::vec3& position, const std::string& name) {
    Engine::GameEngine& engine = parent.GetEngine();
    Engine::GameObject& look = engine.CreateGameObject(name, &parent);
    look.GetTransform().SetLocalPosition(position);
    look.GetTransform().SetLocalScale(scale);
    auto& renderer = look.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(Engine::Mesh::Primitive(engine.GetResources(), type));
    renderer.SetSharedMaterial(engine.GetResources().Load<Engine::Material>(material));
    renderer.SetCastShadows(false);
    return renderer;
}

}  // namespace Game
