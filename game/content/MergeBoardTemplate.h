#pragma once
// The merge board of every level: six plates within reach of a thumb on a portrait screen, the
// drag surface under them, the board's controller and its three views; and the level's camera
// rig: the main camera with its brain, starting on the merge shot that frames the board, and the
// three virtual cameras "MergeVC", "AimVC" and "RagdollVC" (children of the rig's root) that the
// camera controller's states drive. Its layout is data: content/board/MergeBoard.json.
//
//   { "plateSize": [x, y, z],                 metres
//     "plates": [[x, y, z], ...],             plate centres in index order (placement order)
//     "tutorialDefaultPlate": 4,              index of the plate the tutorial moves a stickman to
//     "tutorialPlateQueue": [3, 5],           plates for the tutorial's purchases, in turn
//     "dragSurface": {"center": [...], "size": [...]},
//     "camera": {
//       "merge": shot, "aim": shot, "ragdoll": shot,
//       "blendTime": seconds,                 between two shots, 0 cuts
//       "blendEase": "InOutSine" } }          an Engine::Ease by name
//
//   shot: {"position": [x, y, z],             world, metres; the starting pose of the shot
//          "rotation": [pitch, yaw, roll],    degrees
//          "fieldOfView": degrees,            vertical, 10 to 120
//          "priority": n,                     before the camera controller sets any (the merge
//                                             shot highest: the view before the merge phase)
//          "followOffset": [x, y, z],         optional, world axes from the followed body
//          "followDamping": seconds,          optional, time constants, 0 to 10
//          "lookAtDamping": seconds}          optional

#include <string>

#include "engine/core/GameObject.h"

namespace Engine {
class GameEngine;
}

namespace Game {

// Registers the templates "MergeBoard" and "MergeCamera" (the camera rig); reads and checks the
// layout file now, so bad data stops the game at start-up with the file and field named.
void RegisterMergeBoardTemplates(Engine::GameEngine& engine);

}  // namespace Game
