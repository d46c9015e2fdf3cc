#pragma once
// The level templates, built from the level files content/levels/<Name>.json (format:
// docs/level-format.md). Each file becomes a template of its name ("Level1") and a scene
// "<Name>Scene" holding a copy of it. Every file is read and checked at registration, so bad
// level data stops the game at start-up with a ContentError naming the file and the field.
//
// A level's content: the level controller with the player states and camera controllers it
// starts (each bound for injection by its installer), the camera rig (the main camera and the
// "MergeVC", "AimVC" and "RagdollVC" shots), the merge board, the throwing rig ("ThrowRig", at
// the level's rig pose, when that template is registered), the clean-up (GarbageCollector), the
// background scenery, and the level's world (a LevelGameWorldController, hidden in the merge
// phase) holding the platform and the build units with their target figures.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {
class GameEngine;
}

namespace Game {

struct LevelFile;

// Registers a template `name` and a scene "<name>Scene" built from a level already read.
void RegisterLevelTemplate(Engine::GameEngine& engine, const std::string& name, LevelFile level);

// Registers a template and a scene per file of content/levels; returns the template names in
// file-name order. When the level system generates levels past its list, installs the generator
// that registers each generated level ("GeneratedLevel41") when it is first asked for.
std::vector<std::string> RegisterLevelTemplates(Engine::GameEngine& engine);

// The document of generated level `levelNumber` (1-based, past the level list), checked as the
// game checks it: written to content/levels it is a level file like the others.
nlohmann::ordered_json GeneratedLevelDocument(Engine::GameEngine& engine, int levelNumber);

// Reads and checks the first `count` generated levels; the first fault is thrown as a
// ContentError. Does nothing when the level system does not generate levels.
void ValidateGeneratedLevels(Engine::GameEngine& engine, int count);

}  // namespace Game
