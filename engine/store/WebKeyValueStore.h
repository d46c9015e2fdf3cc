#pragma once
// WebKeyValueStore: the player's progress in the browser, in the page's localStorage (the
// browser build only). The browser writes localStorage synchronously: a write is in the
// browser's own storage when the call returns, and survives a reload, a closed tab and a browser
// restart, as the desktop's file does.
//
// The whole store is one item, a JSON object of the keys and their values:
//     localStorage["stickfling.progress"] = {"HighScoreLevelIndex": 2, "TotalMoney": 340, ...}
// One item is replaced at once, so a write (or a batch of writes) is in the save whole or not at
// all. Keys are the desktop store's keys.
//
// Opening (Open), with the desktop store's rules:
// - no item: a fresh store;
// - an item that is not a JSON object (damaged, written by something else) is copied aside to
//   "stickfling.progress.corrupt-<UTC time>" (a -2, -3, ... suffix when that name is taken),
//   a warning names both items, and a fresh store starts: nothing is overwritten silently;
// - a browser that keeps no storage for the page (storage switched off, some private modes)
//   throws StoreError; nothing is changed then.
// A value that is not a 32-bit integer (edited by hand) is never used: each read of it logs a
// warning naming the key and reads as the fallback, and it is kept as it was until the key is
// written.
//
// Writes go to the item one by one, or once when the outermost Batch closes: a batch is one
// replacement of the item, so it is kept whole or not at all. A write the browser refuses
// (storage full) logs an error naming the item, Failure() says why, and the store works on from
// memory; the next write or RetryWrites() that the browser takes stores everything.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreError.h"

namespace Engine {

class WebKeyValueStore final : public KeyValueStore {
public:
    static constexpr const char* ItemName = "stickfling.progress";

    // Opens the store in `item` of localStorage. Throws StoreError (see above).
    static std::unique_ptr<WebKeyValueStore> Open(std::string item = ItemName);

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, std::int32_t>> Entries() const override;
    std::string Failure() const override { return _failure; }
    bool RetryWrites() override;

protected:
    void CommitBatch() override;

private:
    WebKeyValueStore(std::string item, nlohmann::json values);

    // After a change of `_values`: stores it now, or when the outermost batch closes.
    void Changed();
    // Writes `_values` as the whole item; remembers a refusal in `_failure`.
    void Store();

    std::string _item;
    // The store's contents: an object of keys, ahead of the item while a batch is open or the
    // browser refuses writes.
    nlohmann::json _values;
    bool _unstored = false;
    std::string _failure;
};

}  // namespace Engine
