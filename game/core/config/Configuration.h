#pragma once
// Configuration: each subsystem's settings, as the configuration root named them.
//
// A subsystem reaches its own settings by class, at the moment it needs them:
//
//     Configuration::Get<PlayerGeneralConfig>().GetThrowPower()
//
// The root (`GameConfig`, which sits above every subsystem) loads at start-up and hands each
// sub-configuration it names to `Use`; subsystems declare what the root reads through
// ConfigSections. Assets live as long as their engine: the slots of an engine that is gone read
// empty, and a new engine is empty until its root loads.

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceStore.h"
#include "engine/core/TypeId.h"
#include "game/core/config/LogsSettings.h"

namespace Game {

class Configuration {
public:
    Configuration() = delete;

    // The sub-configuration of class T, for code that runs once the configuration has loaded
    // (the game does not start without it). Before that this is a programmer error.
    template <class T>
    static T& Get() {
        if (T* found = Find<T>())
            return *found;
        throw Engine::InvalidOperationError("no " + Engine::TypeOf<T>().FullName() +
                                            " in the configuration: load the configuration "
                                            "(LoadConfiguration) before the game runs");
    }
    // The sub-configuration of class T, or nullptr while no root has loaded in this engine.
    template <class T>
    static T* Find() {
        return Slot<T>::asset.Get();
    }

    // Called by the root as it loads: the asset of class T this game uses.
    template <class T>
    static void Use(Engine::Ref<T> asset) {
        Slot<T>::asset = std::move(asset);
    }

    // The root's log switches, or nullptr while no root has loaded. `owner` is the asset that
    // holds `settings`; they are read only while it lives.
    static const LogsSettings* Logs() { return _logsOwner ? _logs : nullptr; }
    static void UseLogs(const Engine::Asset& owner, const LogsSettings& settings) {
        _logsOwner = Engine::Ref<const Engine::Asset>(owner);
        _logs = &settings;
    }

private:
    template <class T>
    struct Slot {
        static inline Engine::Ref<T> asset;
    };
    static inline Engine::Ref<const Engine::Asset> _logsOwner;
    static inline const LogsSettings* _logs = nullptr;
};

}  // namespace Game
