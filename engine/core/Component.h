#pragma once
// Component: a piece of behaviour owned by one GameObject.
//
// Lifecycle, as the engine delivers it (every hook is called through one guard that logs an
// exception with the object and hook names and goes on with the next component):
//   Awake      once, when its object is first active in hierarchy (also while the component
//              itself is disabled: it is the creation step);
//   OnEnable   each time it becomes enabled while its object is active in hierarchy, after
//              Awake the first time;
//   Start      once, before its first Update (or FixedUpdate), and only while enabled;
//   Update / FixedUpdate / LateUpdate   while enabled and active;
//   OnDisable  on the way back (disabled, object deactivated, or about to be destroyed);
//   OnDestroy  when destroyed, if Awake ran.
// Components are made with GameObject::AddComponent and destroyed with Destroy or
// DestroyImmediate; their memory is owned by the engine.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "engine/core/ComponentClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routines.h"

namespace Engine {

class Collider;
class GameEngine;
class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Components of one size are laid side by side in order of creation
    // (detail/ComponentMemory.h), so that a pass over many reads memory in order.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* memory, std::size_t size);
    static void operator delete(void* memory, std::size_t, std::align_val_t alignment) {
        // Unsized: clang has sized deallocation off unless asked for it.
        ::operator delete(memory, alignment);
    }

    const std::string& Name() const override;
    void SetName(std::string name) override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    GameEngine& GetEngine() const;

    bool Enabled() const { return _enabled; }
    // Switching a component delivers OnEnable / OnDisable at once when its object is active.
    void SetEnabled(bool enabled);
    // True between the delivery of OnEnable and that of OnDisable.
    bool IsActiveAndEnabled() const { return _live; }

    template <class T>
    T* GetComponent() const;

    // A waiting routine owned by this component: `action` runs once `delay` seconds of scaled
    // game time have passed, at the earliest in the next frame. It is dropped without running
    // when this component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(float delay, std::function<void()> action);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Hooks. The defaults do nothing.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameEngine;
    friend class GameObject;
    friend struct detail::ComponentClasses;

    GameObject* _gameObject = nullptr;
    // Set when it is added: its exact class, the hooks that class overrides, its place in the
    // order of creation, and its slots in the engine's list of its class and in the lists of
    // the passes it takes part in.
    std::uint32_t _class = 0;
    std::uint8_t _hooks = 0;
    std::uint64_t _serial = 0;
    std::uint32_t _classSlot = 0;
    std::array<std::uint32_t, 4> _passSlots{};
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;
    bool _startQueued = false;
    bool _destroyed = false;
    bool _destroyQueued = false;
};

}  // namespace Engine

namespace Engine {

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

template <class T>
bool detail::ComponentClasses::Is(const Component& component) {
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        return component._class == IndexOf<T>();
    } else {
        // By class index: 0 not asked yet, 1 a T, -1 not one. A class's answer never changes.
        static std::vector<std::int8_t> known;
        const std::uint32_t index = component._class;
        if (index < known.size() && known[index] != 0)
            return known[index] > 0;
        const bool is = dynamic_cast<const T*>(&component) != nullptr;
        if (index >= known.size())
            known.resize(index + 1, 0);
        known[index] = is ? 1 : -1;
        return is;
    }
}

}  // namespace Engine
