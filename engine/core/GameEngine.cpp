#include "engine/core/GameEngine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeId.h"
#include "engine/store/KeyValueStore.h"

namespace Engine {

namespace {
GameEngine* g_current = nullptr;
// Destruction requested from OnDestroy hooks is handled in further rounds; this bounds a chain
// of objects that keep destroying each other.
constexpr int kMaxDestroyRounds = 64;
}  // namespace

GameEngine::GameEngine(EngineOptions options)
    : _options(std::move(options)), _routines(_time), _random(_options.seed) {
    if (g_current != nullptr)
        throw InvalidOperationError(
            "a GameEngine already exists: destroy it before making another");
    g_current = this;
    _time._fixedDeltaTime = _options.fixedDeltaTime;
    _resources = std::make_unique<ResourceStore>(_options.contentDir);
    _scenes = std::make_unique<SceneManager>(*this);
    _store = std::make_unique<MemoryKeyValueStore>();
}

void GameEngine::SetStore(std::unique_ptr<KeyValueStore> store) {
    if (!store)
        throw InvalidOperationError("SetStore: give a store (MemoryKeyValueStore for none)");
    _store = std::move(store);
}

GameEngine::~GameEngine() {
    _scenes->UnloadAll();
    _graveyard.clear();
    _scenes.reset();
    // Modules go after the objects: components may talk to them while being destroyed.
    while (!_modules.empty())
        _modules.pop_back();
    _resources.reset();
    _store.reset();
    g_current = nullptr;
}

GameEngine& GameEngine::Current() {
    if (g_current == nullptr)
        throw InvalidOperationError("no GameEngine exists: make one before using engine services");
    return *g_current;
}

GameEngine* GameEngine::TryCurrent() {
    return g_current;
}

template <class Hook>
void GameEngine::Guarded(Component& component, const char* hook, Hook&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error("{} ({}): exception in {}: {}", component.Name(),
                   TypeId::OfObject(component).FullName(), hook, error.what());
    }
}

// ---- creation ----------------------------------------------------------------------------

GameObject& GameEngine::CreateGameObjectIn(Scene& scene, std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, scene, std::move(name)));
    GameObject& object = *owned;
    scene._objects.push_back(std::move(owned));
    object.AddComponent<Transform>();
    return object;
}

GameObject& GameEngine::CreateGameObject(std::string name, Transform* parent) {
    if (parent == nullptr) {
        Scene& scene = _buildingScene != nullptr ? *_buildingScene : _scenes->GetActiveScene();
        GameObject& object = CreateGameObjectIn(scene, std::move(name));
        if (_buildingScene != nullptr)
            _sceneBuildRoots.emplace_back(object);
        return object;
    }
    GameObject& object = CreateGameObjectIn(parent->GetGameObject().GetScene(), std::move(name));
    object._transform->_parent = parent;
    parent->_children.push_back(object._transform);
    object._activeInHierarchy = parent->GetGameObject().ActiveInHierarchy();
    return object;
}

GameObject& GameEngine::Instantiate(const ObjectTemplate& objectTemplate,
                                    const InstantiateParams& params) {
    if (!objectTemplate)
        throw InvalidOperationError("Instantiate: the template '" + objectTemplate.name +
                                    "' has no builder");
    ++_suspendLifecycle;
    Ref<GameObject> root;
    try {
        root = CreateGameObject(objectTemplate.name, params.parent);
        objectTemplate.build(*root);
        if (params.position)
            root->GetTransform().SetPosition(*params.position);
        if (params.rotation)
            root->GetTransform().SetRotation(*params.rotation);
        // Wiring fails like a build: nothing of a tree that was never woken may stay behind.
        if (params.wire)
            params.wire(*root);
    } catch (...) {
        --_suspendLifecycle;
        if (root)
            DestroyImmediate(*root);
        throw;
    }
    --_suspendLifecycle;
    if (!LifecycleSuspended() && root)
        ActivateTree(*root);
    if (!root)
        throw InvalidOperationError("Instantiate: '" + objectTemplate.name +
                                    "' was destroyed while it was being made");
    return *root;
}

GameObject& GameEngine::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent,
                                    const glm::vec3& position, const glm::quat& rotation) {
    return Instantiate(objectTemplate,
                       {.parent = parent, .position = position, .rotation = rotation});
}

