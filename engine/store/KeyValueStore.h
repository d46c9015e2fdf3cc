#pragma once
// KeyValueStore: the persistent store of 32-bit integers under string keys that the game keeps
// its progress in. A key never written reads as 0 (or the fallback given).
//
// Writes are durable when the call returns, one by one, unless a Batch is open: then every write
// made until the outermost batch closes is stored together, in one transaction, so that a change
// of several keys (a win: level, loop and money) is found on disk whole or not at all.
//
// A store whose file refuses writes (a full disk, an I/O error) keeps working from memory: reads
// give what was last written, Failure() says why the disk is behind, and the writes are stored
// by the next write or RetryWrites() that succeeds.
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
    // Holds the store's writes back until the outermost open batch is destroyed, then stores
    // them in one transaction. Batches nest; a batch lives inside one call (a scope), never
    // across frames.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store) : _store(&store) { ++store._batchDepth; }
        ~Batch() {
            if (--_store->_batchDepth == 0)
                _store->CommitBatch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore* _store;
    };

    virtual ~KeyValueStore() = default;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every key and value, sorted by key (for reports and tools).
    virtual std::vector<std::pair<std::string, std::int32_t>> Entries() const = 0;

    // Why the last attempt to store writes failed; empty while everything written is stored.
    virtual std::string Failure() const { return {}; }
    // Tries again to store the writes that failed; true when nothing is left unstored.
    virtual bool RetryWrites() { return true; }

protected:
    bool IsInBatch() const { return _batchDepth > 0; }
    // The outermost batch has closed: store what it held back.
    virtual void CommitBatch() {}

private:
    int _batchDepth = 0;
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
