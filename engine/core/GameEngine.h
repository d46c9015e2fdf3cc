#pragma once
// GameEngine: the one object that owns every engine service of a run: time, scenes and their
// objects, waiting routines, templates, resources, random numbers, and the modules (physics,
// input, rendering...) that plug into the frame loop.
//
// Set-up: construct one with EngineOptions, register templates and scenes, create objects.
// Update: Step() runs one frame; Run(n) runs n frames or until a quit is requested.
// Tear-down: Quit() delivers OnApplicationQuit; the destructor destroys every object, so
// OnDisable and OnDestroy run and owners drop their subscriptions.
//
// One frame, in order:
//   scene loads and unloads requested earlier complete
//   modules poll input
//   pending Start calls
//   fixed steps, as many as accumulated time asks: FixedUpdate, module fixed-step tweens,
//     module simulation, module contact delivery
//   Update
//   waiting routines
//   module frame tweens
//   LateUpdate (the after-frame callback)
//   end-of-frame destruction
//   module rendering

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceStore.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

struct EngineOptions {
    std::filesystem::path contentDir = "content";
    // Seconds per frame for a reproducible run (headless, tests); empty: measured wall-clock time.
    std::optional<float> fixedFrameTime = 1.0f / 60.0f;
    // The length of each frame from the first, as a recorded run stepped them (a replay); past
    // the list the frames are `fixedFrameTime` long (or measured).
    std::vector<float> frameTimes;
    std::uint32_t seed = 0;
    float fixedDeltaTime = 0.02f;
    // A frame longer than this (a stall, a debugger stop) is counted as this long.
    float maximumDeltaTime = 1.0f / 3.0f;
};

// A service that plugs into the frame loop. Each phase is called once per frame (or per fixed
// step) for every module, in the order the modules were added.
class KeyValueStore;

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void PollInput() {}
    virtual void FixedStepTweens(float /*dt*/) {}
    virtual void Simulate(float /*dt*/) {}
    virtual void DeliverContacts() {}
    virtual void FrameTweens(float /*dt*/) {}
    virtual void Render() {}
    // A game object is being destroyed (before its memory is released).
    virtual void OnGameObjectDestroyed(GameObject& /*object*/) {}
};

// How to place a new copy of a template. Without a position or rotation the copy keeps the
// pose its builder gave it. `wire` runs after the build and before any Awake (dependency
// injection fills fields there).
struct InstantiateParams {
    Transform* parent = nullptr;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::function<void(GameObject&)> wire;
};

class GameEngine {
public:
    explicit GameEngine(EngineOptions options = {});
    ~GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // The engine of this process. Configuration assets and static game helpers reach the engine
    // through it; there is at most one at a time.
    static GameEngine& Current();
    static GameEngine* TryCurrent();

    const EngineOptions& Options() const { return _options; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }

    // The screen in pixels, as the input module last read it from its source; without one, the
    // default portrait screen. Cameras and the screen toolkit size themselves by it.
    glm::ivec2 ScreenSize() const {
        return _screenSize.x > 0 && _screenSize.y > 0
                   ? _screenSize
                   : glm::ivec2(DefaultScreenWidth, DefaultScreenHeight);
    }
    void SetScreenSize(glm::ivec2 pixels) { _screenSize = pixels; }
    Routines& GetRoutines() { return _routines; }
    SceneManager& GetSceneManager() { return *_scenes; }
    Random& GetRandom() { return _random; }
    ResourceStore& GetResources() { return *_resources; }
    TemplateRegistry& GetTemplates() { return _templates; }
    // The progress store; an in-memory one until the app installs the persistent store.
    KeyValueStore& GetStore() { return *_store; }
    void SetStore(std::unique_ptr<KeyValueStore> store);

    template <class T, class... Args>
    T& AddModule(Args&&... args) {
        static_assert(std::is_base_of_v<EngineModule, T>);
        auto module = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *module;
        _modules.push_back(std::move(module));
        return ref;
    }
    template <class T>
    T* GetModule() const {
        for (const auto& m : _modules)
            if (auto* t = dynamic_cast<T*>(m.get()))
                return t;
        return nullptr;
    }

