/*
 * Guards the state changes of a game object and passes their consequences to the engine. Attach
 * refuses a bad call before it changes anything, then stores the component, registers it and has
 * the engine wake it. Children are reached through the Transform, so ChildCount and ChildAt need
 * one attached first.
 */
#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "engine/core/Transform.h"

namespace Engine {

GameObject::GameObject(GameEngine& engine, Scene& scene, std::string name)
    : Object(std::move(name)), _engine(&engine), _scene(&scene) {}

GameObject::~GameObject() = default;

// Repeating the current value, or calling this on a destroyed object, does nothing, so the engine
// hears of real changes only.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroyed)
        return;
    _activeSelf = active;
    _engine->OnActiveChanged(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw InvalidOperationError(
            fmt::format("layer {} of '{}' is out of range: layers are 0 to 31", layer, Name()));
    _layer = layer;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint32_t classIndex,
                        std::uint8_t hooks) {
    if (_destroyed)
        throw InvalidOperationError(fmt::format(
            "AddComponent on destroyed object '{}': keep a Ref and test it first", Name()));
    Component& c = *component;
    const bool transform = classIndex == detail::ComponentClasses::IndexOf<Transform>();
    if (transform && _transform != nullptr)
        throw InvalidOperationError("a game object has exactly one Transform");
    c._gameObject = this;
    c._class = classIndex;
    c._hooks = hooks;
    // The object owns the component before the engine lists its raw pointer.
    _components.push_back(std::move(component));
    _engine->Register(c);
    // The Transform is registered like the others but skips OnComponentAttached.
    if (transform) {
        _transform = static_cast<Transform*>(&c);
        return;
    }
    _engine->OnComponentAttached(c);
}

bool GameObject::IsUsable(const Component& c) {
    return !c._destroyed;
}

std::size_t GameObject::ChildCount() const {
    return _transform->ChildCount();
}

GameObject& GameObject::ChildAt(std::size_t index) const {
    return _transform->GetChild(index).GetGameObject();
}

}  // namespace Engine
