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

#include <functional>
#include <string>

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

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;
    bool _startQueued = false;
    bool _destroyed = false;
    bool _destroyQueued = false;
    std::size_t _behaviourIndex = 0;
};

}  // namespace Engine

namespace Engine {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
}  // namespace Engine
