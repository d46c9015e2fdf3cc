#pragma once
// The configuration asset behind FractureSettings: content/config/FractureSettings.json,
//
//     { "class": "FractureSettings", "gapTolerance": 0.05, "impactThreshold": 6, ... }
//
// with every field of FractureSettings, each required (docs/config-format.md). Assets are found
// by their class's name without namespaces, so this class is Engine::Assets::FractureSettings,
// beside the plain record Engine::FractureSettings that every block holds.

#include "engine/core/ResourceStore.h"
#include "engine/fracture/FractureSettings.h"

namespace Engine {
class GameEngine;
}

namespace Engine::Assets {

class FractureSettings final : public Asset {
public:
    void Load(const JsonReader& json, ResourceStore& store) override;
    const Engine::FractureSettings& Values() const { return _values; }

    // The values of the content's FractureSettings asset (the first, with a warning, if there
    // are several), or the defaults when there is none. Throws ContentError for a bad file.
    static Engine::FractureSettings FromContent(ResourceStore& store);
    // Reads the fields from an object; throws ContentError naming the field.
    static Engine::FractureSettings Read(const JsonReader& json);

private:
    Engine::FractureSettings _values;
};

}  // namespace Engine::Assets
