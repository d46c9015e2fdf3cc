// The log switches of game/core/LogSwitches.h, read from the configuration root's LogsSettings.

#include "game/core/LogSwitches.h"

#include "engine/core/GameEngine.h"
#include "game/core/config/GameConfig.h"

namespace Game::LogSwitches {

namespace {

// The root's settings, or nullptr without an engine or a root. The store is asked first so that
// content without a root (tests of other parts) reads "off" without the accessor's error line.
const Game::LogsSettings* Settings() {
    Engine::GameEngine* engine = Engine::GameEngine::TryCurrent();
    if (engine == nullptr)
        return nullptr;
    if (engine->GetResources().AssetNames(Engine::TypeOf<GameConfig>().Name()).empty())
        return nullptr;
    const GameConfig* config = SingletonAsset<GameConfig>::Instance();
    return config != nullptr ? &config->LogsSettings() : nullptr;
}

}  // namespace

bool Level() {
    const Game::LogsSettings* settings = Settings();
    return settings != nullptr && settings->IsLevelLogsEnabled();
}

bool Player() {
    const Game::LogsSettings* settings = Settings();
    return settings != nullptr && settings->IsPlayerLogsEnabled();
}

bool UI() {
    const Game::LogsSettings* settings = Settings();
    return settings != nullptr && settings->IsUILogsEnabled();
}

bool Camera() {
    const Game::LogsSettings* settings = Settings();
    return settings != nullptr && settings->IsCameraLogsEnabled();
}

}  // namespace Game::LogSwitches
