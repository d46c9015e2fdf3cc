#pragma once
// Scenery: rocks, trees and the like standing on the ground around a level's platform. Each
// piece is static background (layer 14, carrying Background): a ragdoll or a thrown stickman
// that falls among them retires as on the ground. Pieces are built from generated primitives in
// the theme's colours; the kinds and the colour slots each one needs are fixed here.
//
// Placement. A level lists pieces itself or asks for a seeded scatter (see ScatterScenery): in a
// ring around the platform, never in the throwing lane between the rig and the platform nor on
// the platform, so scenery frames the structure and never shields it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {
class Transform;
}

namespace Game {

struct LevelTheme;

struct SceneryKind {
    std::string_view name;
    // The theme colour slots its parts are drawn in.
    std::vector<std::string_view> slots;
    // Radius of its footprint at scale 1, metres: scattered pieces keep this far apart.
    float radius = 0.5f;
};

// Every kind, in a fixed order.
const std::vector<SceneryKind>& SceneryKinds();
const SceneryKind* FindSceneryKind(std::string_view name);

struct SceneryItem {
    std::string kind;
    // The centre of its base, on the ground.
    glm::vec3 position{0.0f};
    float scale = 1.0f;
    // Degrees about +Y.
    float yaw = 0.0f;
};

// Where scatter may not put scenery: the throwing lane (from the rig towards the platform, its
// half width) and the platform's footprint grown by a margin (axis-aligned, x/z).
struct SceneryKeepOut {
    glm::vec2 rig{0.0f, -1.0f};
    float laneHalfWidth = 3.0f;
    glm::vec2 platformMin{-2.0f, 10.0f};
    glm::vec2 platformMax{2.0f, 14.0f};

    // Whether a piece of this footprint radius at (x, z) would stand on the platform (or within a
    // metre of it) or in the lane, which widens from the rig to the platform's width as throws
    // aimed at its sides do.
    bool Blocks(const glm::vec2& at, float radius) const;
};

// `count` pieces of the given kinds on the ground at `groundY`, from `seed` alone: the same
// arguments give the same pieces. Pieces keep apart from each other and out of `keepOut`; fewer
// than `count` come back when there is no room.
std::vector<SceneryItem> ScatterScenery(int count, std::uint32_t seed,
                                        const std::vector<std::string>& kinds,
                                        const SceneryKeepOut& keepOut, float groundY);

// Builds one piece under `parent` in the theme's colours (its slots must be in the theme).
void BuildScenery(const SceneryItem& item, const LevelTheme& theme, Engine::Transform& parent);

}  // namespace Game
