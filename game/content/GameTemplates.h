#pragma once
// The object templates of the game, registered with an engine by name:
//   "StorageManager", "MergeStickmanStorage", "UIController", "LevelTemplateManager",
//   "GameManager" (with the analytics reporter)   the persistent objects;
//   "ProjectContext"   the installers of the persistent objects, in start-up order;
//   "MenuScreen", "InGameScreen", "WinScreen", "LostScreen"   the screens, made with the
//                                  "UIController" (game/content/ScreenTemplates.h);
//   "MergeBoard"   the board of plates;
//   one level template per file of content/levels ("Level1", "Level2", "Level3"): the level's
//                                  controllers and installers, its camera rig, the board, the
//                                  rig, the target and its scenery (game/content/LevelTemplates.h);
// and the scenes "Level1Scene", "Level2Scene", "Level3Scene", each holding a copy of its level.

#include <string>
#include <vector>

namespace Engine {
class GameEngine;
}

namespace Game {

// Returns the names of the level templates registered from content/levels.
std::vector<std::string> RegisterGameTemplates(Engine::GameEngine& engine);

}  // namespace Game
