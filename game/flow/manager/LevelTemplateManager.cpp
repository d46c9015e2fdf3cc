/*
 * Replaces the current level's content with that of the level the level system selects.
 * CreateLevel first removes the old content, then takes the names for the usual or the debug
 * system, and CreateByLevelType leads to a scene load or a template copy. Both routes hand the new
 * root objects to WireLevel, which binds and injects them through a fresh container. The level
 * system must already hold the wanted index, since the names are read during the call.
 */
#include "game/flow/manager/LevelTemplateManager.h"

#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
#include "game/flow/config/LevelSystem.h"

namespace Game {

// Keeps a reference, not a copy; it becomes the parent of each level's container.
void LevelTemplateManagerBase::Inject(const Engine::DiContainer& container) {
    _container = Engine::Ref<const Engine::DiContainer>(&container);
}

void LevelTemplateManager::CreateLevel(bool /*isRestart*/) {
    LevelTemplateManagerBase::CreateLevel(false);
}

void LevelTemplateManagerBase::CreateLevel(bool /*isRestart*/) {
    LevelSystem& levels = LevelSystem::Get();
    Engine::SceneManager& scenes = GetEngine().GetSceneManager();
    // Removes just the kind of content that belongs to the level type set now. On the first call
    // the names and the reference are empty, so nothing is removed.
    switch (levels.LevelType()) {
        case eLevelSystem::LevelType::Data:
            if (!_currentDataLevelSceneName.empty())
                scenes.UnloadSceneAsync(_currentDataLevelSceneName);
            break;
        case eLevelSystem::LevelType::Scene:
            if (!_currentLevelSceneName.empty())
                scenes.UnloadSceneAsync(_currentLevelSceneName);
            break;
        case eLevelSystem::LevelType::Template:
            // At once, not at the end of the frame: the old level's destroy handlers run now.
            if (_currentLevelTemplate)
                GetEngine().DestroyImmediate(*_currentLevelTemplate);
            // Emptied so that CurrentLevel gives nullptr if the next template name is empty or not
            // found.
            _currentLevelTemplate.Reset();
            break;
    }
    switch (levels.SystemType()) {
        case eLevelSystem::SystemType::Usual:
            LevelUsualSystemVariant();
            break;
        case eLevelSystem::SystemType::Debug:
            LevelDebugSystemVariant();
            break;
    }
}

void LevelTemplateManagerBase::LevelUsualSystemVariant() {
    const LevelSystem& levels = LevelSystem::Get();
    CreateByLevelType(levels.GetCurrentLevelSceneName(), levels.GetCurrentLevelTemplateName());
}

// The debug names replace the ones selected by the index, so the index has no effect on a debug
// scene or template level.
void LevelTemplateManagerBase::LevelDebugSystemVariant() {
    const LevelSystem& levels = LevelSystem::Get();
    CreateByLevelType(levels.LevelSceneNameDebug(), levels.LevelTemplateDebug());
}

// The level type decides which name counts: Scene uses the first, Template the second, and Data
// neither, so a data level loads the same scene under both system types.
void LevelTemplateManagerBase::CreateByLevelType(const std::string& sceneName,
                                                 const std::string& templateName) {
    const LevelSystem& levels = LevelSystem::Get();
    switch (levels.LevelType()) {
        case eLevelSystem::LevelType::Data:
            // Data levels all show in the one data-level scene.
            LoadScene(_currentDataLevelSceneName, levels.LevelDataSceneName());
            break;
        case eLevelSystem::LevelType::Scene:
            LoadScene(_currentLevelSceneName, sceneName);
            break;
        case eLevelSystem::LevelType::Template:
            CreateFromTemplate(templateName);
            break;
    }
}

void LevelTemplateManagerBase::LoadScene(std::string& current, const std::string& sceneName) {
    // `current` is one of the two scene-name members, and the next CreateLevel unloads by it. It
    // is set before the load is requested, while wiring waits for the callback, which needs this
    // manager to be alive.
    current = sceneName;
    GetEngine().GetSceneManager().LoadSceneAsync(
        sceneName, [this](Engine::Scene& scene) { WireLevel(scene.RootGameObjects()); });
}

void LevelTemplateManagerBase::CreateFromTemplate(const std::string& templateName) {
    // An empty entry creates no level content.
    if (templateName.empty())
        return;
    const Engine::ObjectTemplate* levelTemplate = GetEngine().GetTemplates().Find(templateName);
    if (levelTemplate == nullptr) {
        Engine::Log::Error("LevelTemplateManager: no level template named '{}'", templateName);
        return;
    }
    // Wiring is passed in as a callback because it has to happen before the copy's components
    // wake, which is too late once Instantiate has returned.
    _currentLevelTemplate = GetEngine().Instantiate(
        *levelTemplate, {.wire = [this](Engine::GameObject& root) { WireLevel({&root}); }});
}

// Replacing _levelContainer destroys the container of the previous level, so a level's objects can
// count on theirs just until the next level is wired.
void LevelTemplateManagerBase::WireLevel(const std::vector<Engine::GameObject*>& roots) {
    // The level's own container: its installers bind the level's controllers, and everything
    // else resolves from the game's container.
    _levelContainer = std::make_unique<Engine::DiContainer>(GetEngine(), _container.Get());
    // Installers on all roots bind before Build, and injection starts after it. A component under
    // the first root can therefore receive a controller bound under the last.
    for (Engine::GameObject* root : roots)
        for (Engine::Installer* installer : root->GetComponentsInChildren<Engine::Installer>(true))
            installer->InstallBindings(*_levelContainer);
    _levelContainer->Build();
    for (Engine::GameObject* root : roots)
        _levelContainer->InjectGameObject(*root);
}

}  // namespace Game
