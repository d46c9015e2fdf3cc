/*
 * Creates, wakes, updates and destroys game objects, and runs the frame that calls their
 * components' hooks. Each component sits in one list for its class and one for each frame pass
 * whose hook it overrides; the passes walk those lists by index. Creation under suspension delays
 * all hooks until a whole tree exists, then wakes it from the root down. Destruction nulls list
 * entries and parks memory in _graveyard, so that hooks still running keep valid objects; the end
 * of Step frees the memory and closes the gaps.
 */
#include "engine/core/GameEngine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeId.h"
#include "engine/store/KeyValueStore.h"

namespace Engine {

namespace {
// The one engine alive: set by the constructor, cleared at the end of the destructor.
GameEngine* g_current = nullptr;

// The hook of each pass of the frame loop (GameEngine::Pass order).
std::uint8_t PassHook(int pass) {
    // TriggerEnterHook has no entry because no pass of the frame loop walks it.
    constexpr std::uint8_t hooks[] = {detail::FixedUpdateHook, detail::UpdateHook,
                                      detail::LateUpdateHook, detail::ApplicationQuitHook};
    return hooks[pass];
}

bool IsTransform(const Component& component) {
    return detail::ComponentClasses::Is<Transform>(component);
}

// Destruction requested from OnDestroy hooks is handled in further rounds; this bounds a chain
// of objects that keep destroying each other.
constexpr int kMaxDestroyRounds = 64;
}  // namespace

GameEngine::GameEngine(EngineOptions options)
    : _options(std::move(options)), _routines(_time), _random(_options.seed) {
    // Throwing before g_current is touched leaves the first engine current, since a constructor
    // that throws does not run its destructor.
    if (g_current != nullptr)
        throw InvalidOperationError(
            "a GameEngine already exists: destroy it before making another");
    // From here Current() answers, also for code that runs while the services below are being
    // made.
    g_current = this;
    _time._fixedDeltaTime = _options.fixedDeltaTime;
    _resources = std::make_unique<ResourceStore>(_options.contentDir);
    _scenes = std::make_unique<SceneManager>(*this);
    _store = std::make_unique<MemoryKeyValueStore>();
}

void GameEngine::SetStore(std::unique_ptr<KeyValueStore> store) {
    // Refusing null keeps _store usable at all times between construction and destruction.
    if (!store)
        throw InvalidOperationError("SetStore: give a store (MemoryKeyValueStore for none)");
    _store = std::move(store);
}

GameEngine::~GameEngine() {
    // Objects go first, including those parked in _graveyard, while modules, resources and the
    // store still exist. g_current is cleared last so that destructors on the way can still call
    // Current().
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

// Runs one hook and logs a std::exception instead of letting it end the frame, so the other
// components still get their turn. The component is read after the hook, which works even if it
// destroyed itself, because _graveyard still holds its memory.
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
    // The scene takes ownership before the Transform is added, so the object already has its place
    // when its first component is attached.
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, scene, std::move(name)));
    GameObject& object = *owned;
    scene.Add(std::move(owned));
    object.AddComponent<Transform>();
    return object;
}

GameObject& GameEngine::CreateGameObject(std::string name, Transform* parent) {
    if (parent == nullptr) {
        // While a scene is being built, new roots go to that scene rather than the active one, and
        // are noted so that BuildScene can wake them. Objects made with a parent are not noted:
        // the walk from their root reaches them.
        Scene& scene = _buildingScene != nullptr ? *_buildingScene : _scenes->GetActiveScene();
        GameObject& object = CreateGameObjectIn(scene, std::move(name));
        if (_buildingScene != nullptr)
            _sceneBuildRoots.emplace_back(object);
        return object;
    }
    GameObject& object = CreateGameObjectIn(parent->GetGameObject().GetScene(), std::move(name));
    object._transform->AttachTo(*parent);
    // The flag is copied from the parent, so a child made under an inactive object starts inactive
    // and gets no Awake until the parent is activated.
    object._activeInHierarchy = parent->GetGameObject().ActiveInHierarchy();
    return object;
}

