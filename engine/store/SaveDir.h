#pragma once
// Where the player's saves live when the app is not given a folder (--save-dir):
// $XDG_DATA_HOME/stickfling, or $HOME/.local/share/stickfling when XDG_DATA_HOME is unset, empty
// or not an absolute path (the XDG base directory rules: a relative path there is ignored).

#include <filesystem>

namespace Engine {

// Reads the environment on each call; creates nothing. Throws StoreError when there is no home
// folder either (HOME unset and no entry in the user database).
std::filesystem::path DefaultSaveDir();

}  // namespace Engine
