#pragma once
// StoreRun: one run of the game for the progress tests: a headless engine whose progress store
// starts with what an earlier run left behind. Only one engine exists at a time, so a test ends
// one run (leaving its scope) before it starts the next with the entries it saved.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "tests/support/TestWorld.h"

namespace Testing {

using StoreEntries = std::vector<std::pair<std::string, std::int32_t>>;

class StoreRun {
public:
    explicit StoreRun(const StoreEntries& saved = {}, Engine::EngineOptions options = {})
        : _world(std::move(options)) {
        auto store = std::make_unique<Engine::MemoryKeyValueStore>();
        for (const auto& [key, value] : saved)
            store->SetInt(key, value);
        _world.GetEngine().SetStore(std::move(store));
    }
    // A run on a store of the test's choosing (the save file).
    explicit StoreRun(std::unique_ptr<Engine::KeyValueStore> store,
                      Engine::EngineOptions options = {})
        : _world(std::move(options)) {
        _world.GetEngine().SetStore(std::move(store));
    }

    template <class T>
    T& Add() {
        return _world.Create("Storage").AddComponent<T>();
    }

    TestWorld& World() { return _world; }
    Engine::KeyValueStore& Store() { return _world.GetEngine().GetStore(); }
    StoreEntries Saved() { return Store().Entries(); }
    bool Has(std::string_view key) { return Store().HasKey(key); }
    std::int32_t Get(std::string_view key) { return Store().GetInt(key); }

private:
    TestWorld _world;
};

}  // namespace Testing
