#pragma once
// The object templates of the game, registered with an engine by name:
//   "StorageManager", "MergeStickmanStorage", "UIController", "LevelTemplateManager",
//   "GameManager" (with the analytics reporter)   the persistent objects;
//   "ProjectContext"   the installers of the persistent objects, in start-up order;
//   "MergeBoard", "MergeCamera"   the board of plates, and the camera rig (the main camera and
//                                 the merge, aim and ragdoll virtual cameras);
//   "Level1", "Level2", "Level3"   the level templates: the level's controllers and their
//                                  installers, the board and the camera;
// and the scenes "Level1Scene", "Level2Scene", "Level3Scene", each holding a copy of its level.

#include <string>
#include <vector>

namespace Engine {
class GameEngine;
}

namespace Game {

void RegisterGameTemplates(Engine::GameEngine& engine);

}  // namespace Game
