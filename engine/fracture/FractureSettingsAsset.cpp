/*
 * Turns a JSON object into the plain Engine::FractureSettings record and hands it to the rest of
 * the engine. Read does all the checking, in order: the value is an object, it holds no unknown
 * key, and each field lies in its range. Load stores what Read returns, so a file that fails
 * leaves the asset's earlier values as they were. FromContent goes through the ResourceStore to
 * the loaded assets and copies the values out of the first.
 */
#include "engine/fracture/FractureSettingsAsset.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace Engine::Assets {

namespace {
// Must name each field that Read reads: a key absent from this list is refused before its value is
// looked at.
constexpr std::string_view kFields[] = {
    "gapTolerance",     "impactThreshold",  "stressBreaksPerSecond",
    "solverIterations", "compressionLimit", "tensionLimit",
    "shearLimit",       "stressWeakening",
};
}  // namespace

Engine::FractureSettings FractureSettings::Read(const JsonReader& json) {
    if (!json.IsObject())
        json.Fail("an object");
    for (const std::string& key : json.Keys()) {
        // The key that names the asset's class is no setting, so it passes before the list is
        // consulted.
        if (key == "class")
            continue;
        bool known = false;
        for (std::string_view field : kFields)
            known = known || key == field;
        if (!known)
            json[key].Fail(
                "no such field; the fields here are \"gapTolerance\", \"impactThreshold\", "
                "\"stressBreaksPerSecond\", \"solverIterations\", \"compressionLimit\", "
                "\"tensionLimit\", \"shearLimit\", \"stressWeakening\"");
    }
    // A zero limit or rate would break everything at once, or nothing ever.
    auto positive = [&](std::string_view field) {
        const JsonReader value = json[field];
        const float read = value.Float();
        // Written as a negation so that a NaN, which compares false with everything, is refused as
        // well.
        if (!(read > 0.0f))
            value.Fail(fmt::format("a number above 0, found {}", read));
        return read;
    };
    auto notNegative = [&](std::string_view field) {
        const JsonReader value = json[field];
        const float read = value.Float();
        if (read < 0.0f)
            value.Fail(fmt::format("a number of 0 or more, found {}", read));
        return read;
    };
    Engine::FractureSettings values;
    values.gapTolerance = notNegative("gapTolerance");
    values.impactThreshold = notNegative("impactThreshold");
    values.stressBreaksPerSecond = positive("stressBreaksPerSecond");
    values.solverIterations = json["solverIterations"].Int(1, 1000);
    values.compressionLimit = positive("compressionLimit");
    values.tensionLimit = positive("tensionLimit");
    values.shearLimit = positive("shearLimit");
    values.stressWeakening = positive("stressWeakening");
    // The positive check has already refused 0 and below, so only the upper bound is left: 1
    // passes, 1.2 fails.
    if (values.stressWeakening > 1.0f)
        json["stressWeakening"].Fail(
            fmt::format("a number above 0 and at most 1, found {}", values.stressWeakening));
    return values;
}

void FractureSettings::Load(const JsonReader& json, ResourceStore&) {
    _values = Read(json);
}

Engine::FractureSettings FractureSettings::FromContent(ResourceStore& store) {
    const std::vector<Ref<FractureSettings>> found = store.LoadAll<FractureSettings>();
    if (found.empty())
        return {};
    if (found.size() > 1)
        Log::Warning("FractureSettings: {} assets found; using {}", found.size(),
                     found.front()->File());
    // Returned by value, so the caller's copy does not depend on the references in the local list.
    return found.front()->Values();
}

}  // namespace Engine::Assets
