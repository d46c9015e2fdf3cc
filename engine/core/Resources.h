#pragma once
// Resources: the static face of the current engine's resource store, for code that has no
// object at hand (configuration accessors).

#include "engine/core/GameEngine.h"

namespace Engine {

class Resources {
public:
    template <class T>
    static std::vector<Ref<T>> LoadAll() {
        return GameEngine::Current().GetResources().LoadAll<T>();
    }
    template <class T>
    static Ref<T> Load(std::string_view name) {
        return GameEngine::Current().GetResources().Load<T>(name);
    }
};

}  // namespace Engine
