#include "game/content/GameTemplates.h"

#include "game/content/MergeBoardTemplate.h"

#include "engine/core/GameEngine.h"
#include "engine/vcam/VirtualCamera.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/analytics/AnalyticController.h"
#include "game/camera/CameraController.h"
#include "game/content/MergeStickmanTemplates.h"
#include "game/core/level/LevelController.h"
#include "game/core/manager/GameManager.h"
#include "game/core/manager/Installers.h"
#include "game/core/manager/LevelTemplateManager.h"
#include "game/core/storage/StorageManager.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/screens/UIController.h"
#include "game/throwing/PlayerStatesController.h"

namespace Game {

namespace {

template <class T>
Engine::ObjectTemplate Single(std::string name) {
    return {std::move(name), [](Engine::GameObject& root) { root.AddComponent<T>(); }};
}

template <class TInstaller>
void AddInstaller(Engine::GameObject& root, const char* templateName) {
    root.AddComponent<TInstaller>().SetTemplate(templateName);
}

// The ground of the level's world, under the board and out to the horizon, so the throw phase
// does not open onto an empty sky.
void BuildGround(Engine::GameObject& root) {
    constexpr int kGroundLayer = 14;
    const glm::vec3 size(60.0f, 0.1f, 80.0f);
    Engine::GameEngine& engine = root.GetEngine();
    Engine::GameObject& ground = engine.CreateGameObject("Ground", &root.GetTransform());
    ground.SetLayer(kGroundLayer);
    ground.GetTransform().SetLocalPosition({0.0f, -0.15f, 30.0f});
    ground.AddComponent<Engine::BoxCollider>().SetSize(size);
    Engine::GameObject& look = engine.CreateGameObject("Look", &ground.GetTransform());
    look.GetTransform().SetLocalScale(size);
    auto& renderer = look.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(Engine::Mesh::Primitive(engine.GetResources(), Engine::PrimitiveType::Box));
    renderer.SetSharedMaterial(engine.GetResources().Load<Engine::Material>("Ground"));
    renderer.SetCastShadows(false);
}

// A level's content: the level controller with the player states and camera controllers it
// starts, each bound for injection by its installer.
void BuildLevel(Engine::GameObject& root) {
    Engine::GameEngine& engine = root.GetEngine();
    root.AddComponent<LevelTemplate>();
    auto& level = root.AddComponent<LevelController>();
    auto& player = engine.CreateGameObject("PlayerStatesController", &root.GetTransform())
                       .AddComponent<PlayerStatesController>();
    auto& camera = engine.CreateGameObject("CameraController", &root.GetTransform())
                       .AddComponent<CameraController>();
    BuildGround(root);
    engine.Instantiate("MergeBoard", {.parent = &root.GetTransform()});
    Engine::Transform& rig =
        engine.Instantiate("MergeCamera", {.parent = &root.GetTransform()}).GetTransform();
    // A shot missing from the rig stays empty: the controller then reports it and switches off.
    const auto shot = [&rig](const char* name) -> Engine::VirtualCamera* {
        Engine::Transform* object = rig.Find(name);
        return object != nullptr ? object->GetGameObject().GetComponent<Engine::VirtualCamera>()
                                 : nullptr;
    };
    camera.Model().SetAimVC(shot("AimVC"));
    camera.Model().SetRagdollVC(shot("RagdollVC"));
    camera.Model().SetMergeVC(shot("MergeVC"));
    root.AddComponent<LevelControllerInstaller>().SetTarget(level);
    root.AddComponent<CameraControllerInstaller>().SetTarget(camera);
    root.AddComponent<PlayerControllerInstaller>().SetTarget(player);
}

}  // namespace

void RegisterGameTemplates(Engine::GameEngine& engine) {
    Engine::TemplateRegistry& templates = engine.GetTemplates();
    RegisterMergeBoardTemplates(engine);
    templates.Register(Single<StorageManager>("StorageManager"));
    templates.Register(Single<MergeStickmanStorage>("MergeStickmanStorage"));
    templates.Register(Single<UIController>("UIController"));
    templates.Register(Single<LevelTemplateManager>("LevelTemplateManager"));
    templates.Register({"GameManager", [](Engine::GameObject& root) {
                            root.AddComponent<GameManager>();
                            root.AddComponent<AnalyticController>();
                        }});
    templates.Register(
        {"ProjectContext", [](Engine::GameObject& root) {
             // Stores first, the game manager last: its creation step uses the rest.
             AddInstaller<StorageManagerInstaller>(root, "StorageManager");
             AddInstaller<MergeStickmanStorageInstaller>(root, "MergeStickmanStorage");
             AddInstaller<UIControllerInstaller>(root, "UIController");
             AddInstaller<LevelTemplateManagerInstaller>(root, "LevelTemplateManager");
             AddInstaller<GameManagerInstaller>(root, "GameManager");
         }});
    RegisterMergeStickmanTemplates(engine);
    for (const char* name : {"Level1", "Level2", "Level3"}) {
        templates.Register({name, &BuildLevel});
        // The same level as a scene of its own, for a level system of scene levels.
        engine.GetSceneManager().RegisterScene(
            std::string(name) + "Scene",
            [&engine, name](Engine::Scene&) { engine.Instantiate(name); });
    }
}

}  // namespace Game