GameObject& GameEngine::Instantiate(std::string_view templateName,
                                    const InstantiateParams& params) {
    const ObjectTemplate* found = _templates.Find(templateName);
    if (found == nullptr)
        throw InvalidOperationError("Instantiate: no template named '" + std::string(templateName) +
                                    "' is registered");
    return Instantiate(*found, params);
}

void GameEngine::BuildScene(Scene& scene, const std::function<void(Scene&)>& builder,
                            const std::function<void(Scene&)>& wire) {
    Scene* previous = _buildingScene;
    _buildingScene = &scene;
    ++_suspendLifecycle;
    try {
        builder(scene);
        if (wire)
            wire(scene);
    } catch (const std::exception& error) {
        Log::Error("Scene '{}': exception while building: {}", scene.Name(), error.what());
    }
    --_suspendLifecycle;
    _buildingScene = previous;
    std::vector<Ref<GameObject>> roots = std::move(_sceneBuildRoots);
    _sceneBuildRoots.clear();
    if (LifecycleSuspended())
        return;
    // Every root made by the builder wakes, including those it moved to another scene
    // (DontDestroyOnLoad) or under another object.
    for (auto& root : roots)
        if (root && root->GetTransform().Parent() == nullptr)
            ActivateTree(*root);
}

void GameEngine::ActivateTree(GameObject& root) {
    std::vector<Ref<GameObject>> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (!object->ActiveInHierarchy())
            continue;
        order.emplace_back(object);
        const auto& children = object->GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
    for (auto& object : order)
        if (object && object->ActiveInHierarchy())
            DeliverActivation(*object);
}

// ---- lifecycle delivery ------------------------------------------------------------------

void GameEngine::OnComponentAttached(Component& component) {
    component._behaviourIndex = _behaviours.size();
    _behaviours.push_back(&component);
    GameObject& object = component.GetGameObject();
    if (LifecycleSuspended() || !object.ActiveInHierarchy())
        return;
    Ref<Component> alive(component);
    component._awoken = true;
    Guarded(component, "Awake", [&] { component.Awake(); });
    if (alive)
        DeliverEnable(component);
}

void GameEngine::OnComponentEnabledChanged(Component& component) {
    if (LifecycleSuspended() || !component._awoken ||
        !component.GetGameObject().ActiveInHierarchy())
        return;
    if (component._enabled)
        DeliverEnable(component);
    else
        DeliverDisable(component);
}

void GameEngine::OnActiveChanged(GameObject& object) {
    Transform* parent = object.GetTransform().Parent();
    const bool parentActive = parent == nullptr || parent->GetGameObject().ActiveInHierarchy();
    std::vector<Ref<GameObject>> changed;
    CollectHierarchyChanges(object, parentActive, changed);
    if (LifecycleSuspended())
        return;
    for (auto& ref : changed) {
        if (!ref || ref->_destroyed)
            continue;
        if (ref->ActiveInHierarchy())
            DeliverActivation(*ref);
        else
            DeliverDeactivation(*ref);
    }
}

void GameEngine::CollectHierarchyChanges(GameObject& object, bool parentActive,
                                         std::vector<Ref<GameObject>>& changed) {
    const bool now = parentActive && object._activeSelf;
    if (now != object._activeInHierarchy) {
        object._activeInHierarchy = now;
        changed.emplace_back(object);
    }
    for (Transform* child : object.GetTransform().Children())
        CollectHierarchyChanges(child->GetGameObject(), now, changed);
}

void GameEngine::DeliverActivation(GameObject& object) {
    std::vector<Ref<Component>> components;
    for (const auto& c : object._components)
        if (dynamic_cast<Transform*>(c.get()) == nullptr)
            components.emplace_back(c.get());
    for (auto& ref : components) {
        // A hook may have deactivated or destroyed the object on the way.
        if (!object.ActiveInHierarchy() || object._destroyed)
            return;
        if (!ref || ref->_destroyed)
            continue;
        Component& component = *ref;
        if (!component._awoken) {
            component._awoken = true;
            Guarded(component, "Awake", [&] { component.Awake(); });
        }
        if (ref && component._enabled)
            DeliverEnable(component);
    }
}

void GameEngine::DeliverDeactivation(GameObject& object) {
    _routines.StopAllOn(object);
    std::vector<Ref<Component>> components;
    for (const auto& c : object._components)
        components.emplace_back(c.get());
    for (auto& ref : components) {
        if (object.ActiveInHierarchy())
            return;
        if (ref)
            DeliverDisable(*ref);
    }
}

