/*
 * Reads the two shared figure settings from JSON, resolving the material through the resource
 * store.
 */
#include "game/structure/BuildStickmanGeneralConfig.h"

#include "game/core/config/ConfigFields.h"

namespace Game {

void BuildStickmanGeneralConfig::Load(const Engine::JsonReader& json,
                                      Engine::ResourceStore& store) {
    // A field outside these two is refused, so a misspelt name shows up at load instead of being
    // passed over.
    ConfigFields::RejectUnknownFields(json, {"ragdollMaterial", "forceModeOnPunch"});
    _ragdollMaterial =
        ConfigFields::LoadReferencedAsset<Engine::Material>(json["ragdollMaterial"], store);
    // The names of Engine::ForceMode, in its order.
    _forceModeOnPunch = static_cast<Engine::ForceMode>(
        json["forceModeOnPunch"].Choice({"Force", "Impulse", "VelocityChange", "Acceleration"}));
}

}  // namespace Game