GameObject& GameEngine::Instantiate(const ObjectTemplate& objectTemplate,
                                    const InstantiateParams& params) {
    if (!objectTemplate)
        throw InvalidOperationError("Instantiate: the template '" + objectTemplate.name +
                                    "' has no builder");
    // A counter rather than a flag, so that a builder may call Instantiate itself: the inner call
    // finds the lifecycle still suspended and leaves the waking to the outermost one.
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
        // No component of this tree has been awoken, so DestroyTree calls neither OnDisable nor
        // OnDestroy on it. The root is empty when CreateGameObject itself threw.
        if (root)
            DestroyImmediate(*root);
        throw;
    }
    --_suspendLifecycle;
    if (!LifecycleSuspended() && root)
        ActivateTree(*root);
    // The builder, the wiring or an Awake hook may have destroyed the root; the function returns a
    // reference, so it has nothing valid to give back.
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
    // The previous scene is put back afterwards, so that objects made later in an enclosing build
    // go to the right scene.
    Scene* previous = _buildingScene;
    _buildingScene = &scene;
    ++_suspendLifecycle;
    try {
        builder(scene);
        if (wire)
            wire(scene);
    } catch (const std::exception& error) {
        // A failed build is logged, not passed on: what the builder made before the exception
        // stays in the scene and is woken like the rest.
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
    // The order is fixed before any hook runs, since hooks may change the hierarchy. Parents come
    // before children and siblings keep their order: with A holding B and C, and B holding D, the
    // order is A, B, D, C. An inactive object hides its whole subtree.
    std::vector<Ref<GameObject>> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (!object->ActiveInHierarchy())
            continue;
        order.emplace_back(object);
        const auto& children = object->GetTransform().Children();
        // Children are pushed last to first because the stack returns the latest push first.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
    for (auto& object : order)
        if (object && object->ActiveInHierarchy())
            DeliverActivation(*object);
}

// ---- lifecycle delivery ------------------------------------------------------------------

void GameEngine::Register(Component& component) {
    // Serials grow in order of registration and are not reused.
    component._serial = _nextSerial++;
    // Class indices are given out engine-wide, so a new one may lie beyond the end: index 5 with
    // three lists present grows the table to six.
    if (component._class >= _byClass.size())
        _byClass.resize(component._class + 1);
    std::vector<Component*>& list = _byClass[component._class].components;
    component._classSlot = static_cast<std::uint32_t>(list.size());
    list.push_back(&component);
    for (int pass = 0; pass < kPasses; ++pass) {
        if ((component._hooks & PassHook(pass)) == 0)
            continue;
        ComponentList& walked = _passes[static_cast<std::size_t>(pass)];
        // The slot lets SyncReady and Unregister find the entry without a search. CompactLists has
        // to rewrite it whenever the entry moves.
        component._passSlots[static_cast<std::size_t>(pass)] =
            static_cast<std::uint32_t>(walked.components.size());
        walked.components.push_back(&component);
        // One ready byte per entry keeps both vectors the same length. It starts at 0 because the
        // component is neither enabled nor started yet; the class lists leave theirs empty.
        walked.ready.push_back(0);
    }
}

// Copies the component's state into its pass lists, so that RunPass can skip an entry without
// touching the component. It has to be called after each change of _live or _started, or hooks
// would run for a disabled component or be missed for an enabled one.
void GameEngine::SyncReady(Component& component) {
    const std::uint8_t ready = component._live && component._started ? 1 : 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        if ((component._hooks & PassHook(pass)) == 0)
            continue;
        ComponentList& list = _passes[static_cast<std::size_t>(pass)];
        const std::uint32_t slot = component._passSlots[static_cast<std::size_t>(pass)];
        // A component already unregistered no longer matches its slot, so nothing is written over
        // another entry.
        if (slot < list.components.size() && list.components[slot] == &component)
            list.ready[slot] = ready;
    }
}

void GameEngine::Unregister(Component& component) {
    const auto drop = [&](ComponentList& list, std::uint32_t slot) {
        if (slot < list.components.size() && list.components[slot] == &component) {
            // The entry is nulled, not erased: a pass may be walking this list by index, and
            // erasing would shift the entries after it and make their slots wrong.
            list.components[slot] = nullptr;
            if (!list.ready.empty())
                list.ready[slot] = 0;
            ++list.dead;
            _listsHaveDead = true;
        }
    };
    if (component._class < _byClass.size())
        drop(_byClass[component._class], component._classSlot);
    for (int pass = 0; pass < kPasses; ++pass)
        if ((component._hooks & PassHook(pass)) != 0)
            drop(_passes[static_cast<std::size_t>(pass)],
                 component._passSlots[static_cast<std::size_t>(pass)]);
}

// An object waiting in the destroy queue is still found until the end of the frame, since only
// _destroyed is checked here.
bool GameEngine::Findable(const Component* component, bool includeInactive) {
    return component != nullptr && !component->_destroyed &&
           (includeInactive || component->GetGameObject().ActiveInHierarchy());
}