void GameEngine::DeliverEnable(Component& component) {
    if (component._live || component._destroyed || !component._enabled || !component._awoken)
        return;
    GameObject& object = component.GetGameObject();
    if (object._destroyed || !object.ActiveInHierarchy())
        return;
    component._live = true;
    QueueStart(component);
    Guarded(component, "OnEnable", [&] { component.OnEnable(); });
}

void GameEngine::DeliverDisable(Component& component) {
    if (!component._live)
        return;
    component._live = false;
    Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void GameEngine::QueueStart(Component& component) {
    if (component._started || component._startQueued)
        return;
    component._startQueued = true;
    _pendingStart.emplace_back(component);
}

void GameEngine::RunPendingStarts() {
    while (!_pendingStart.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(_pendingStart);
        for (auto& ref : batch) {
            if (!ref)
                continue;
            Component& component = *ref;
            component._startQueued = false;
            if (component._started || !component._live)
                continue;
            component._started = true;
            Guarded(component, "Start", [&] { component.Start(); });
        }
    }
}

// ---- destruction -------------------------------------------------------------------------

void GameEngine::Destroy(GameObject& object) {
    if (object._destroyed || object._destroyQueued)
        return;
    object._destroyQueued = true;
    _destroyQueue.emplace_back(static_cast<Object*>(&object));
}

void GameEngine::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr)
        throw InvalidOperationError("a Transform cannot be destroyed: destroy its game object");
    if (component._destroyed || component._destroyQueued)
        return;
    component._destroyQueued = true;
    _destroyQueue.emplace_back(static_cast<Object*>(&component));
}

void GameEngine::DestroyImmediate(GameObject& object) {
    if (object._destroyed)
        return;
    object._destroyed = true;
    DestroyTree(object);
}

void GameEngine::DestroyTree(GameObject& object) {
    // Children first, each completely, then this object's own components.
    Transform& transform = object.GetTransform();
    while (transform.ChildCount() > 0) {
        GameObject& child = transform.GetChild(transform.ChildCount() - 1).GetGameObject();
        if (!child._destroyed) {
            child._destroyed = true;
            DestroyTree(child);
        } else {
            child._transform->DetachFromParent();
        }
    }
    _routines.StopAllOn(object);
    std::vector<Component*> components;
    for (const auto& c : object._components)
        components.push_back(c.get());
    for (Component* c : components)
        DeliverDisable(*c);
    for (Component* c : components) {
        if (c->_destroyed)
            continue;
        c->_destroyed = true;
        if (c->_awoken)
            Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    for (auto& module : _modules)
        module->OnGameObjectDestroyed(object);
    ReleaseObject(object);
}

void GameEngine::DestroyImmediate(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr)
        throw InvalidOperationError("a Transform cannot be destroyed: destroy its game object");
    if (component._destroyed)
        return;
    component._destroyed = true;
    DeliverDisable(component);
    if (component._awoken)
        Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    _routines.StopAll(component);
    RemoveBehaviour(component);
    component.MarkObjectDestroyed();
    auto& owned = component.GetGameObject()._components;
    auto it = std::find_if(owned.begin(), owned.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != owned.end()) {
        _graveyard.push_back(std::move(*it));
        owned.erase(it);
    }
}

void GameEngine::RemoveBehaviour(Component& component) {
    const std::size_t i = component._behaviourIndex;
    if (i < _behaviours.size() && _behaviours[i] == &component) {
        _behaviours[i] = nullptr;
        ++_deadBehaviours;
    }
}

void GameEngine::ReleaseObject(GameObject& object) {
    for (const auto& c : object._components) {
        RemoveBehaviour(*c);
        c->MarkObjectDestroyed();
    }
    object._transform->DetachFromParent();
    object.MarkObjectDestroyed();
    auto& owned = object._scene->_objects;
    auto it =
        std::find_if(owned.begin(), owned.end(), [&](const auto& o) { return o.get() == &object; });
    if (it != owned.end()) {
        _graveyard.push_back(std::move(*it));
        owned.erase(it);
    }
}

void GameEngine::MoveToScene(GameObject& object, Scene& scene) {
    if (&object.GetScene() != &scene) {
        auto& from = object._scene->_objects;
        auto it = std::find_if(from.begin(), from.end(),
                               [&](const auto& o) { return o.get() == &object; });
        if (it != from.end()) {
            scene._objects.push_back(std::move(*it));
            from.erase(it);
        }
        object._scene = &scene;
    }
    for (Transform* child : object.GetTransform().Children())
        MoveToScene(child->GetGameObject(), scene);
}

