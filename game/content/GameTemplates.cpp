/*
 * Registers the game's object templates and returns the names of the level templates, which
 * LoadAndCheckContent counts. A template is a name with a function that adds components to a root
 * object. Templates refer to one another by name: the installers of ProjectContext are given the
 * names of the persistent objects, so a renamed template must be renamed there too.
 */
#include "game/content/GameTemplates.h"

#include "game/content/MergeBoardTemplate.h"

#include "engine/core/GameEngine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/analytics/AnalyticController.h"
#include "game/camera/CameraController.h"
#include "game/content/LevelTemplates.h"
#include "game/content/MergeStickmanTemplates.h"
#include "game/content/ScreenTemplates.h"
#include "game/content/ThrowTemplates.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/level/LevelController.h"
#include "game/flow/manager/GameManager.h"
#include "game/flow/manager/Installers.h"
#include "game/flow/manager/LevelTemplateManager.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/screens/UIController.h"
#include "game/throwing/PlayerStatesController.h"

namespace Game {

namespace {

// For objects that need one component and no further set-up. The inner lambda captures nothing, so
// it can outlive this call.
template <class T>
Engine::ObjectTemplate Single(std::string name) {
    return {std::move(name), [](Engine::GameObject& root) { root.AddComponent<T>(); }};
}

// The installer is given a name and not a template, so the spelling must match a registered one.
template <class TInstaller>
void AddInstaller(Engine::GameObject& root, const char* templateName) {
    root.AddComponent<TInstaller>().SetTemplate(templateName);
}

}  // namespace

std::vector<std::string> RegisterGameTemplates(Engine::GameEngine& engine) {
    Engine::TemplateRegistry& templates = engine.GetTemplates();
    RegisterMergeBoardTemplates(engine);
    templates.Register(Single<StorageManager>("StorageManager"));
    templates.Register(Single<MergeStickmanStorage>("MergeStickmanStorage"));
    RegisterScreenTemplates(engine);
    templates.Register(Single<LevelTemplateManager>("LevelTemplateManager"));
    templates.Register({"GameManager", [](Engine::GameObject& root) {
                            root.AddComponent<GameManager>();
                            // The reporter sits on the game manager's object, so the two are made
                            // and destroyed together.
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
    RegisterThrowTemplates(engine);
    // The levels, from content/levels: a template and a scene each ("Level1", "Level1Scene").
    return RegisterLevelTemplates(engine);
}

}  // namespace Game