void GameEngine::OnComponentAttached(Component& component) {
    GameObject& object = component.GetGameObject();
    // Hooks skipped here are not lost: the component stays unawoken and gets them when its object
    // is activated.
    if (LifecycleSuspended() || !object.ActiveInHierarchy())
        return;
    Ref<Component> alive(component);
    // Set before the call, so that an activation coming from inside Awake does not run Awake a
    // second time.
    component._awoken = true;
    Guarded(component, "Awake", [&] { component.Awake(); });
    if (alive)
        DeliverEnable(component);
}

void GameEngine::OnComponentEnabledChanged(Component& component) {
    // Before Awake there is nothing to announce; the enabled flag is simply read when the
    // component wakes.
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
    // The flags of the whole subtree are settled before the first hook runs, so hooks see a
    // consistent hierarchy. They are updated even while the lifecycle is suspended; only the hooks
    // are left out.
    CollectHierarchyChanges(object, parentActive, changed);
    if (LifecycleSuspended())
        return;
    for (auto& ref : changed) {
        if (!ref || ref->_destroyed)
            continue;
        // The current state is read again because an earlier hook may have switched this object
        // back.
        if (ref->ActiveInHierarchy())
            DeliverActivation(*ref);
        else
            DeliverDeactivation(*ref);
    }
}

void GameEngine::CollectHierarchyChanges(GameObject& object, bool parentActive,
                                         std::vector<Ref<GameObject>>& changed) {
    // An object is active when its own flag and all its ancestors' are set. Turning a parent off
    // therefore reports a child whose own flag is on, but not one that was already off itself.
    const bool now = parentActive && object._activeSelf;
    if (now != object._activeInHierarchy) {
        object._activeInHierarchy = now;
        changed.emplace_back(object);
    }
    for (Transform* child : object.GetTransform().Children())
        CollectHierarchyChanges(child->GetGameObject(), now, changed);
}

void GameEngine::DeliverActivation(GameObject& object) {
    // Works on a copy, as hooks may add or remove components. Each component gets Awake and then
    // OnEnable before the next one gets Awake; a disabled component gets Awake only.
    std::vector<Ref<Component>> components;
    for (const auto& c : object._components)
        if (!IsTransform(*c))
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
        // A hook that reactivates the object ends the round: the components not yet reached are
        // still live and need no new OnEnable.
        if (object.ActiveInHierarchy())
            return;
        if (ref)
            DeliverDisable(*ref);
    }
}

void GameEngine::DeliverEnable(Component& component) {
    // All paths to OnEnable pass this check, and _live makes the calls alternate with OnDisable: a
    // second enable without a disable between them does nothing.
    if (component._live || component._destroyed || !component._enabled || !component._awoken)
        return;
    GameObject& object = component.GetGameObject();
    if (object._destroyed || !object.ActiveInHierarchy())
        return;
    // The state is set before the hook, so a component that disables itself inside OnEnable gets
    // its OnDisable at once.
    component._live = true;
    SyncReady(component);
    QueueStart(component);
    Guarded(component, "OnEnable", [&] { component.OnEnable(); });
}

void GameEngine::DeliverDisable(Component& component) {
    if (!component._live)
        return;
    // _started is kept, so a component enabled again rejoins its passes at once and does not get a
    // second Start.
    component._live = false;
    SyncReady(component);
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
        // Starts queued by the hooks below land in the emptied vector and run in the next turn of
        // the loop, still within this call.
        batch.swap(_pendingStart);
        for (auto& ref : batch) {
            if (!ref)
                continue;
            Component& component = *ref;
            component._startQueued = false;
            // A component disabled before its turn loses its place in the queue; since
            // _startQueued is already cleared, the next enable queues it again.
            if (component._started || !component._live)
                continue;
            // Set before the call, so a Start that throws is not repeated and the component still
            // joins its passes.
            component._started = true;
            SyncReady(component);
            Guarded(component, "Start", [&] { component.Start(); });
        }
    }
}

// ---- destruction -------------------------------------------------------------------------

void GameEngine::Destroy(GameObject& object) {
    // Repeated requests are dropped. The object keeps running its hooks until
    // ProcessEndOfFrameDestruction, after the LateUpdate pass.
    if (object._destroyed || object._destroyQueued)
        return;
    object._destroyQueued = true;
    _destroyQueue.emplace_back(static_cast<Object*>(&object));
}

void GameEngine::Destroy(Component& component) {
    if (IsTransform(component))
        throw InvalidOperationError("a Transform cannot be destroyed: destroy its game object");
    if (component._destroyed || component._destroyQueued)
        return;
    component._destroyQueued = true;
    _destroyQueue.emplace_back(static_cast<Object*>(&component));
}

void GameEngine::DestroyImmediate(GameObject& object) {
    if (object._destroyed)
        return;
    // Set first, so that a hook destroying the same object again returns at once.
    object._destroyed = true;
    DestroyTree(object);
}