void GameEngine::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().Root().GetGameObject();
    if (&root != &object)
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping '{}' with its root",
                     object.Name());
    MoveToScene(root, _scenes->PersistentScene());
}

void GameEngine::ProcessEndOfFrameDestruction() {
    for (int round = 0; round < kMaxDestroyRounds && !_destroyQueue.empty(); ++round) {
        std::vector<Ref<Object>> queue;
        queue.swap(_destroyQueue);
        for (auto& ref : queue) {
            if (!ref)
                continue;
            if (auto* object = dynamic_cast<GameObject*>(ref.Get()))
                DestroyImmediate(*object);
            else if (auto* component = dynamic_cast<Component*>(ref.Get()))
                DestroyImmediate(*component);
        }
    }
    _graveyard.clear();
    CompactBehaviours();
}

void GameEngine::CompactBehaviours() {
    if (_deadBehaviours == 0)
        return;
    std::size_t out = 0;
    for (Component* c : _behaviours) {
        if (c == nullptr)
            continue;
        c->_behaviourIndex = out;
        _behaviours[out++] = c;
    }
    _behaviours.resize(out);
    _deadBehaviours = 0;
}

// ---- the frame loop ----------------------------------------------------------------------

float GameEngine::NextFrameTime() {
    float dt;
    if (_options.fixedFrameTime) {
        dt = *_options.fixedFrameTime;
    } else {
        const auto now = std::chrono::steady_clock::now();
        dt = _firstFrame ? 1.0f / 60.0f : std::chrono::duration<float>(now - _lastFrame).count();
        _lastFrame = now;
    }
    _firstFrame = false;
    return std::clamp(dt, 0.0f, _options.maximumDeltaTime);
}

void GameEngine::RunPass(Pass pass) {
    // Components added during the pass join the next one; destroyed ones are nulled in place.
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _behaviours[i];
        if (c == nullptr || !c->_live || !c->_started)
            continue;
        switch (pass) {
            case Pass::Fixed:
                Guarded(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
                break;
            case Pass::Frame:
                Guarded(*c, "Update", [c] { c->Update(); });
                break;
            case Pass::Late:
                Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
                break;
        }
    }
}

void GameEngine::Step() {
    const float dt = NextFrameTime();
    ++_time._frameCount;
    _time._unscaledDeltaTime = dt;
    _time._deltaTime = dt * _time._timeScale * _time._effectScale;
    _time._time += _time._deltaTime;
    _time._unscaledTime += dt;

    _scenes->ProcessPending();
    for (auto& module : _modules)
        module->PollInput();
    RunPendingStarts();

    const double fixed = _time._fixedDeltaTime;
    _fixedAccumulator += _time._deltaTime;
    while (fixed > 0.0 && _fixedAccumulator + 1e-9 >= fixed) {
        _fixedAccumulator -= fixed;
        _time._inFixedStep = true;
        RunPass(Pass::Fixed);
        for (auto& module : _modules)
            module->FixedStepTweens(static_cast<float>(fixed));
        for (auto& module : _modules)
            module->Simulate(static_cast<float>(fixed));
        for (auto& module : _modules)
            module->DeliverContacts();
        _time._inFixedStep = false;
        RunPendingStarts();
    }

    RunPass(Pass::Frame);
    _routines.Poll();
    for (auto& module : _modules)
        module->FrameTweens(_time._deltaTime);
    RunPass(Pass::Late);
    ProcessEndOfFrameDestruction();
    for (auto& module : _modules)
        module->Render();
}

int GameEngine::Run(int frames) {
    int run = 0;
    while (run < frames && !_quitRequested) {
        Step();
        ++run;
    }
    return run;
}

void GameEngine::Quit() {
    if (_quitDelivered)
        return;
    _quitDelivered = true;
    _quitRequested = true;
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _behaviours[i];
        if (c == nullptr || !c->_live)
            continue;
        Guarded(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

void Destroy(GameObject& object) {
    object.GetEngine().Destroy(object);
}
void Destroy(Component& component) {
    component.GetEngine().Destroy(component);
}
void DestroyImmediate(GameObject& object) {
    object.GetEngine().DestroyImmediate(object);
}
void DestroyImmediate(Component& component) {
    component.GetEngine().DestroyImmediate(component);
}

}  // namespace Engine
