#pragma once
// The start-up check of the shipped data: every configuration file under content/config loads
// and validates as its class (also one nothing refers to yet; a class the game does not know is
// refused), the game's templates are
// registered from content/board, content/ui and content/levels (each file read and checked),
// and every level the LevelSystem names is one of them. The app runs it before anything else
// reads content, and `stickfling --check-content` runs only it.
//
// Needs an engine made on the content folder; nothing is instantiated and no module is needed.
// Throws the first Engine::ContentError found (one line: file, JSON pointer, what was expected);
// an empty or wrong content folder is the line "no content in DIR".

#include <cstddef>

namespace Engine {
class GameEngine;
}

namespace Game {

struct ContentSummary {
    std::size_t configurationFiles = 0;
    std::size_t levels = 0;
};

ContentSummary LoadAndCheckContent(Engine::GameEngine& engine);

}  // namespace Game
