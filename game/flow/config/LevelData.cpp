/*
 * Loads a data level that has no fields, so any field is refused.
 */
#include "game/flow/config/LevelData.h"

#include "game/core/config/ConfigFields.h"

namespace Game {

void LevelData::Load(const Engine::JsonReader& json, Engine::ResourceStore&) {
    ConfigFields::RejectUnknownFields(json, {});
}

}  // namespace Game
