#pragma once
// KeyValueStore: the persistent store of 32-bit integers under string keys that the game keeps
// its progress in. A key never written reads as 0 (or the fallback given). Every write is durable
// when the call returns.
//
// Implementations: MemoryKeyValueStore (tests, runs that must not touch a save) and the SQLite
// store of SqliteKeyValueStore.h.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every key and value, sorted by key (for reports and tools).
    virtual std::vector<std::pair<std::string, std::int32_t>> Entries() const = 0;
};

class MemoryKeyValueStore final : public KeyValueStore {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override {
        auto it = _values.find(key);
        return it == _values.end() ? fallback : it->second;
    }
    void SetInt(std::string_view key, std::int32_t value) override {
        _values.insert_or_assign(std::string(key), value);
    }
    bool HasKey(std::string_view key) const override { return _values.find(key) != _values.end(); }
    void DeleteKey(std::string_view key) override {
        auto it = _values.find(key);
        if (it != _values.end())
            _values.erase(it);
    }
    void DeleteAll() override { _values.clear(); }
    std::vector<std::pair<std::string, std::int32_t>> Entries() const override {
        return {_values.begin(), _values.end()};
    }

private:
    std::map<std::string, std::int32_t, std::less<>> _values;
};

}  // namespace Engine
