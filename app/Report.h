#pragma once
// The end-of-run report of `--report FILE`: what a tester checks after a headless run.
//
//   {
//     "frames": 240,
//     "controllers": {"LevelController": "LevelMergeState", "PlayerStatesController": ...,
//                     "CameraController": ..., "UIController": ...},
//     "store": {"HighScoreLevelIndex": 0, ...},            every progress key
//     "plates": [{"index": 0, "free": false, "kind": "BabyMergeStickman",
//                 "screen": [x, y]}, ...]                   pixels, origin bottom left
//     "screens": {"state": "MenuUIState", "screen": [720, 1280],
//                 "widgets": [{"screen": "MenuScreen", "kind": "Button", "name": "BuyButton",
//                              "text": "BUY ● 60", "rect": [x, y, w, h],
//                              "interactable": true}, ...]}    every widget shown, drawing order;
//                                                           pixels, origin bottom left
//   }
//
// A controller or a board that does not exist is reported as null; a plate without a stickman
// has "kind": null; without a main camera "screen" is null.

#include <nlohmann/json.hpp>

#include <filesystem>

namespace Engine {
class GameEngine;
}

namespace App {

nlohmann::json BuildReport(Engine::GameEngine& engine, int frames);
// Writes the report, making its folder. Throws std::runtime_error naming the file on failure.
void WriteReport(const std::filesystem::path& file, const nlohmann::json& report);

}  // namespace App
