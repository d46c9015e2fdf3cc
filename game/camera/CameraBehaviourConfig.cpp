/*
 * Reads the follow camera's delay setting, which may be 0 but not negative, and refuses unknown
 * fields.
 */
#include "game/camera/CameraBehaviourConfig.h"

#include "game/core/config/ConfigFields.h"

namespace Game {

void CameraBehaviourConfig::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    ConfigFields::RejectUnknownFields(json, {"timeToRestore"});
    _timeToRestore = ConfigFields::NonNegativeFloat(json["timeToRestore"]);
}

}  // namespace Game
