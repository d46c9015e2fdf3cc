#pragma once
// AbstractCollector: keeps the game's persistent objects (the game manager, both stores, the
// level template manager and the screen controller) with the run, whichever scene the collector
// sits in. When enabled it moves the root of each of them into the scene that outlives scene
// unloads, so a level scene that carries a collector can never take them down with it.
//
// It does not make them children of its own transform: the collector belongs to a level's
// content, and a child of level content is destroyed with it, which would lose the progress
// stores mid-run. The composition root already creates them in that scene, so in the shipped
// game the collector changes nothing; it exists for level scenes authored with one.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/DiContainer.h"

namespace Game {

class GameManager;
class LevelTemplateManager;
class MergeStickmanStorage;
class StorageManager;
class UIController;

class AbstractCollector : public Engine::Component, public Engine::Injectable {
public:
    void Inject(const Engine::DiContainer& container) override;
    void OnEnable() override;

private:
    Engine::Ref<GameManager> _gameManager;
    Engine::Ref<StorageManager> _storageManager;
    Engine::Ref<MergeStickmanStorage> _mergeStickmanStorage;
    Engine::Ref<LevelTemplateManager> _levelTemplateManager;
    Engine::Ref<UIController> _uiController;
};

}  // namespace Game
