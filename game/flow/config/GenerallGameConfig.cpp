/*
 * Reads the three general level settings; an unknown field is refused before any value is stored.
 */
#include "game/flow/config/GenerallGameConfig.h"

#include "game/core/config/ConfigFields.h"

namespace Game {

void GenerallGameConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    ConfigFields::RejectUnknownFields(
        json,
        {"completeDestructionPercent", "stressDestructionDuration", "finalProgressCheckDelay"});
    // 0 is excluded because a level with no destruction yet would already reach it.
    _completeDestructionPercent = json["completeDestructionPercent"].Int(1, 100);
    _stressDestructionDuration = ConfigFields::NonNegativeFloat(json["stressDestructionDuration"]);
    _finalProgressCheckDelay = ConfigFields::NonNegativeFloat(json["finalProgressCheckDelay"]);
}

}  // namespace Game
