/*
 * Builds a complete game for a test in two stages. The constructor fills a temporary folder with
 * the content, patches applied, creates the engine on that folder, adds its modules and seeds the
 * store. Start then loads the configuration, composes the game on that engine and steps it. The
 * accessors look their object up in the engine at each call and keep no pointer, so their answer
 * holds for that moment.
 */
#include "tests/support/GameWorld.h"

#include <algorithm>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/CameraController.h"
#include "game/content/GameTemplates.h"
#include "game/core/audio/GameAudio.h"
#include "game/core/storage/StorageKeys.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/CompositionRoot.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "game/flow/level/LevelController.h"
#include "game/merge/MergeStickmanStorage.h"
#include "game/screens/UIController.h"
#include "game/throwing/PlayerStatesController.h"

namespace Testing {

using Game::StorageKeys;

// The index is stored under both level keys: ReturningPlayer(2) writes 2 to each and leaves the
// money at 0.
StoreEntries ReturningPlayer(int levelIndex, int money) {
    return {{std::string(StorageKeys::IS_IT_FIRST_LAUNCH), 1},
            {std::string(StorageKeys::IS_MERGE_TUTORIAL), 1},
            {std::string(StorageKeys::IS_IT_FIRST_INITION), 1},
            {StorageKeys::BABY_STICKMAN_KEY, 2},
            {StorageKeys::HIGH_SCORE_LEVEL_KEY, levelIndex},
            {StorageKeys::LEVEL_LOOP_INDEX_KEY, levelIndex},
            {StorageKeys::MONEY_COUNT_KEY, money}};
}

GameWorld::GameWorld(GameWorldOptions options) : _options(std::move(options)) {
    const std::filesystem::path shipped = std::filesystem::path(STICKFLING_SOURCE_DIR) / "content";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
        if (!entry.is_regular_file())
            continue;
        // Other files (fonts) are linked, not copied: no test patches them.
        if (entry.path().extension() != ".json") {
            const std::filesystem::path link =
                _content.Path() / std::filesystem::relative(entry.path(), shipped);
            // Creating a link fails if its folder does not exist yet; for the JSON files, Write
            // makes the folders itself.
            std::filesystem::create_directories(link.parent_path());
            std::filesystem::create_symlink(entry.path(), link);
            continue;
        }
        nlohmann::json json = Engine::ParseJsonFile(entry.path());
        const auto relative = std::filesystem::relative(entry.path(), shipped);
        // A configuration asset is patched by its name, any other file by its path without ".json".
        const std::string key =
            relative.begin()->string() == "config"
                ? entry.path().stem().string()
                : (relative.parent_path() / entry.path().stem()).generic_string();
        // config/MergeConfig.json is looked up as "MergeConfig", board/MergeBoard.json as
        // "board/MergeBoard". A merge patch changes just the members it names, removes those set
        // to null and replaces arrays whole. A key that matches no file changes nothing.
        auto patch = _options.patches.find(key);
        if (patch != _options.patches.end())
            json.merge_patch(patch->second);
        _content.Write(relative.string(), json.dump(2));
    }
    _world = std::make_unique<TestWorld>(Engine::EngineOptions{.contentDir = _content.Path(),
                                                               .fixedFrameTime = _options.frameTime,
                                                               .frameTimes = _options.frameTimes});
    Engine::GameEngine& engine = GetEngine();
    std::unique_ptr<Engine::InputSource> finger = std::make_unique<Engine::ScriptedInputSource>(
        _options.input ? std::move(*_options.input) : Engine::ScriptedInputSource());
    // The wrapper takes ownership of the source, and what it returns is the source the input
    // module gets.
    if (_options.wrapInput)
        finger = _options.wrapInput(std::move(finger));
    // Added before the UI system, which needs a reference to it.
    Engine::Input& input = engine.AddModule<Engine::Input>(std::move(finger));
    engine.AddModule<Engine::UiSystem>(input);
    engine.AddModule<Engine::Physics>(engine);
    engine.AddModule<Engine::Tweens>();
    if (_options.audio)
        engine.AddModule<Engine::Audio>(engine, _options.audio());
    if (_options.makeStore)
        engine.SetStore(_options.makeStore());
    // Runs after the store may have been replaced, so the seed is written into a store from
    // makeStore too.
    for (const auto& [key, value] : _options.seed)
        Store().SetInt(key, value);
}

// Both resets are explicit because members are destroyed in reverse order of declaration, which
// would take _root before _world.
GameWorld::~GameWorld() {
    // The engine goes first: its objects use the container while they are destroyed.
    _world.reset();
    _root.reset();
}

void GameWorld::Start() {
    Game::LoadConfiguration(GetEngine());
    Game::RegisterGameTemplates(GetEngine());
    Game::ValidateLevelTemplates(GetEngine());
    Game::GameAudio::Install(GetEngine());
    _root = std::make_unique<Game::CompositionRoot>(GetEngine());
    _world->StepFrames(2);
}

// Needs a StorageManager in the engine, since the lookup's result is dereferenced at once;
// Inventory has the same condition. Level hands back the pointer instead, null when there is no
// controller.
Game::StorageManager& GameWorld::Storage() {
    return *GetEngine().FindObjectOfType<Game::StorageManager>();
}

Game::MergeStickmanStorage& GameWorld::Inventory() {
    return *GetEngine().FindObjectOfType<Game::MergeStickmanStorage>();
}

Game::LevelController* GameWorld::Level() {
    return GetEngine().FindObjectOfType<Game::LevelController>();
}

namespace {
// Gives an empty TypeId both when the engine has no such controller and when the controller has no
// current state, so a test can ask at any stage of the game.
template <class TController>
Engine::TypeId StateOf(Engine::GameEngine& engine) {
    auto* controller = engine.FindObjectOfType<TController>();
    if (controller == nullptr || controller->CurrentState() == nullptr)
        return {};
    return Engine::TypeId::OfObject(*controller->CurrentState());
}
}  // namespace

Engine::TypeId GameWorld::LevelState() {
    return StateOf<Game::LevelController>(GetEngine());
}
Engine::TypeId GameWorld::PlayerState() {
    return StateOf<Game::PlayerStatesController>(GetEngine());
}
Engine::TypeId GameWorld::CameraState() {
    return StateOf<Game::CameraController>(GetEngine());
}
Engine::TypeId GameWorld::ScreenState() {
    return StateOf<Game::UIController>(GetEngine());
}

}  // namespace Testing
