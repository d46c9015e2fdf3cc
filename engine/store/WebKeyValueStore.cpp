/*
 * Keeps integer progress values in one localStorage item, held in memory as a JSON object and
 * written back whole. Opening tests the storage, parses the item, and copies text it cannot use to
 * another name before replacing it. After that, reads look only at the object in memory. Each
 * change updates that object first and marks it unstored; it is written at once outside a batch,
 * or in one write when the batch ends. A refused write leaves the mark set, so a later change,
 * batch end or retry sends the full contents again.
 */
#include "engine/store/WebKeyValueStore.h"

#include <emscripten/emscripten.h>
#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/LocalStorage.h"

namespace Engine {

namespace {

// localStorage through small JavaScript functions. A missing item reads as null; any failure of
// the browser's storage (switched off, full) comes back as its message.

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
// 1 when the page may keep storage; otherwise writes the browser's reason into `reason`.
EM_JS(int, JsStorageUsable, (char* reason, int capacity), {
    try {
        // Only a real write shows that the storage takes data; the item is removed again so the
        // probe leaves nothing behind.
        const probe = "stickfling.probe";
        localStorage.setItem(probe, "1");
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        stringToUTF8(String(e && e.message || e), reason, capacity);
        return 0;
    }
});

EM_JS(int, JsExists, (const char* item), {
    try {
        return localStorage.getItem(UTF8ToString(item)) !== null ? 1 : 0;
    } catch (e) {
        // An error counts as a free name, which ends the search in Open; the write that follows
        // returns its own message if it is refused.
        return 0;
    }
});

// clang-format on

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::optional<std::int32_t> AsInt32(const nlohmann::json& value) {
    if (!value.is_number_integer())
        return std::nullopt;
    // The parser keeps non-negative integers as unsigned, so they are compared as such:
    // 18446744073709551615 read as a signed 64-bit number would become -1 and pass the check
    // below. 3000000000 is above 2147483647 and gives no value.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::unique_ptr<WebKeyValueStore> WebKeyValueStore::Open(std::string item) {
    char reason[256] = {};
    if (JsStorageUsable(reason, sizeof(reason)) != 1)
        throw StoreError("localStorage",
                         fmt::format("this browser keeps no storage for the page: {}", reason));
    const std::optional<std::string> text = LocalStorage::Read(item);
    if (!text)
        return std::unique_ptr<WebKeyValueStore>(
            new WebKeyValueStore(std::move(item), nlohmann::json::object()));

    // With exceptions off, malformed text becomes a discarded value, which is not an object, so
    // damaged text and valid JSON such as [1, 2] take the same path below.
    nlohmann::json values = nlohmann::json::parse(*text, nullptr, false);
    if (values.is_object())
        return std::unique_ptr<WebKeyValueStore>(
            new WebKeyValueStore(std::move(item), std::move(values)));

    // Not a save: kept aside under a name of its own, then a fresh store.
    const std::string base = item + ".corrupt-" + UtcStamp();
    std::string aside = base;
    for (int n = 2; JsExists(aside.c_str()) == 1; ++n)
        aside = fmt::format("{}-{}", base, n);
    // The copy has to succeed before the item is overwritten; when it is refused, the throw leaves
    // the item as it was.
    if (const std::string failed = LocalStorage::Write(aside, *text); !failed.empty())
        throw StoreError("localStorage",
                         fmt::format("the save '{}' is not readable and cannot be kept aside as "
                                     "'{}': {}",
                                     item, aside, failed));
    const std::string failed = LocalStorage::Write(item, "{}");
    if (!failed.empty())
        throw StoreError("localStorage",
                         fmt::format("cannot start a fresh save in '{}': {}", item, failed));
    Log::Warning(
        "localStorage '{}' is not a readable progress store (not a JSON object); kept it aside "
        "as '{}' and started a fresh store",
        item, aside);
    return std::unique_ptr<WebKeyValueStore>(
        new WebKeyValueStore(std::move(item), nlohmann::json::object()));
}

WebKeyValueStore::WebKeyValueStore(std::string item, nlohmann::json values)
    : _item(std::move(item)), _values(std::move(values)) {}

std::int32_t WebKeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto it = _values.find(key);
    if (it == _values.end())
        return fallback;
    if (const std::optional<std::int32_t> value = AsInt32(*it))
        return *value;
    Log::Warning("localStorage '{}': the value of {:?} is not a 32-bit integer ({}); using {}",
                 _item, key, it->dump(), fallback);
    return fallback;
}

bool WebKeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void WebKeyValueStore::Changed() {
    _unstored = true;
    if (!IsInBatch())
        Store();
}

void WebKeyValueStore::Store() {
    const std::string failed = LocalStorage::Write(_item, _values.dump());
    if (failed.empty()) {
        _unstored = false;
        _failure.clear();
        return;
    }
    // The same reason in a row is logged once, so full storage does not add a line for each write.
    // A success clears `_failure`, so the next refusal is logged again.
    if (failed != _failure)
        Log::Error(
            "localStorage '{}': the browser refused the save: {}; the game keeps it in "
            "memory and tries again",
            _item, failed);
    _failure = failed;
}

void WebKeyValueStore::CommitBatch() {
    if (_unstored)
        Store();
}

bool WebKeyValueStore::RetryWrites() {
    if (_unstored)
        Store();
    return _failure.empty();
}

void WebKeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    _values[std::string(key)] = value;
    Changed();
}

void WebKeyValueStore::DeleteKey(std::string_view key) {
    if (!HasKey(key))
        return;
    _values.erase(std::string(key));
    Changed();
}

void WebKeyValueStore::DeleteAll() {
    // This must be an empty object: a default json value would be written as null, which Open sets
    // aside as unreadable.
    _values = nlohmann::json::object();
    Changed();
}

std::vector<std::pair<std::string, std::int32_t>> WebKeyValueStore::Entries() const {
    // nlohmann's objects iterate in key order.
    std::vector<std::pair<std::string, std::int32_t>> entries;
    // A value that is not a 32-bit integer is listed as 0, without the warning GetInt logs.
    for (auto it = _values.begin(); it != _values.end(); ++it)
        entries.emplace_back(it.key(), AsInt32(it.value()).value_or(0));
    return entries;
}

}  // namespace Engine