    // Creating objects. Without a parent the object goes to the active scene.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject& CreateGameObjectIn(Scene& scene, std::string name);
    GameObject& Instantiate(const ObjectTemplate& objectTemplate,
                            const InstantiateParams& params = {});
    GameObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent,
                            const glm::vec3& position, const glm::quat& rotation);
    // By registered name; an unknown name is a programmer error.
    GameObject& Instantiate(std::string_view templateName, const InstantiateParams& params = {});

    // Destroying. Destroy acts at the end of the frame; DestroyImmediate acts inside the call,
    // children first, delivering OnDisable and then OnDestroy. Either is a no-op on an object
    // already destroyed. The Transform cannot be destroyed on its own.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    // Moves a root object to the scene that outlives scene unloads.
    void DontDestroyOnLoad(GameObject& object);

    // Finding components by class (T or derived from it) in every scene, in the order they
    // were added; components on inactive objects only with `includeInactive`. The engine keeps
    // a list of the components of each class, so no scene is walked: a final class is one
    // list, any other the lists of the classes derived from it.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* first = nullptr;
        ForEachObjectOfType<T>(
            [&](T& found) {
                first = &found;
                return false;
            },
            includeInactive);
        return first;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachObjectOfType<T>([&](T& t) { found.push_back(&t); }, includeInactive);
        return found;
    }
    // Calls `visit(T&)` for each, without making a list; a `visit` that returns bool stops the
    // walk by returning false. Components added during the walk are not visited; those
    // destroyed during it are skipped.
    template <class T, class Visit>
    void ForEachObjectOfType(Visit&& visit, bool includeInactive = false) const;

    // The frame loop.
    void Step();
    // Runs `frames` frames, or until a quit is requested; returns the number run.
    int Run(int frames);
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // Delivers OnApplicationQuit to every live component, once.
    void Quit();

private:
    friend class Component;
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;

    // Lifecycle plumbing for GameObject, Component, Transform and SceneManager.
    void OnComponentAttached(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void OnActiveChanged(GameObject& object);
    void CollectHierarchyChanges(GameObject& object, bool parentActive,
                                 std::vector<Ref<GameObject>>& changed);
    void ActivateTree(GameObject& root);
    void DeliverActivation(GameObject& object);
    void DeliverDeactivation(GameObject& object);
    void DeliverEnable(Component& component);
    void DeliverDisable(Component& component);
    void QueueStart(Component& component);
    void RunPendingStarts();
    void Register(Component& component);
    void Unregister(Component& component);
    void DestroyTree(GameObject& object);
    void ReleaseObject(GameObject& object);
    void MoveToScene(GameObject& object, Scene& scene);
    void BuildScene(Scene& scene, const std::function<void(Scene&)>& builder,
                    const std::function<void(Scene&)>& wire);
    void ProcessEndOfFrameDestruction();
    void CompactLists();
    bool LifecycleSuspended() const { return _suspendLifecycle > 0; }
    // A component's list has it, and it is usable (not destroyed, active unless inactive ones
    // are asked for).
    static bool Findable(const Component* component, bool includeInactive);

    template <class Hook>
    void Guarded(Component& component, const char* hook, Hook&& call);

    // The passes of the frame loop, and application quit, each with the list of the components
    // whose class overrides its hook.
    enum class Pass { Fixed, Frame, Late, Quit };
    static constexpr int kPasses = 4;
    template <Pass P>
    void RunPass();
    // The passes' `ready` bytes of a component whose live or started flag changed.
    void SyncReady(Component& component);
    float NextFrameTime();

    EngineOptions _options;
    Time _time;
    glm::ivec2 _screenSize{0, 0};
    Routines _routines;
    Random _random;
    TemplateRegistry _templates;
    std::unique_ptr<ResourceStore> _resources;
    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<SceneManager> _scenes;
    Scene* _buildingScene = nullptr;
    // Roots made while a scene builder runs; they wake together when it returns.
    std::vector<Ref<GameObject>> _sceneBuildRoots;
    std::vector<std::unique_ptr<EngineModule>> _modules;

    // Every component by its class index, and the components of each pass, in order of
    // creation; destroyed entries are nulled and compacted at the end of the frame, so a walk
    // never meets a list that shrinks under it.
    struct ComponentList {
        std::vector<Component*> components;
        // For the passes: 1 where the component is live and started, so that a pass reads one
        // dense byte per entry and touches only the components it calls.
        std::vector<std::uint8_t> ready;
        std::size_t dead = 0;
    };
    std::vector<ComponentList> _byClass;
    std::array<ComponentList, kPasses> _passes;
    std::uint64_t _nextSerial = 0;
    bool _listsHaveDead = false;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Object>> _destroyQueue;
    // Destroyed objects and components, kept until the end of the frame so that a hook that
    // destroyed its own object can still return safely.
    std::vector<std::unique_ptr<Object>> _graveyard;

    int _suspendLifecycle = 0;
    double _fixedAccumulator = 0.0;
    bool _quitRequested = false;
    bool _quitDelivered = false;
    std::chrono::steady_clock::time_point _lastFrame;
    bool _firstFrame = true;
};

