#pragma once
// LevelGeneratorConfig: how the levels after the last hand-made one are made
// (content/config/LevelGenerator.json; fields in docs/level-format.md). The generator composes
// them from the same parts as the hand-made levels: build units of known shapes, platform parts,
// themes and scattered scenery; what grows with the level is a ramp per quantity.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ResourceStore.h"
#include "game/content/LevelFile.h"

namespace Game {

// A quantity that starts at `start` on the first generated level and changes by `perLevel` for
// each level after it, never past `limit` (a cap when it grows, a floor when it shrinks).
struct Ramp {
    float start = 0.0f;
    float perLevel = 0.0f;
    float limit = 0.0f;

    // The value on the `ordinal`-th generated level (1 for the first).
    float At(int ordinal) const;
};

class LevelGeneratorConfig final : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // The seed of every generated level: level N is a function of this and N alone, the same on
    // every machine and in every run.
    std::uint32_t Seed() const { return _seed; }
    // Themes in turn, `LevelsPerTheme` levels each, starting with the first.
    const std::vector<std::string>& Themes() const { return _themes; }
    int LevelsPerTheme() const { return _levelsPerTheme; }
    // Every this many levels (counted from the first level of the game) a boss level.
    int BossEvery() const { return _bossEvery; }
    // The shapes the generator picks from (see LevelGenerator.h for the list).
    const std::vector<std::string>& Shapes() const { return _shapes; }
    const Ramp& Figures() const { return _figures; }
    const Ramp& BossFigures() const { return _bossFigures; }
    // Share of the figures held in anchored zones (0..0.5).
    const Ramp& AnchoredShare() const { return _anchoredShare; }
    // Metres from the rig to the platform's centre.
    const Ramp& Distance() const { return _distance; }
    // Height of the platform's top above the ground, metres.
    const Ramp& PlatformHeight() const { return _platformHeight; }
    int SceneryCount() const { return _sceneryCount; }
    // The figures every generated level is built of: their cell (metres; the shapes keep about
    // the same size in metres whatever the cell) and mass, as a level file's `figure`.
    const TargetFigureLayout& Figure() const { return _figure; }
    // Every generated level's clean-up, as a level file's `garbageCollector`.
    const LevelCleanUp& CleanUp() const { return _cleanUp; }

private:
    std::uint32_t _seed = 1;
    std::vector<std::string> _themes;
    int _levelsPerTheme = 5;
    int _bossEvery = 5;
    std::vector<std::string> _shapes;
    Ramp _figures{140.0f, 2.0f, 220.0f};
    Ramp _bossFigures{190.0f, 2.0f, 280.0f};
    Ramp _anchoredShare{0.04f, 0.0f, 0.04f};
    Ramp _distance{13.0f, 0.0f, 13.0f};
    Ramp _platformHeight{0.6f, 0.0f, 0.6f};
    int _sceneryCount = 12;
    TargetFigureLayout _figure;
    LevelCleanUp _cleanUp;
};

}  // namespace Game
