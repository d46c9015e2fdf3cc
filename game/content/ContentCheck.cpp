#include "game/content/ContentCheck.h"

#include "engine/core/GameEngine.h"
#include "game/content/GameTemplates.h"
#include "game/content/LevelGeneratorConfig.h"
#include "game/content/Skeleton.h"
#include "game/flow/config/ConfigurationLoader.h"

namespace Game {

ContentSummary LoadAndCheckContent(Engine::GameEngine& engine) {
    Engine::ResourceStore& store = engine.GetResources();
    // The content's own asset classes; the configuration registers the rest. A class that ships
    // files under content/config and is listed in neither place is refused at start-up.
    store.RegisterClass<Skeleton>();
    store.RegisterClass<LevelGeneratorConfig>();
    LoadConfiguration(engine);
    // Whatever the configuration did not list: a file of a class nobody registered is refused.
    store.LoadEvery();
    ContentSummary summary;
    summary.configurationFiles = engine.GetResources().FileCount();
    summary.levels = RegisterGameTemplates(engine).size();
    ValidateLevelTemplates(engine);
    return summary;
}

}  // namespace Game
