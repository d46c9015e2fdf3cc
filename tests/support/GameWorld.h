#pragma once
// GameWorld: the whole game composed on a headless engine, as the app composes it (physics,
// tweens, scripted input), for tests that drive the game through the bus or the finger. The
// shipped content is copied to a temporary folder, with JSON merge patches applied per
// configuration asset, and the store can be seeded.
//
//     Testing::GameWorld game({.patches = {{"GenerallGameConfig", {{"completeDestructionPercent",
//     50}}}},
//                              .seed = Testing::ReturningPlayer()});
//     game.Start();                       // first level created, merge phase entered
//     game.Raise(UIEvents::OnStartEvent());

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/TypeId.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/events/EventHolder.h"
#include "tests/support/BusLog.h"
#include "tests/support/TestWorld.h"

namespace Game {
class CompositionRoot;
class LevelController;
class MergeStickmanStorage;
class StorageManager;
}  // namespace Game

namespace Testing {

using StoreEntries = std::vector<std::pair<std::string, std::int32_t>>;

// A player past the first launch and the merge tutorial, who owns two Babies.
StoreEntries ReturningPlayer(int levelIndex = 0, int money = 0);

struct GameWorldOptions {
    // JSON merge patches for shipped files: a configuration asset by its name ("MergeConfig"),
    // any other file by its path below content/ without ".json" ("board/MergeBoard").
    std::map<std::string, nlohmann::json> patches;
    StoreEntries seed;
    // A store to use instead of a fresh in-memory one seeded with `seed` (a real save, say).
    std::function<std::unique_ptr<Engine::KeyValueStore>()> makeStore;
    // The finger: a timeline of pointer actions (none by default) on a 720x1280 screen.
    std::optional<Engine::ScriptedInputSource> input;
    // Seconds per frame, fixed as in a headless run; or, frame by frame from the first, the
    // lengths of a recorded run.
    float frameTime = 1.0f / 60.0f;
    std::vector<float> frameTimes;
    // What the finger's source is handed to before the input module gets it (a recorder).
    std::function<std::unique_ptr<Engine::InputSource>(std::unique_ptr<Engine::InputSource>)>
        wrapInput;
    // Sound: the back end of an Audio module, with the game's sounds (none by default).
    std::function<std::unique_ptr<Engine::AudioBackend>()> audio;
};

class GameWorld {
public:
    explicit GameWorld(GameWorldOptions options = {});
    ~GameWorld();

    // Composes the game and runs the two frames after which the first level is in its merge
    // phase (or, on a first launch, its throw phase).
    void Start();

    Engine::GameEngine& GetEngine() { return _world->GetEngine(); }
    TestWorld& World() { return *_world; }
    Engine::MemorySink& Log() { return _world->Log(); }
    Engine::KeyValueStore& Store() { return GetEngine().GetStore(); }
    Game::StorageManager& Storage();
    Game::MergeStickmanStorage& Inventory();
    // The level controller of the current level's content.
    Game::LevelController* Level();

    // The class of each controller's current state.
    Engine::TypeId LevelState();
    Engine::TypeId PlayerState();
    Engine::TypeId CameraState();
    Engine::TypeId ScreenState();

    template <class T>
    void Raise(T record) {
        Game::EventHolder<T>::CallEvent(std::move(record));
    }

    // Records every raise of T, by its class name, into Raised(); `describe` may add detail.
    template <class T>
    void Watch(std::function<std::string(const T&)> describe = {}) {
        _bus.Watch<T>(std::move(describe));
    }
    const std::vector<std::string>& Raised() const { return _bus.raised; }
    void ClearRaised() { _bus.raised.clear(); }
    int CountRaised(const std::string& name) const { return _bus.Count(name); }

private:
    GameWorldOptions _options;
    TempDir _content;
    std::unique_ptr<TestWorld> _world;
    std::unique_ptr<Game::CompositionRoot> _root;
    BusLog _bus;
};

}  // namespace Testing
