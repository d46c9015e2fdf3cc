/*
 * Reads the settings of the generated levels from a JSON asset and works out what a ramp is worth
 * on a given level. Load takes the fields in turn and reports a bad value on the reader of the
 * field at fault. The five quantities that change with the level go through ReadRamp, which
 * refuses a limit on the wrong side, so At can simply clamp. The optional blocks at the end
 * replace a default when present and leave it alone when absent.
 */
#include "game/content/LevelGeneratorConfig.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/content/LevelGenerator.h"
#include "game/core/config/ConfigFields.h"

namespace Game {

namespace {

// Start and limit share the range min to max, and At stays between them, so no level gets a value
// outside that range.
Ramp ReadRamp(const Engine::JsonReader& json, float min, float max) {
    ConfigFields::RejectUnknownFields(json, {"start", "perLevel", "limit"});
    Ramp ramp;
    ramp.start = json["start"].Float(min, max);
    ramp.perLevel = json["perLevel"].Float(-(max - min), max - min);
    ramp.limit = json["limit"].Float(min, max);
    if ((ramp.perLevel > 0.0f && ramp.limit < ramp.start) ||
        (ramp.perLevel < 0.0f && ramp.limit > ramp.start))
        json["limit"].Fail(fmt::format("a limit the ramp moves towards: from {} by {} per level",
                                       ramp.start, ramp.perLevel));
    return ramp;
}

}  // namespace

// With start 140, perLevel 2 and limit 220, level 1 gives 140, level 41 gives 220, and so does
// each level after it. An ordinal below 1 counts as 1.
float Ramp::At(int ordinal) const {
    const float value = start + perLevel * static_cast<float>(std::max(ordinal, 1) - 1);
    return perLevel >= 0.0f ? std::min(value, limit) : std::max(value, limit);
}

void LevelGeneratorConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    ConfigFields::RejectUnknownFields(
        json, {"seed", "themes", "levelsPerTheme", "bossEvery", "shapes", "figures", "bossFigures",
               "anchoredShare", "distance", "platformHeight", "sceneryCount", "figure",
               "garbageCollector"});
    _seed = static_cast<std::uint32_t>(json["seed"].Int(0, INT32_MAX));
    const Engine::JsonReader themes = json["themes"];
    if (!themes.IsArray() || themes.Size() == 0)
        themes.Fail("a list of at least one theme (content/themes), used in turn");
    // Cleared first, as the loop appends: a second Load replaces the list instead of adding to it.
    _themes.clear();
    for (const Engine::JsonReader& theme : themes.Elements())
        _themes.push_back(theme.String());
    _levelsPerTheme = json["levelsPerTheme"].Int(1, 100);
    // At least 2, since 1 would make every level a boss level.
    _bossEvery = json["bossEvery"].Int(2, 100);
    const Engine::JsonReader shapes = json["shapes"];
    if (!shapes.IsArray() || shapes.Size() == 0)
        shapes.Fail("a list of at least one shape");
    _shapes.clear();
    for (const Engine::JsonReader& shape : shapes.Elements()) {
        const std::string name = shape.String();
        const auto& known = GeneratedShapes();
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            std::string list;
            for (std::string_view k : known)
                list += (list.empty() ? "" : ", ") + std::string(k);
            shape.Fail(fmt::format("a shape the generator builds ({}), found \"{}\"", list, name));
        }
        _shapes.push_back(name);
    }
    _figures = ReadRamp(json["figures"], 20.0f, 300.0f);
    _bossFigures = ReadRamp(json["bossFigures"], 20.0f, 300.0f);
    _anchoredShare = ReadRamp(json["anchoredShare"], 0.0f, 0.5f);
    _distance = ReadRamp(json["distance"], 8.0f, 22.0f);
    _platformHeight = ReadRamp(json["platformHeight"], 0.2f, 5.0f);
    _sceneryCount = json["sceneryCount"].Int(0, 60);
    if (auto figure = json.Optional("figure")) {
        _figure = ReadFigureLayout(*figure);
        // Smaller than a quarter of a metre across is below what the physics holds well; a
        // figure as tall as a thrown Baby is no longer a small figure.
        const glm::vec3& cell = _figure.cell;
        // Written as the negation of the accepted ranges, so a value that is not a number is
        // refused too.
        if (!(cell.x >= 0.25f && cell.x <= 0.6f && cell.z >= 0.25f && cell.z <= 0.6f &&
              cell.y >= 0.4f && cell.y <= 0.85f))
            (*figure)["cell"].Fail(
                "a cell [x, y, z] in metres, x and z 0.25 to 0.6, y 0.4 to 0.85");
    }
    if (auto collector = json.Optional("garbageCollector"))
        _cleanUp = ReadCleanUp(*collector);
}

}  // namespace Game
