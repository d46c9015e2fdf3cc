#pragma once
// The merge board of every level: six plates within reach of a thumb on a portrait screen, the
// drag surface under them, the board's controller and its three views. Its layout is data:
// content/board/MergeBoard.json (the camera shots that frame it are the level's, see
// docs/level-format.md).
//
//   { "plateSize": [x, y, z],                 metres
//     "plates": [[x, y, z], ...],             plate centres in index order (placement order)
//     "tutorialDefaultPlate": 4,              index of the plate the tutorial moves a stickman to
//     "tutorialPlateQueue": [3, 5],           plates for the tutorial's purchases, in turn
//     "dragSurface": {"center": [...], "size": [...]} }

#include <string>

#include "engine/core/GameObject.h"

namespace Engine {
class GameEngine;
}

namespace Game {

// Registers the template "MergeBoard"; reads and checks the
// layout file now, so bad data stops the game at start-up with the file and field named.
void RegisterMergeBoardTemplates(Engine::GameEngine& engine);

}  // namespace Game
