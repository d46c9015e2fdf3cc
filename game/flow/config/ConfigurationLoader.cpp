#include "game/flow/config/ConfigurationLoader.h"

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "game/flow/config/GameConfig.h"
#include "game/flow/config/LevelSystem.h"

namespace Game {

namespace {

// A root is found by class, not by name: the content must hold exactly one.
template <class Root>
void RequireOneRoot(Engine::ResourceStore& store) {
    const std::string className = Engine::TypeOf<Root>().Name();
    const std::vector<std::string> names = store.AssetNames(className);
    if (names.size() == 1)
        return;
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
    if (store.FileCount() == 0)
        throw Engine::ContentError(
            "", "",
            fmt::format("no content in {}: it has no config/ folder of .json files (give "
                        "--content-dir the game's content folder)",
                        store.ContentDir().string()));
    store.RegisterClass<GameConfig>();
    store.RegisterClass<LevelSystem>();
    GameConfig::Sections().RegisterClasses(store);
    RequireOneRoot<GameConfig>(store);
    RequireOneRoot<LevelSystem>(store);
    // Every file of these classes is loaded and checked, also one that nothing refers to yet, so
    // a broken file never waits for the day someone names it.
    store.LoadRegistered();
    (void)SingletonAsset<GameConfig>::Instance();
    (void)SingletonAsset<LevelSystem>::Instance();
}

void ValidateLevelTemplates(Engine::GameEngine& engine) {
    RequireOneRoot<LevelSystem>(engine.GetResources());
    SingletonAsset<LevelSystem>::Instance()->Validate(engine.GetTemplates());
}

}  // namespace Game
