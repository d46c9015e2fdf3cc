#pragma once
// SingletonAsset<T>: lazy access to the one configuration asset of class T.
//
// The first call loads every asset of class T from the engine's resource store and keeps the
// first; no asset, or more than one, is reported on the error log. The cached asset lives as
// long as its engine, so a new engine (the next test, say) loads again.

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeId.h"

namespace Game {

template <class T>
class SingletonAsset : public Engine::Asset {
public:
    // The asset, or nullptr when the content has none.
    static T* Instance() {
        if (_instance)
            return _instance.Get();
        const std::vector<Engine::Ref<T>> found = Engine::Resources::LoadAll<T>();
        const std::string fullName = Engine::TypeOf<T>().FullName();
        if (found.empty()) {
            Engine::Log::Error("There are no objects of type " + fullName);
            return _instance.Get();
        }
        _instance = found.front();
        if (found.size() > 1)
            Engine::Log::Error("There are more than 1 object of type " + fullName);
        return _instance.Get();
    }

    // The asset, for code that runs only once the configuration has loaded (the app refuses to
    // start without it). Without one this is a programmer error.
    static T& Get() {
        T* instance = Instance();
        if (instance == nullptr)
            throw Engine::InvalidOperationError(
                "no " + Engine::TypeOf<T>().FullName() +
                " asset: load the configuration before the game runs");
        return *instance;
    }

private:
    static inline Engine::Ref<T> _instance;
};

}  // namespace Game
