#pragma once
// LevelFile: one level as read from content/levels/<Name>.json (format: docs/level-format.md), or
// from a level document the generator made, before anything is built from it. Reading checks
// every field and the level as a whole, so a level that is built is one a player can play:
//
//   figures     at most kMaxFiguresPerLevel, every unit at least one;
//   footing     every figure of a unit's bottom layer stands on a platform part whose top is the
//               unit's base height, and no two units share a cell;
//   scenery     no piece stands in the throwing lane or on the platform;
//   view        the aim camera shows the whole structure (a level without a camera gets one that
//               does, framed from the structure's bounds);
//   colours     every material named is a slot of the level's theme or a Material asset.
//
// Each fault is a ContentError naming the file, the JSON pointer and what was expected.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/tween/Ease.h"
#include "game/content/LevelTheme.h"
#include "game/content/Scenery.h"
#include "game/content/TargetFigureTemplates.h"

namespace Engine {
class ResourceStore;
}

namespace Game {

// Each freed figure is six live bodies until the clean-up removes it: more than this many would
// cost more ragdoll bodies than a phone steps smoothly.
inline constexpr int kMaxFiguresPerLevel = 300;

struct LevelPose {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
};

struct LevelShot {
    LevelPose pose;
    float fieldOfView = 60.0f;
    int priority = 1;
    glm::vec3 followOffset{0.0f, 2.0f, -5.0f};
    float followDamping = 0.35f;
    float lookAtDamping = 0.15f;
};

struct LevelCameraRig {
    LevelShot merge;
    LevelShot aim;
    LevelShot ragdoll;
    float blendTime = 0.6f;
    Engine::Ease blendEase = Engine::Ease::InOutSine;
};

// A static part of the scenery or of the platform.
struct LevelBox {
    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
    // Degrees about +Y.
    float yaw = 0.0f;
    // A cylinder as wide as size.x (platform parts only; size.x equals size.z).
    bool round = false;
    // The resolved material asset name.
    std::string material;

    float Top() const { return position.y + size.y * 0.5f; }
    // Whether the point (x, z) lies on the part's top face, at least `margin` inside its edge.
    bool Covers(const glm::vec2& point, float margin = 0.0f) const;
};

struct LevelUnit {
    std::string name;
    glm::vec3 position{0.0f};
    // The outline hint's box and its centre, in the unit's space.
    glm::vec3 size{1.0f};
    glm::vec3 outlineCenter{0.0f};
    // Per layer, bottom first: the local (x, z) of each figure.
    std::vector<std::vector<glm::vec2>> layers;
    bool hasAnchoredZone = false;
    glm::vec3 anchoredCenter{0.0f};
    glm::vec3 anchoredSize{1.0f};

    int FigureCount() const;
};

// A level's clean-up: the seconds before the first removal wave and between waves.
struct LevelCleanUp {
    float activateDeleteDelay = 1.5f;
    float deletePerSeconds = 0.25f;
};

struct LevelFile {
    std::string file;
    LevelTheme theme;
    bool boss = false;
    LevelPose board;
    LevelPose rig{{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}};
    LevelCameraRig camera;
    LevelCleanUp cleanUp;
    TargetFigureLayout figure;
    std::vector<LevelBox> platform;
    std::vector<LevelBox> background;
    std::vector<SceneryItem> scenery;
    std::vector<LevelUnit> units;

    int FigureCount() const;
    // The bounds of every figure's cell (world metres), and of the platform's parts.
    void StructureBounds(glm::vec3& low, glm::vec3& high) const;
};

// A level document's `figure` and `garbageCollector` objects, each checked as a level file checks
// it; the level generator's configuration holds the same two.
TargetFigureLayout ReadFigureLayout(const Engine::JsonReader& json);
LevelCleanUp ReadCleanUp(const Engine::JsonReader& json);

// Reads and checks a level document. `themes` are the content's themes; theme materials are
// registered in `store` as the level is read.
LevelFile ReadLevelFile(const Engine::JsonReader& json, const ThemeBook& themes,
                        Engine::ResourceStore& store);

// The aim shot that frames a structure with these bounds from behind a rig at `rig`: the
// slingshot in the lower part of a portrait screen, the structure whole above it.
LevelShot FrameStructure(const LevelPose& rig, const glm::vec3& low, const glm::vec3& high);

// Whether every corner of the box lies within the shot's view on a portrait screen of this
// aspect (width over height), with a small margin. Returns the first corner outside, if any.
std::optional<glm::vec3> CornerOutOfView(const LevelShot& shot, const glm::vec3& low,
                                         const glm::vec3& high, float aspect);

}  // namespace Game
