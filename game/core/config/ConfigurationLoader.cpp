/*
 * Loads the configuration assets of an engine and stops with a ContentError if a root asset is
 * missing or doubled. LoadConfiguration counts the roots first, then has the resource store load
 * whole classes of assets, and last asks for both root instances. ValidateLevelTemplates is a
 * separate call that checks the level system against the engine's templates.
 */
#include "game/core/config/ConfigurationLoader.h"

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "engine/fracture/FractureSettingsAsset.h"
#include "game/core/config/CameraBehaviourConfig.h"
#include "game/core/config/CheatConfig.h"
#include "game/core/config/GameConfig.h"
#include "game/core/config/GenerallGameConfig.h"
#include "game/core/config/LevelData.h"
#include "game/core/config/LevelSystem.h"
#include "game/core/config/RewardsConfig.h"
#include "game/merge/MergeConfig.h"
#include "game/throwing/PlayerGeneralConfig.h"
#include "game/throwing/ThrowStickmanData.h"
#include "game/throwing/ThrowStickmanGeneralConfig.h"

namespace Game {

namespace {

// A root is found by class, not by name: the content must hold exactly one.
template <class Root>
void RequireOneRoot(Engine::ResourceStore& store) {
    const std::string className = Engine::TypeOf<Root>().Name();
    const std::vector<std::string> names = store.AssetNames(className);
    if (names.size() == 1)
        return;
    // Two assets A and B give "found 2: A.json, B.json", so the message shows which files compete.
    // With no asset this stays empty and the other text is used.
    std::string found;
    for (const std::string& name : names)
        found += (found.empty() ? "" : ", ") + name + ".json";
    throw Engine::ContentError(
        (store.ContentDir() / "config").string(), "",
        names.empty()
            ? fmt::format("exactly one {} asset (a .json file with \"class\": \"{}\"), found none",
                          className, className)
            : fmt::format("exactly one {} asset, found {}: {}", className, names.size(), found));
}

}  // namespace

void LoadConfiguration(Engine::GameEngine& engine) {
    Engine::ResourceStore& store = engine.GetResources();
    // Both counts come before any load, so a missing or second root is reported as exactly that
    // and not through a later failure inside some file.
    RequireOneRoot<GameConfig>(store);
    RequireOneRoot<LevelSystem>(store);
    // Every file of these classes is checked, also one that nothing refers to yet, so a broken
    // file never waits for the day someone names it.
    (void)store.LoadAll<GameConfig>();
    (void)store.LoadAll<GenerallGameConfig>();
    (void)store.LoadAll<CheatConfig>();
    (void)store.LoadAll<CameraBehaviourConfig>();
    (void)store.LoadAll<RewardsConfig>();
    (void)store.LoadAll<MergeConfig>();
    (void)store.LoadAll<PlayerGeneralConfig>();
    (void)store.LoadAll<ThrowStickmanGeneralConfig>();
    (void)store.LoadAll<ThrowStickmanData>();
    (void)store.LoadAll<LevelSystem>();
    (void)store.LoadAll<LevelData>();
    (void)store.LoadAll<Engine::Assets::FractureSettings>();
    (void)SingletonAsset<GameConfig>::Instance();
    (void)SingletonAsset<LevelSystem>::Instance();
}

void ValidateLevelTemplates(Engine::GameEngine& engine) {
    RequireOneRoot<LevelSystem>(engine.GetResources());
    // The result of Instance() is dereferenced without a test, so the count has to come first.
    SingletonAsset<LevelSystem>::Instance()->Validate(engine.GetTemplates());
}

}  // namespace Game
