#pragma once
// Tools over the game's levels that run no frames: writing a generated level out as a level file.

#include <filesystem>
#include <iosfwd>

namespace App {

// Writes generated level `levelNumber` of the content in `contentDir` to `file` as a level file,
// and says so on `out`. Bad content or a level number within the hand-made list is a
// ContentError (the caller prints it and exits with status 2).
void WriteGeneratedLevel(const std::filesystem::path& contentDir, int levelNumber,
                         const std::filesystem::path& file, std::ostream& out);

}  // namespace App
