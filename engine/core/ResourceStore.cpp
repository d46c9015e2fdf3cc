/*
 * Finds the JSON assets under the config folder once, on the first call that needs them, and makes
 * an object from one when it is asked for or when a whole load pass reaches it. Index fills the
 * entry list with names, class names and parsed JSON; lookups yield positions in that list, and
 * Materialise makes the object at a position. An asset may request others while it loads, so
 * Materialise can nest.
 */
#include "engine/core/ResourceStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

namespace Engine {

ResourceStore::ResourceStore(std::filesystem::path contentDir)
    : _contentDir(std::move(contentDir)) {}

ResourceStore::~ResourceStore() = default;

void ResourceStore::Index() {
    if (_indexed)
        return;
    _indexed = true;
    const std::filesystem::path root = _contentDir / "config";
    // With an error_code a missing folder does not throw: the store then has no files.
    std::error_code error;
    if (!std::filesystem::is_directory(root, error))
        return;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    // Directory iteration order is unspecified; sorting fixes the order in which assets are
    // listed, loaded and reported as broken.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        Entry entry;
        entry.file = file;
        entry.name = file.stem().string();
        entry.json = ParseJsonFile(file);
        JsonReader reader(entry.json, file.string());
        entry.className = reader["class"].String();
        _entries.push_back(std::move(entry));
    }
}

namespace {

// A path inside the content folder: relative, and never through "..".
bool StaysInside(const std::filesystem::path& path) {
    // On Windows "C:data" is not absolute yet names a drive, hence the root name test.
    if (path.empty() || path.is_absolute() || path.has_root_name())
        return false;
    // Compares whole components, so "a/../b" is refused while "a..b/c" passes.
    for (const std::filesystem::path& part : path)
        if (part == "..")
            return false;
    return true;
}

}  // namespace

bool ResourceStore::Contains(const std::filesystem::path& path) const {
    std::error_code error;
    return StaysInside(path) && std::filesystem::is_regular_file(_contentDir / path, error);
}

std::vector<unsigned char> ResourceStore::ReadBytes(const std::filesystem::path& path) const {
    const std::filesystem::path file = _contentDir / path;
    if (!StaysInside(path))
        throw ContentError(path.string(), "",
                           "a path inside the content folder, without \"..\" and not absolute");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw ContentError(file.string(), "", "a file (it is missing or not a regular file)");
    const std::string text = ReadContentFile(file);
    return {text.begin(), text.end()};
}

// Gives positions rather than pointers; entries are only appended, so a position stays right while
// loading adds more.
std::vector<std::size_t> ResourceStore::IndicesOf(std::string_view className) {
    Index();
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].className == className)
            indices.push_back(i);
    return indices;
}

std::vector<std::string> ResourceStore::AssetNames(std::string_view className) {
    std::vector<std::string> names;
    for (std::size_t i : IndicesOf(className))
        names.push_back(_entries[i].name);
    return names;
}

std::size_t ResourceStore::FileCount() {
    Index();
    std::size_t files = 0;
    for (const Entry& entry : _entries)
        files += entry.file.empty() ? 0 : 1;
    return files;
}

void ResourceStore::LoadRegistered() {
    Index();
    for (const Entry& entry : _entries) {
        const auto named = _classes.find(entry.name);
        // Skips assets made in code, files not named after a registered class, and files that hold
        // the class they are named after; what is left is a mismatch.
        if (entry.file.empty() || named == _classes.end() || named->first == entry.className)
            continue;
        JsonReader(entry.json, entry.file.string())["class"].Fail(
            fmt::format("\"{}\" (the file is named after its class), found \"{}\"", entry.name,
                        entry.className));
    }
    // Walks by index because a Load may append entries, which invalidates deque iterators. An
    // asset already loaded through an earlier one is skipped.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].asset || _entries[i].file.empty())
            continue;
        const auto factory = _classes.find(_entries[i].className);
        if (factory != _classes.end())
            Materialise(i, factory->second());
    }
}

void ResourceStore::LoadEvery() {
    Index();
    std::string known;
    // Classes A and B give "A", "B", in name order because the map is sorted.
    for (const auto& [name, factory] : _classes)
        known += (known.empty() ? "\"" : ", \"") + name + "\"";
    // Every class first, so that a file of an unknown class is named as such rather than as a
    // field some other file lacks.
    for (const Entry& entry : _entries)
        if (!entry.file.empty() && _classes.find(entry.className) == _classes.end())
            JsonReader(entry.json, entry.file.string())["class"].Fail(
                fmt::format("one of the asset classes {}, found \"{}\"", known, entry.className));
    LoadRegistered();
}

Asset& ResourceStore::Materialise(std::size_t index, std::unique_ptr<Asset> fresh) {
    Entry& entry = _entries[index];
    // A request during loading comes from this asset's own Load, directly or through others: A
    // asks for B, B asks for A, and the second request for A ends here instead of recursing
    // forever.
    if (entry.loading)
        throw ContentError(entry.file.string(), "",
                           "references that do not lead back to this asset");
    entry.loading = true;
    fresh->SetName(entry.name);
    fresh->_file = entry.file.string();
    try {
        fresh->Load(JsonReader(entry.json, entry.file.string()), *this);
    } catch (...) {
        // Clears the mark so that a later request tries again rather than reporting a cycle; the
        // half-filled asset is dropped.
        _entries[index].loading = false;
        throw;
    }
    // Loading may have indexed or added entries; look the entry up again by position.
    _entries[index].loading = false;
    _entries[index].asset = std::move(fresh);
    return *_entries[index].asset;
}

}  // namespace Engine
