#pragma once
// StoreError: the save cannot be used at all: the save folder cannot be created or written, the
// save file cannot be opened, or an unreadable file cannot be moved aside. Nothing has been
// changed or lost; the message names the path and what went wrong, and the app reports it and
// exits (status 2). Failures of single reads and writes once the store is open do not throw:
// they are logged (see SqliteKeyValueStore.h).

#include <filesystem>
#include <stdexcept>
#include <string>

namespace Engine {

class StoreError : public std::runtime_error {
public:
    StoreError(std::filesystem::path path, const std::string& problem)
        : std::runtime_error(path.empty() ? problem : path.string() + ": " + problem),
          _path(std::move(path)) {}

    // The folder or file concerned; empty when there is none (no home folder to save in).
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace Engine
