#pragma once
// What the engine knows of a component's class without asking the C++ runtime each time: a
// small index per class (given when the class is first met), the frame hooks the class
// overrides (decided when GameObject::AddComponent<T> is compiled), and whether a component is
// of a class asked for (a comparison for a final class; for others, one dynamic_cast per class
// met, remembered). Components are only ever made by AddComponent<T>, so the index a component
// carries is that of its exact class.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace Engine {

class Collider;
class Component;

namespace detail {

// The hooks a class overrides, as bits.
enum Hook : std::uint8_t {
    FixedUpdateHook = 1,
    UpdateHook = 2,
    LateUpdateHook = 4,
    ApplicationQuitHook = 8,
    TriggerEnterHook = 16,
};

struct ComponentClasses {
    // A number for class T, the same for the whole run; the first class met gets 0.
    template <class T>
    static std::uint32_t IndexOf() {
        static const std::uint32_t index = Next();
        return index;
    }

    // The hooks T overrides. `&T::Update` names Component::Update exactly when no class from
    // Component down to T overrides it; an override that cannot be named from here (protected
    // or private) counts as one.
    template <class T>
    static constexpr std::uint8_t HooksOf() {
        return (InheritsFixedUpdate<T>() ? 0 : FixedUpdateHook) |
               (InheritsUpdate<T>() ? 0 : UpdateHook) |
               (InheritsLateUpdate<T>() ? 0 : LateUpdateHook) |
               (InheritsOnApplicationQuit<T>() ? 0 : ApplicationQuitHook) |
               (InheritsOnTriggerEnter<T>() ? 0 : TriggerEnterHook);
    }

    // Whether `component` is a T: of class T or of a class derived from it.
    template <class T>
    static bool Is(const Component& component);

    // `component` as a T, once Is<T> said it is one.
    template <class T>
    static T* Cast(Component* component) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(component);
        else
            return dynamic_cast<T*>(component);
    }

    static std::uint32_t IndexOfComponent(const Component& component);
    static std::uint8_t HooksOfComponent(const Component& component);

private:
    static std::uint32_t Next();

    template <class T>
    static constexpr bool InheritsFixedUpdate() {
        if constexpr (requires { &T::FixedUpdate; })
            return std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        else
            return false;
    }
    template <class T>
    static constexpr bool InheritsUpdate() {
        if constexpr (requires { &T::Update; })
            return std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else
            return false;
    }
    template <class T>
    static constexpr bool InheritsLateUpdate() {
        if constexpr (requires { &T::LateUpdate; })
            return std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        else
            return false;
    }
    template <class T>
    static constexpr bool InheritsOnApplicationQuit() {
        if constexpr (requires { &T::OnApplicationQuit; })
            return std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>;
        else
            return false;
    }
    template <class T>
    static constexpr bool InheritsOnTriggerEnter() {
        if constexpr (requires { &T::OnTriggerEnter; })
            return std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>;
        else
            return false;
    }
};

}  // namespace detail
}  // namespace Engine
