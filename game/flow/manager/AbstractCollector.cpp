/*
 * Takes five shared objects from the container and, on each enable, hands the top of every one's
 * hierarchy to the engine's keep-across-scenes call. Inject has to run before OnEnable, which
 * works solely on the references stored there.
 */
#include "game/flow/manager/AbstractCollector.h"

#include "engine/core/GameEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/manager/GameManager.h"
#include "game/flow/manager/LevelTemplateManager.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/screens/UIController.h"

namespace Game {

void AbstractCollector::Inject(const Engine::DiContainer& container) {
    _gameManager = Engine::Ref<GameManager>(container.Resolve<GameManager>());
    _storageManager = Engine::Ref<StorageManager>(container.Resolve<StorageManager>());
    _mergeStickmanStorage =
        Engine::Ref<MergeStickmanStorage>(container.Resolve<MergeStickmanStorage>());
    _levelTemplateManager =
        Engine::Ref<LevelTemplateManager>(container.Resolve<LevelTemplateManager>());
    _uiController = Engine::Ref<UIController>(container.Resolve<UIController>());
}

void AbstractCollector::OnEnable() {
    Engine::Component* gathered[] = {_gameManager.Get(), _storageManager.Get(),
                                     _mergeStickmanStorage.Get(), _levelTemplateManager.Get(),
                                     _uiController.Get()};
    for (Engine::Component* component : gathered) {
        // A reference that holds nothing is skipped, so the others are still kept.
        if (component == nullptr)
            continue;
        Engine::Transform* root = &component->GetTransform();
        // Climbs to the topmost parent, because the whole hierarchy is handed over by its root. A
        // component already at the top uses its own transform, as the loop body then does not run.
        while (root->Parent() != nullptr)
            root = root->Parent();
        GetEngine().DontDestroyOnLoad(root->GetGameObject());
    }
}

}  // namespace Game
