#pragma once
// Lifetimes and weak references.
//
// Every object that others may keep across calls derives from Trackable, which owns a lifetime
// token. The token reads "alive" until the object is destroyed; destruction of an engine Object
// (Destroy at the end of the frame, DestroyImmediate at once) or the end of a plain Trackable's
// life flips it. A Ref<T> holds the token with the pointer, so `!ref` is exactly "its object no
// longer exists" and a dead target is never touched.

#include <memory>
#include <type_traits>

#include "engine/core/Errors.h"

namespace Engine {

namespace detail {
struct LifeState {
    bool alive = true;
};
}  // namespace detail

// A shared view of an object's lifetime; cheap to copy, never keeps the object itself alive.
class LifeToken {
public:
    LifeToken() = default;
    explicit LifeToken(std::shared_ptr<const detail::LifeState> state) : _state(std::move(state)) {}

    bool IsAlive() const { return _state != nullptr && _state->alive; }
    bool IsEmpty() const { return _state == nullptr; }
    // True for two tokens of the same object (or two empty ones): an address may be reused by a
    // new object, a lifetime never is.
    bool IsSameLifeAs(const LifeToken& other) const { return _state == other._state; }

private:
    std::shared_ptr<const detail::LifeState> _state;
};

class Trackable {
public:
    Trackable() : _life(std::make_shared<detail::LifeState>()) {}
    // A copy is a new object with a lifetime of its own.
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() { _life->alive = false; }

    LifeToken Token() const { return LifeToken(_life); }
    bool IsAlive() const { return _life->alive; }

protected:
    // Marks the object dead before its memory goes, so references read empty from now on.
    void MarkDestroyed() { _life->alive = false; }

private:
    std::shared_ptr<detail::LifeState> _life;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target != nullptr)
            _token = static_cast<const Trackable*>(target)->Token();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _target(other.Raw()), _token(other.Token()) {}

    explicit operator bool() const { return _target != nullptr && _token.IsAlive(); }
    // The target, or nullptr once it is destroyed.
    T* Get() const { return *this ? _target : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // Two references are equal when they name the same target, alive or not.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(_target) == static_cast<const void*>(other.Raw());
    }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { *this = Ref(); }

    // The stored pointer even when dead: for identity only, never dereference it.
    T* Raw() const { return _target; }
    const LifeToken& Token() const { return _token; }

private:
    T& Checked() const {
        if (!*this)
            throw InvalidOperationError(
                "dereferenced a Ref whose object no longer exists: test the Ref before use");
        return *_target;
    }

    T* _target = nullptr;
    LifeToken _token;
};

}  // namespace Engine
