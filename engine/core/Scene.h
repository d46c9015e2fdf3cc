#pragma once
// Scenes and scene loading.
//
// A Scene owns its game objects. The engine starts with one scene, "Main", which is active:
// objects created without a parent go there. Named scenes are builders registered with the
// SceneManager; loading one is additive and asynchronous: it is built at the start of a later
// frame, and the returned operation reads done from then on. Unloading is asynchronous as well.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class GameEngine;
class GameObject;

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    // Objects without a parent, in creation order.
    std::vector<GameObject*> RootGameObjects() const;
    std::size_t ObjectCount() const { return _objects.size() - _gone; }

private:
    friend class GameEngine;
    friend class SceneManager;
    explicit Scene(std::string name) : _name(std::move(name)) {}

    // Objects join at the end and leave by their slot, which stays empty until enough have left
    // that closing the gaps (keeping the order) costs no more than the leaving did.
    void Add(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Take(GameObject& object);

    std::string _name;
    bool _loaded = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::size_t _gone = 0;
};

// The progress of an asynchronous load or unload.
class AsyncOperation {
public:
    bool IsDone() const { return _state->done; }
    float Progress() const { return _state->done ? 1.0f : 0.0f; }
    // Called once when the operation completes (at once if it already has).
    void OnCompleted(std::function<void()> callback);

private:
    friend class SceneManager;
    struct State {
        bool done = false;
        std::vector<std::function<void()>> callbacks;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit SceneManager(GameEngine& engine);
    ~SceneManager();

    // Registers a named scene; the number registered is the number of scenes in the build.
    void RegisterScene(std::string name, SceneBuilder builder);
    int SceneCountInBuildSettings() const { return static_cast<int>(_registered.size()); }
    bool IsRegistered(std::string_view name) const;

    // Loaded scenes, "Main" first.
    int SceneCount() const { return static_cast<int>(_loaded.size()); }
    Scene& GetSceneAt(int index) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene& GetActiveScene() const { return *_active; }
    // The scene of objects kept across scene unloads; not counted among the loaded scenes.
    Scene& PersistentScene();
    // Every scene with objects: the loaded ones, then the persistent one if it exists.
    std::vector<Scene*> AllScenes() const;
    void SetActiveScene(Scene& scene) { _active = &scene; }

    // Starts loading a registered scene additively. An unknown name logs an error and returns an
    // operation that never completes, as a missing scene would in a shipped build.
    // `wire` runs once the scene is built and before any Awake in it, as for a template.
    AsyncOperation LoadSceneAsync(std::string_view name, std::function<void(Scene&)> wire = {});
    // Starts unloading a loaded scene; its objects are destroyed in a later frame.
    AsyncOperation UnloadSceneAsync(std::string_view name);

    // Completes the operations requested in earlier frames; called by the frame loop.
    void ProcessPending();
    // Destroys every loaded scene (engine shut-down).
    void UnloadAll();

private:
    struct Registered {
        std::string name;
        SceneBuilder builder;
    };
    struct Pending {
        bool load;
        std::string name;
        std::function<void(Scene&)> wire;
        AsyncOperation operation;
        std::int64_t requestedFrame;
    };

    static void Complete(AsyncOperation& operation);

    GameEngine& _engine;
    std::vector<Registered> _registered;
    std::vector<std::unique_ptr<Scene>> _loaded;
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    std::vector<Pending> _pending;
};

}  // namespace Engine
