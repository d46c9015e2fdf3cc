#pragma once
// GameObject: a node of a scene. It owns its Transform and its components, has a name, a layer
// (0-31) and an active-self flag, and is active in hierarchy when it and all its parents are
// active. Its memory is owned by its scene (and, once destroyed, by the engine until the end of
// the frame), so raw pointers to it are valid within one call; keep a Ref across frames.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ComponentClasses.h"
#include "engine/core/Object.h"

namespace Engine {

class Component;
class GameEngine;
class Scene;
class Transform;

class GameObject final : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    GameEngine& GetEngine() const { return *_engine; }
    Scene& GetScene() const { return *_scene; }
    Transform& GetTransform() const { return *_transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activation and deactivation deliver the lifecycle hooks to this object and its children
    // at once; deactivation also stops the waiting routines of their components.
    void SetActive(bool active);

    int Layer() const { return _layer; }
    // Layers are 0 to 31; anything else is a programmer error.
    void SetLayer(int layer);

    // Adds a component made from `args`. On an object active in hierarchy its Awake and
    // OnEnable run before this returns (unless a template is being built, see Instantiate).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must be a Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), detail::ComponentClasses::IndexOf<T>(),
               detail::ComponentClasses::HooksOf<T>());
        return ref;
    }

    // The first live component of class T (or derived from it), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (IsUsable(*c) && detail::ComponentClasses::Is<T>(*c))
                return detail::ComponentClasses::Cast<T>(c.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components)
            if (IsUsable(*c) && detail::ComponentClasses::Is<T>(*c))
                found.push_back(detail::ComponentClasses::Cast<T>(c.get()));
        return found;
    }
    // Depth first, this object first; inactive objects only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // The game objects of the transform's children, in order.
    std::size_t ChildCount() const;
    GameObject& ChildAt(std::size_t index) const;

private:
    friend class GameEngine;
    friend class Scene;

    GameObject(GameEngine& engine, Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component, std::uint32_t classIndex, std::uint8_t hooks);
    static bool IsUsable(const Component& c);

    GameEngine* _engine;
    Scene* _scene;
    std::size_t _sceneSlot = 0;  // in its scene's list
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _destroyQueued = false;
};

}  // namespace Engine

namespace Engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy)
        return nullptr;
    if (T* own = GetComponent<T>())
        return own;
    for (std::size_t i = 0; i < ChildCount(); ++i)
        if (T* found = ChildAt(i).GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !_activeInHierarchy)
        return found;
    for (T* own : GetComponents<T>())
        found.push_back(own);
    for (std::size_t i = 0; i < ChildCount(); ++i)
        for (T* t : ChildAt(i).GetComponentsInChildren<T>(includeInactive))
            found.push_back(t);
    return found;
}

}  // namespace Engine
