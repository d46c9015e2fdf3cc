/*
 * Loads the content into an engine of its own, checks that the level asked for is a generated one,
 * and writes it to disk as JSON. The content checks come before the file is opened, so a refused
 * level leaves an existing file as it was.
 */
#include "app/LevelTools.h"

#include <fstream>
#include <ostream>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Json.h"
#include "game/content/LevelTemplates.h"
#include "game/flow/config/ConfigurationLoader.h"
#include "game/flow/config/LevelSystem.h"

namespace App {

void WriteGeneratedLevel(const std::filesystem::path& contentDir, int levelNumber,
                         const std::filesystem::path& file, std::ostream& out) {
    Engine::GameEngine engine({.contentDir = contentDir});
    Game::LoadConfiguration(engine);
    const Game::LevelSystem& levels = Game::LevelSystem::Get();
    // With 10 templates listed, level 10 is refused and the message says that generated levels
    // start at 11.
    const int listed = static_cast<int>(levels.LevelTemplates().size());
    if (levels.AfterLastLevel() != Game::eLevelSystem::AfterLastLevel::Generate)
        throw Engine::ContentError(levels.File(), "/afterLastLevel",
                                   "\"Generate\", so that levels past the list are generated");
    if (levelNumber <= listed)
        throw Engine::ContentError(
            levels.File(), "/levelTemplates",
            fmt::format("fewer than {} levels, as --write-level {} asks for a generated one: "
                        "generated levels start at {}",
                        levelNumber, levelNumber, listed + 1));
    const nlohmann::ordered_json document = Game::GeneratedLevelDocument(engine, levelNumber);
    // The error is dropped because a folder that could not be made shows up below as a failed
    // stream.
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << Engine::PrettyJson(document);
    // Flushed before the test, so that a write still in the buffer can fail in time to be
    // reported.
    stream.flush();
    if (!stream)
        throw std::runtime_error(file.string() + ": the level could not be written");
    out << "stickfling: wrote generated level " << levelNumber << " to " << file.string() << "\n";
}

}  // namespace App
