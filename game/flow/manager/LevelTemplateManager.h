#pragma once
// LevelTemplateManager: tears down the current level's content and creates the content of the
// level the level system points at: a copy of a level template (destroyed at once when the next
// level is made, so its destroy handlers run inside the call), or a level scene or the data-level
// scene (loaded and unloaded asynchronously).
//
// A level template's copy gets its own small container: the installers on its objects bind the
// level's controllers, over the game's container, and every injected component of the copy is
// filled before its Awake.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "game/flow/config/LevelTemplate.h"

namespace Game {

class LevelTemplateManagerBase : public Engine::Component, public Engine::Injectable {
public:
    void Inject(const Engine::DiContainer& container) override;

    virtual void CreateLevel(bool isRestart);

    // The live copy of the current level template, or nullptr.
    Engine::GameObject* CurrentLevel() const { return _currentLevelTemplate.Get(); }

protected:
    Engine::Ref<Engine::GameObject> _currentLevelTemplate;
    std::string _currentLevelSceneName;
    std::string _currentDataLevelSceneName;

private:
    void LevelUsualSystemVariant();
    void LevelDebugSystemVariant();
    // Creates the level of the configured level type from the given scene or template name.
    void CreateByLevelType(const std::string& sceneName, const std::string& templateName);
    void CreateFromTemplate(const std::string& templateName);
    void LoadScene(std::string& current, const std::string& sceneName);
    // Binds and injects a new level's content before any of it wakes.
    void WireLevel(const std::vector<Engine::GameObject*>& roots);

    Engine::Ref<const Engine::DiContainer> _container;
    std::unique_ptr<Engine::DiContainer> _levelContainer;
};

class LevelTemplateManager final : public LevelTemplateManagerBase {
public:
    // The restart flag makes no difference to what is created.
    void CreateLevel(bool isRestart) override;
};

}  // namespace Game
