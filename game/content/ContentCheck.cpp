#include "game/content/ContentCheck.h"

#include "engine/core/GameEngine.h"
#include "game/content/GameTemplates.h"
#include "game/flow/config/ConfigurationLoader.h"

namespace Game {

ContentSummary LoadAndCheckContent(Engine::GameEngine& engine) {
    LoadConfiguration(engine);
    ContentSummary summary;
    summary.configurationFiles = engine.GetResources().FileCount();
    summary.levels = RegisterGameTemplates(engine).size();
    ValidateLevelTemplates(engine);
    return summary;
}

}  // namespace Game
