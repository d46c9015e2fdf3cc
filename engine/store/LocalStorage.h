#pragma once
// The page's localStorage, item by item (the browser build only): what the progress store and
// the analytics lines are kept in. The browser reads and writes it synchronously: a write is in
// the browser's own storage when the call returns.

#include <optional>
#include <string>

namespace Engine::LocalStorage {

// The item's text, or nothing when there is no such item or the browser gives the page no
// storage.
std::optional<std::string> Read(const std::string& item);

// Replaces the item's text whole. Empty on success, else the browser's reason (storage full,
// switched off).
std::string Write(const std::string& item, const std::string& text);

}  // namespace Engine::LocalStorage
