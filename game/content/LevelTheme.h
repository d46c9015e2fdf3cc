#pragma once
// LevelTheme: how a group of levels looks: the sky, the light, the colours of the ground, the
// platform and the scenery, and which scenery kinds stand around the platform. Themes are the
// files content/themes/<Name>.json (format: docs/level-format.md); a level names its theme.
//
// A theme's colours are materials of their own, registered in the resource store as
// "<Theme>.<slot>" ("Meadow.ground") the first time a level of the theme is read, so every level
// of a theme shares them. A level's part names a slot ("platform", "stone") or, failing that, a
// Material asset.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Json.h"

namespace Engine {
class ResourceStore;
}

namespace Game {

struct LevelTheme {
    std::string name;
    std::string file;
    glm::vec3 skyTop{0.36f, 0.62f, 0.96f};
    glm::vec3 skyBottom{0.80f, 0.91f, 1.00f};
    glm::vec3 lightColor{0.75f, 0.75f, 0.72f};
    glm::vec3 ambientSky{0.45f, 0.47f, 0.52f};
    glm::vec3 ambientGround{0.30f, 0.28f, 0.27f};
    // Slot name to colour; "ground" and "platform" are always there.
    std::map<std::string, glm::vec4> colors;
    // The scenery kinds a level of this theme scatters when it names none.
    std::vector<std::string> scenery;

    bool HasSlot(const std::string& slot) const { return colors.count(slot) != 0; }
    // The material name of a slot ("Meadow.ground").
    std::string MaterialOf(const std::string& slot) const { return name + "." + slot; }
};

// The themes of a content tree, by name.
class ThemeBook {
public:
    // Reads every file of `folder` (none is fine: a level that names a theme then fails).
    static ThemeBook Load(const std::filesystem::path& folder);
    // Reads one theme document; `name` is the file's stem.
    static LevelTheme Read(const Engine::JsonReader& json, const std::string& name);

    // The theme of that name, or nullptr.
    const LevelTheme* Find(const std::string& name) const;
    std::vector<std::string> Names() const;
    bool Empty() const { return _themes.empty(); }

    // Registers the theme's slot materials in `store` once (later calls do nothing).
    static void RegisterMaterials(const LevelTheme& theme, Engine::ResourceStore& store);

private:
    std::map<std::string, std::shared_ptr<const LevelTheme>> _themes;
};

}  // namespace Game
