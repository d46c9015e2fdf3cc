#pragma once
// Delegate<void(Args...)>: a callable made of an owner and a method, or of a free function.
//
// Two delegates are equal when they name the same owner and the same method (or the same free
// function), so building a delegate again from `this` and a handler finds the one registered
// before; that is how handlers are removed. A delegate whose owner is Trackable carries the
// owner's lifetime token and does nothing once the owner is destroyed.
//
// Lambdas are accepted for one-shot work (routines, tweens) through Delegate::FromLambda; such a
// delegate equals only its own copies, so never use one for anything that must be removed again.
//
// CallbackList<Args...>: an ordered multicast list of delegates with the same rules.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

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

    // Calls the target unless the delegate is empty or its owner is dead.
    void operator()(Args... args) const {
        if (_invoke == nullptr || !IsOwnerAlive())
            return;
        _invoke(*this, std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a._invoke == b._invoke && a._owner == b._owner && a._method == b._method;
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

// Ordered multicast of delegates, called in the order added. Invoking works on a snapshot, so
// handlers may add or remove handlers while it runs; Remove takes out the first equal entry.
template <class... Args>
class CallbackList {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler handler) { _handlers.push_back(std::move(handler)); }
    // Removes the earliest entry equal to `handler`; returns whether one was found.
    bool Remove(const Handler& handler) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (*it == handler) {
                _handlers.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { _handlers.clear(); }

    void Invoke(Args... args) const {
        if (_handlers.empty())
            return;
        const std::vector<Handler> snapshot = _handlers;
        for (const Handler& handler : snapshot)
            handler(args...);
    }

    std::size_t Count() const { return _handlers.size(); }
    bool IsEmpty() const { return _handlers.empty(); }
    bool Contains(const Handler& handler) const {
        for (const Handler& h : _handlers)
            if (h == handler)
                return true;
        return false;
    }

private:
    std::vector<Handler> _handlers;
};

}  // namespace Engine