void GameEngine::DestroyTree(GameObject& object) {
    // Children first, each completely, then this object's own components.
    Transform& transform = object.GetTransform();
    // The count is read anew each turn because hooks may move children. The loop ends because each
    // child leaves the parent, either in ReleaseObject or below.
    while (transform.ChildCount() > 0) {
        GameObject& child = transform.GetChild(transform.ChildCount() - 1).GetGameObject();
        if (!child._destroyed) {
            child._destroyed = true;
            DestroyTree(child);
        } else {
            // The child's own destruction is already under way, for instance when one of its hooks
            // destroyed this parent. It is only detached here, and the outer call finishes it.
            child._transform->DetachFromParent();
        }
    }
    _routines.StopAllOn(object);
    std::vector<Component*> components;
    for (const auto& c : object._components)
        components.push_back(c.get());
    // All components are disabled before the first OnDestroy. The raw pointers stay valid because
    // a component destroyed on its own meanwhile moves to _graveyard.
    for (Component* c : components)
        DeliverDisable(*c);
    for (Component* c : components) {
        if (c->_destroyed)
            continue;
        c->_destroyed = true;
        if (c->_awoken)
            Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    // Modules are told while the object still has its components and its place in the hierarchy;
    // ReleaseObject takes both away.
    for (auto& module : _modules)
        module->OnGameObjectDestroyed(object);
    ReleaseObject(object);
}

void GameEngine::DestroyImmediate(Component& component) {
    if (IsTransform(component))
        throw InvalidOperationError("a Transform cannot be destroyed: destroy its game object");
    if (component._destroyed)
        return;
    component._destroyed = true;
    DeliverDisable(component);
    if (component._awoken)
        Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    _routines.StopAll(component);
    Unregister(component);
    component.MarkObjectDestroyed();
    auto& owned = component.GetGameObject()._components;
    auto it = std::find_if(owned.begin(), owned.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != owned.end()) {
        // The component may be destroying itself from one of its own hooks, so its memory has to
        // last until that hook has returned.
        _graveyard.push_back(std::move(*it));
        owned.erase(it);
    }
}

void GameEngine::ReleaseObject(GameObject& object) {
    for (const auto& c : object._components) {
        Unregister(*c);
        c->MarkObjectDestroyed();
    }
    object._transform->DetachFromParent();
    object.MarkObjectDestroyed();
    if (std::unique_ptr<GameObject> owned = object._scene->Take(object))
        _graveyard.push_back(std::move(owned));
}

void GameEngine::MoveToScene(GameObject& object, Scene& scene) {
    if (&object.GetScene() != &scene) {
        // Ownership and the scene pointer change together, because ReleaseObject later asks the
        // object's _scene to give it up.
        if (std::unique_ptr<GameObject> owned = object._scene->Take(object))
            scene.Add(std::move(owned));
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
        // Requests made by OnDestroy hooks go to the emptied queue and form the next round. What
        // remains after the last round waits for the next frame.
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
    // Freed and compacted only here, when the passes are over and no loop is walking the lists.
    _graveyard.clear();
    CompactLists();
}

void GameEngine::CompactLists() {
    if (!_listsHaveDead)
        return;
    _listsHaveDead = false;
    // Closes gaps while keeping the order: A, null, B becomes A, B, and B's slot goes from 2 to 1.
    // slotOf picks which slot field belongs to the list.
    const auto compact = [](ComponentList& list, auto&& slotOf) {
        if (list.dead == 0)
            return;
        const bool ready = !list.ready.empty();
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.components.size(); ++i) {
            Component* c = list.components[i];
            if (c == nullptr)
                continue;
            slotOf(*c) = static_cast<std::uint32_t>(out);
            if (ready)
                list.ready[out] = list.ready[i];
            list.components[out++] = c;
        }
        list.components.resize(out);
        if (ready)
            list.ready.resize(out);
        list.dead = 0;
    };
    for (ComponentList& list : _byClass)
        compact(list, [](Component& c) -> std::uint32_t& { return c._classSlot; });
    for (std::size_t pass = 0; pass < _passes.size(); ++pass)
        compact(_passes[pass],
                [pass](Component& c) -> std::uint32_t& { return c._passSlots[pass]; });
}

// ---- the frame loop ----------------------------------------------------------------------

float GameEngine::NextFrameTime() {
    float dt;
    // Scripted times come first, then the fixed frame time, then the clock. Step raises
    // _frameCount after this call, so the first frame uses entry 0.
    if (static_cast<std::size_t>(_time._frameCount) < _options.frameTimes.size()) {
        dt = _options.frameTimes[static_cast<std::size_t>(_time._frameCount)];
    } else if (_options.fixedFrameTime) {
        dt = *_options.fixedFrameTime;
    } else {
        const auto now = std::chrono::steady_clock::now();
        dt = _firstFrame ? 1.0f / 60.0f : std::chrono::duration<float>(now - _lastFrame).count();
        _lastFrame = now;
    }
    _firstFrame = false;
    // Limits every source: with a maximum of 0.1, a stall of 0.5 seconds counts as 0.1, which also
    // limits the fixed steps that follow it.
    return std::clamp(dt, 0.0f, _options.maximumDeltaTime);
}

constexpr std::size_t kPassPrefetch = 16;

template <GameEngine::Pass P>
void GameEngine::RunPass() {
    // Components added during the pass join the next one; destroyed ones are nulled in place.
    // The lists are read by index: an addition may move them.
    ComponentList& list = _passes[static_cast<std::size_t>(P)];
    const std::size_t count = list.components.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Components lie apart on the heap: fetching one a few calls ahead hides the wait for
        // its first line (the virtual table's pointer), which is most of an empty hook's cost.
        if (i + kPassPrefetch < count)
            __builtin_prefetch(list.components[i + kPassPrefetch]);
        // This also skips destroyed components: Unregister clears the byte when it nulls the
        // pointer, so the pointer read below is not null.
        if (list.ready[i] == 0)
            continue;
        Component* c = list.components[i];
        if constexpr (P == Pass::Fixed)
            Guarded(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
        else if constexpr (P == Pass::Frame)
            Guarded(*c, "Update", [c] { c->Update(); });
        else if constexpr (P == Pass::Late)
            Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
    }
}

void GameEngine::Step() {
    const float dt = NextFrameTime();
    ++_time._frameCount;
    _time._unscaledDeltaTime = dt;
    // While paused this is 0, so no fixed time builds up, but Update still runs and unscaled time
    // goes on. Otherwise a dt of 0.02 at scales 0.5 and 1 gives 0.01.
    _time._deltaTime = _time._paused ? 0.0f : dt * _time._timeScale * _time._effectScale;
    _time._time += _time._deltaTime;
    _time._unscaledTime += dt;

    _scenes->ProcessPending();
    for (auto& module : _modules)
        module->PollInput();
    // Components enabled since the last starts get Start here, before their first FixedUpdate or
    // Update.
    RunPendingStarts();

    const double fixed = _time._fixedDeltaTime;
    _fixedAccumulator += _time._deltaTime;
    // With a fixed step of 0.02 and a delta of 0.05, two steps run and about 0.01 carries over.
    // The small tolerance keeps rounding from delaying a step that is due; the test for a positive
    // step prevents an endless loop.
    while (fixed > 0.0 && _fixedAccumulator + 1e-9 >= fixed) {
        _fixedAccumulator -= fixed;
        _time._inFixedStep = true;
        RunPass<Pass::Fixed>();
        for (auto& module : _modules)
            module->FixedStepTweens(static_cast<float>(fixed));
        // Separate loops let every module finish one phase before any begins the next, so contacts
        // are delivered after all simulation.
        for (auto& module : _modules)
            module->Simulate(static_cast<float>(fixed));
        for (auto& module : _modules)
            module->DeliverContacts();
        _time._inFixedStep = false;
        RunPendingStarts();
    }

    RunPass<Pass::Frame>();
    _routines.Poll();
    for (auto& module : _modules)
        module->FrameTweens(_time._deltaTime);
    RunPass<Pass::Late>();
    // Runs before Render, so objects destroyed during this frame are gone when the modules draw.
    ProcessEndOfFrameDestruction();
    for (auto& module : _modules)
        module->Render();
}

int GameEngine::Run(int frames) {
    int run = 0;
    // A quit requested during a frame lets that frame finish; the result counts the frames
    // actually run.
    while (run < frames && !_quitRequested) {
        Step();
        ++run;
    }
    return run;
}

void GameEngine::Quit() {
    if (_quitDelivered)
        return;
    // Set before the hooks, so an OnApplicationQuit that calls Quit again returns at once.
    _quitDelivered = true;
    _quitRequested = true;
    const std::vector<Component*>& list = _passes[static_cast<std::size_t>(Pass::Quit)].components;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Unlike RunPass this asks only for _live, so an enabled component whose Start has not run
        // yet is told too. Entries are null when an earlier hook destroyed them.
        if (c == nullptr || !c->_live)
            continue;
        Guarded(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

// The free functions use the engine the object belongs to, so callers need not have one at hand.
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
