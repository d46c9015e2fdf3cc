#pragma once
// Delegate<void(Args...)>: a callable made of an owner and a method, or of a free function.
//
// Two delegates are equal when they name the same owner object and the same method (or the
// same free function): building a delegate again from `this` and a handler finds the one made
// before. "The same object" is the object, not its address: a delegate whose owner is Trackable
// carries the owner's lifetime token, and a new object made where a dead one lay has a token of
// its own, so its delegates never equal the dead one's. The token also makes the delegate do
// nothing once the owner is destroyed.
//
// Lambdas are accepted through Delegate::FromLambda; such a delegate equals only its own copies.
// TiedTo gives it an owner whose death silences it.
//
// Lists of delegates (CallbackList, the game's bus) hand out a Connection per registration and
// remove by it; see CallbackList.h.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Ref.h"

namespace Engine {

template <class Signature>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
public:
    Delegate() = default;

    template <class Owner>
    Delegate(Owner* owner, void (Owner::*method)(Args...)) {
        BindMember<Owner>(owner, method);
    }
    template <class Owner>
    Delegate(const Owner* owner, void (Owner::*method)(Args...) const) {
        BindMember<const Owner>(owner, method);
    }
    Delegate(void (*function)(Args...)) {
        if (function == nullptr)
            return;
        _owner = reinterpret_cast<void*>(function);
        _invoke = &InvokeFree;
    }

    template <class F>
    static Delegate FromLambda(F&& callable) {
        Delegate d;
        auto shared = std::make_shared<std::function<void(Args...)>>(std::forward<F>(callable));
        d._owner = shared.get();
        d._lambda = std::move(shared);
        d._invoke = &InvokeLambda;
        return d;
    }

    // Ties a lambda delegate to an owner's lifetime: it does nothing once the owner is gone.
    Delegate& TiedTo(const Trackable& owner) {
        _token = owner.Token();
        return *this;
    }

    bool IsEmpty() const { return _invoke == nullptr; }
    explicit operator bool() const { return _invoke != nullptr; }
    // False once a tracked owner has been destroyed.
    bool IsOwnerAlive() const { return _token.IsEmpty() || _token.IsAlive(); }

    // Calls the target unless the delegate is empty or its owner is dead. Once the target runs
    // the delegate is not touched again, so a list may move its entries (a handler adding to
    // it) while one of them runs.
    void operator()(Args... args) const { TryCall(std::forward<Args>(args)...); }
    // The same, telling a dead owner (false) from a call made or an empty delegate (true).
    bool TryCall(Args... args) const {
        if (!IsOwnerAlive())
            return false;
        if (_invoke != nullptr)
            _invoke(*this, std::forward<Args>(args)...);
        return true;
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a._invoke == b._invoke && a._owner == b._owner && a._method == b._method &&
               a._token.IsSameLifeAs(b._token);
    }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    using Invoker = void (*)(const Delegate&, Args...);

    template <class Owner, class Method>
    void BindMember(Owner* owner, Method method) {
        static_assert(sizeof(Method) <= sizeof(MethodBytes), "member pointer too large");
        if (owner == nullptr || method == nullptr)
            return;
        _owner = const_cast<void*>(static_cast<const void*>(owner));
        std::memcpy(_method.data(), &method, sizeof(Method));
        _invoke = &InvokeMember<Owner, Method>;
        if constexpr (std::is_base_of_v<Trackable, std::remove_const_t<Owner>>)
            _token = static_cast<const Trackable*>(owner)->Token();
    }

    template <class Owner, class Method>
    static void InvokeMember(const Delegate& self, Args... args) {
        Method method;
        std::memcpy(&method, self._method.data(), sizeof(Method));
        (static_cast<Owner*>(self._owner)->*method)(std::forward<Args>(args)...);
    }
    static void InvokeFree(const Delegate& self, Args... args) {
        reinterpret_cast<void (*)(Args...)>(self._owner)(std::forward<Args>(args)...);
    }
    static void InvokeLambda(const Delegate& self, Args... args) {
        (*self._lambda)(std::forward<Args>(args)...);
    }

    void* _owner = nullptr;
    MethodBytes _method{};
    Invoker _invoke = nullptr;
    LifeToken _token;
    std::shared_ptr<std::function<void(Args...)>> _lambda;
};

}  // namespace Engine
