#pragma once
// Singleton<T>: lazy access to the one scene component of class T. An existing component in the
// loaded scenes is found and kept; without one, an object "<full name of T> (Singleton)" is made
// with a T on it and kept across scene unloads.

#include <mutex>

#include "engine/core/GameEngine.h"
#include "engine/core/TypeId.h"

namespace Game {

template <class T>
class Singleton : public Engine::Component {
public:
    static T* Instance() {
        // Recursive: T's Awake runs inside AddComponent and may ask for the instance again.
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (!m_Instance) {
            Engine::GameEngine& engine = Engine::GameEngine::Current();
            if (T* found = engine.FindObjectOfType<T>()) {
                m_Instance = found;
            } else {
                Engine::GameObject& object =
                    engine.CreateGameObject(Engine::TypeOf<T>().FullName() + " (Singleton)");
                m_Instance = object.AddComponent<T>();
                engine.DontDestroyOnLoad(object);
            }
        }
        return m_Instance.Get();
    }

private:
    static inline std::recursive_mutex m_Lock;
    static inline Engine::Ref<T> m_Instance;
};

}  // namespace Game
