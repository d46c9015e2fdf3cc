#pragma once
// Class identity: a value that names exactly one class. States are requested by it and stickman
// kinds travel as it; a derived class never compares equal to its base.

#include <cstddef>
#include <functional>
#include <string>
#include <typeinfo>

namespace Engine {

class TypeId {
public:
    constexpr TypeId() = default;

    // The dynamic class of an object (its most derived class).
    template <class T>
    static TypeId OfObject(const T& object) {
        return TypeId(&typeid(object));
    }

    bool IsEmpty() const { return _info == nullptr; }
    explicit operator bool() const { return _info != nullptr; }

    // The qualified C++ name with points between the parts, such as "Game.GameConfig".
    std::string FullName() const;
    // The class name without its namespaces, such as "GameConfig".
    std::string Name() const;

    friend bool operator==(const TypeId& a, const TypeId& b) {
        if (a._info == b._info)
            return true;
        return a._info != nullptr && b._info != nullptr && *a._info == *b._info;
    }
    friend bool operator<(const TypeId& a, const TypeId& b) {
        if (a._info == nullptr || b._info == nullptr)
            return a._info == nullptr && b._info != nullptr;
        return a._info->before(*b._info);
    }
    std::size_t Hash() const { return _info == nullptr ? 0 : _info->hash_code(); }

private:
    template <class T>
    friend TypeId TypeOf();
    explicit TypeId(const std::type_info* info) : _info(info) {}

    const std::type_info* _info = nullptr;
};

template <class T>
TypeId TypeOf() {
    return TypeId(&typeid(T));
}

}  // namespace Engine

template <>
struct std::hash<Engine::TypeId> {
    std::size_t operator()(const Engine::TypeId& id) const { return id.Hash(); }
};
