/*
 * Stores game objects in per-scene slots and runs scene loads and unloads as queued requests.
 * LoadSceneAsync and UnloadSceneAsync only queue; ProcessPending, in a later frame, builds or
 * tears down the scenes and then completes the operations, whose state is shared with the copies
 * callers hold. The first loaded scene, made in the constructor, is never removed, so it can serve
 * as the fallback active scene.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"

namespace Engine {

// Defined here, where GameObject is a complete type, as deleting the owned objects requires.
Scene::~Scene() = default;

// Skips the empty slots left by Take. The result is a snapshot, so callers can destroy objects
// while walking it.
std::vector<GameObject*> Scene::RootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : _objects)
        if (object != nullptr && object->GetTransform().Parent() == nullptr)
            roots.push_back(object.get());
    return roots;
}

void Scene::Add(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    object->_sceneSlot = _objects.size();
    _objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
    const std::size_t slot = object._sceneSlot;
    // Refuses an object this scene does not hold at that slot, for example one already taken.
    if (slot >= _objects.size() || _objects[slot].get() != &object)
        return nullptr;
    std::unique_ptr<GameObject> taken = std::move(_objects[slot]);
    ++_gone;
    // With 40 slots the 21st departure closes the gaps (42 > 40) and leaves 19 objects. Each
    // survivor's slot number must move with it, or Take would no longer find it.
    if (_gone > 16 && 2 * _gone > _objects.size()) {
        std::size_t out = 0;
        for (auto& kept : _objects) {
            if (kept == nullptr)
                continue;
            kept->_sceneSlot = out;
            _objects[out++] = std::move(kept);
        }
        _objects.resize(out);
        _gone = 0;
    }
    return taken;
}

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (_state->done) {
        callback();
        return;
    }
    _state->callbacks.push_back(std::move(callback));
}

SceneManager::SceneManager(GameEngine& engine) : _engine(engine) {
    // Scene's constructor is private, so make_unique could not call it.
    _loaded.push_back(std::unique_ptr<Scene>(new Scene("Main")));
    _loaded.back()->_loaded = true;
    _active = _loaded.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    for (Registered& r : _registered) {
        if (r.name == name) {
            r.builder = std::move(builder);
            return;
        }
    }
    _registered.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return std::any_of(_registered.begin(), _registered.end(),
                       [&](const Registered& r) { return r.name == name; });
}

Scene& SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= SceneCount())
        throw InvalidOperationError("GetSceneAt: index out of range; check SceneCount()");
    return *_loaded[static_cast<std::size_t>(index)];
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : _loaded)
        if (scene->Name() == name)
            return scene.get();
    return nullptr;
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name,
                                            std::function<void(Scene&)> wire) {
    AsyncOperation operation;
    if (!IsRegistered(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build",
                   name);
        return operation;
    }
    _pending.push_back(
        {true, std::string(name), std::move(wire), operation, _engine.GetTime().FrameCount()});
    return operation;
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) {
    AsyncOperation operation;
    Scene* scene = GetSceneByName(name);
    if (scene == nullptr || scene == _loaded.front().get()) {
        Log::Error("Scene '{}' is not loaded as an unloadable scene", name);
        return operation;
    }
    _pending.push_back({false, std::string(name), {}, operation, _engine.GetTime().FrameCount()});
    return operation;
}

void SceneManager::Complete(AsyncOperation& operation) {
    operation._state->done = true;
    // Done is already set and the list moved out, so a callback that calls OnCompleted on the same
    // operation has its new callback run at once, without altering the list being walked.
    auto callbacks = std::move(operation._state->callbacks);
    for (auto& callback : callbacks)
        callback();
}

void SceneManager::ProcessPending() {
    const std::int64_t frame = _engine.GetTime().FrameCount();
    std::vector<Pending> due;
    std::vector<Pending> later;
    // A request from frame 10 is kept during frame 10 and is due in frame 11. Splitting first lets
    // requests made by builders or callbacks below join _pending, not the list being walked.
    for (Pending& p : _pending)
        (p.requestedFrame < frame ? due : later).push_back(std::move(p));
    _pending = std::move(later);

    for (Pending& p : due) {
        if (p.load) {
            auto it = std::find_if(_registered.begin(), _registered.end(),
                                   [&](const Registered& r) { return r.name == p.name; });
            _loaded.push_back(std::unique_ptr<Scene>(new Scene(p.name)));
            Scene& scene = *_loaded.back();
            _engine.BuildScene(scene, it->builder, p.wire);
            scene._loaded = true;
        } else if (Scene* scene = GetSceneByName(p.name)) {
            // The objects go while their scene still exists, and _active moves off it before the
            // erase so that it does not dangle. If no scene of that name is left, the request only
            // completes.
            for (GameObject* root : scene->RootGameObjects())
                _engine.DestroyImmediate(*root);
            if (_active == scene)
                _active = _loaded.front().get();
            _loaded.erase(std::find_if(_loaded.begin(), _loaded.end(),
                                       [&](const auto& s) { return s.get() == scene; }));
        }
        Complete(p.operation);
    }
}

Scene& SceneManager::PersistentScene() {
    if (!_persistent) {
        _persistent.reset(new Scene("DontDestroyOnLoad"));
        _persistent->_loaded = true;
    }
    return *_persistent;
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& s : _loaded)
        scenes.push_back(s.get());
    if (_persistent)
        scenes.push_back(_persistent.get());
    return scenes;
}

void SceneManager::UnloadAll() {
    // Dropped requests never complete: their operations keep reading not done and their callbacks
    // do not run.
    _pending.clear();
    if (_persistent)
        for (GameObject* root : _persistent->RootGameObjects())
            _engine.DestroyImmediate(*root);
    // Newest scenes first, the main scene last.
    for (auto it = _loaded.rbegin(); it != _loaded.rend(); ++it)
        for (GameObject* root : (*it)->RootGameObjects())
            _engine.DestroyImmediate(*root);
}

}  // namespace Engine
