#pragma once
// LevelGenerator: the levels after the last hand-made one. A generated level is a level document
// in the level file format (docs/level-format.md), so it is read and checked by the same reader
// as a hand-made file, and written out it is a level file like any other.
//
// Level N is a function of the configuration's seed and N alone: the same N gives the same level
// on every machine. Its shape comes from runs through the configured shapes, each run a shuffle
// of all of them (so every shape turns up once a run and never twice in a row); its size and
// hardness follow the configuration's ramps, its theme the rotation of themes, and every
// BossEvery()-th level is a boss: the same shapes, larger.
//
// Shapes: "tower", "wall", "pyramid", "ring", "castle", "bridge", "stilts", "stairs",
// "behindWall", "cluster", "twin", "hollowBox", "arch".

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Game {

class LevelGeneratorConfig;

// Every shape the generator can build, in a fixed order.
const std::vector<std::string_view>& GeneratedShapes();

// The document of level `levelNumber` (1-based), the `ordinal`-th generated one (1 for the
// level right after the last hand-made level).
// Its members are in the order a level file lists them (Engine::PrettyJson writes it as one).
nlohmann::ordered_json GenerateLevel(const LevelGeneratorConfig& config, int levelNumber,
                                     int ordinal);

}  // namespace Game