template <class T, class Visit>
void GameEngine::ForEachObjectOfType(Visit&& visit, bool includeInactive) const {
    // True to go on.
    const auto call = [&](Component* component) {
        T& found = *detail::ComponentClasses::Cast<T>(component);
        if constexpr (std::is_same_v<std::invoke_result_t<Visit&, T&>, bool>)
            return visit(found);
        else
            return visit(found), true;
    };
    // Lists are read by index at every step: a visit may add components, and with them
    // classes, which moves the lists in memory.
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        const std::uint32_t index = detail::ComponentClasses::IndexOf<T>();
        if (index >= _byClass.size())
            return;
        const std::size_t count = _byClass[index].components.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = _byClass[index].components[i];
            if (Findable(component, includeInactive) && !call(component))
                return;
        }
    } else {
        // The lists of the classes that are a T, merged by order of creation.
        struct Cursor {
            std::size_t list;
            std::size_t next;
            std::size_t count;
        };
        constexpr std::size_t kOnStack = 16;
        std::array<Cursor, kOnStack> onStack{};
        std::vector<Cursor> more;  // past kOnStack classes only
        std::size_t open = 0;
        for (std::size_t list = 0; list < _byClass.size(); ++list) {
            const std::vector<Component*>& components = _byClass[list].components;
            const auto sample = std::find_if(components.begin(), components.end(),
                                             [](const Component* c) { return c != nullptr; });
            if (sample == components.end() || !detail::ComponentClasses::Is<T>(**sample))
                continue;
            const Cursor cursor{list, 0, components.size()};
            if (open < kOnStack)
                onStack[open++] = cursor;
            else
                more.push_back(cursor);
        }
        const auto at = [this](const Cursor& c) { return _byClass[c.list].components[c.next]; };
        const auto pick = [&](Cursor* begin, Cursor* end, Cursor*& best) {
            for (Cursor* c = begin; c != end; ++c) {
                while (c->next < c->count && at(*c) == nullptr)
                    ++c->next;
                if (c->next < c->count && (best == nullptr || at(*c)->_serial < at(*best)->_serial))
                    best = c;
            }
        };
        while (true) {
            Cursor* best = nullptr;
            pick(onStack.data(), onStack.data() + open, best);
            pick(more.data(), more.data() + more.size(), best);
            if (best == nullptr)
                return;
            Component* component = at(*best);
            ++best->next;
            if (Findable(component, includeInactive) && !call(component))
                return;
        }
    }
}

// The game-facing shorthands, acting on the object's own engine.
void Destroy(GameObject& object);
void Destroy(Component& component);
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);

}  // namespace Engine
